// The receive pump: everything the machine sends enters the program here.
// The main window's 100 ms timer runs it, and so does a readiness watcher
// on the port's descriptor, so a reply is handled within milliseconds of
// its arrival. Each complete line is sorted into its class and handed on.
#pragma once

#include <QPoint>
#include <optional>
#include <string>

// Hooks the other parts of the machine link fill in (null when unused).
// All run inside the pump, on the window's thread.
//  - every settings line "$key=value", after the settings grid took it;
extern void (*SettingsLineHook)(const std::string &Key, const std::string &Value);
//  - every probe report whose X, Y, Z read as numbers (machine millimetres;
//    Contact is the report's last field: 1 contact, 0 none, -1 missing),
//    after panels 1 and 2 and the cursor; it returns whether panel 0 is to
//    announce the report (false for one that is no measurement);
extern bool (*ProbeReportHook)(double X, double Y, double Z, int Contact);

// Status queries ("?") go out at most once per StatusPollMs, whoever asks
// (the Monitor box or a run): the firmware's interface notes advise about
// five a second at most.
constexpr int StatusPollMs = 250;
// Sends "?" and notes when.
void StatusQuery();
// How long ago the last status query went out (very long when none did).
long long MsSinceStatusQuery();

// Starts and stops watching the open port's descriptor.
void PumpAttach();
void PumpDetach();

// Dispatches one received line as the pump does (also for tests).
void DispatchMachineLine(const std::string &L);

// Where the machine cursor stands on the canvas (pixels), if it is shown.
std::optional<QPoint> MachineCursorPixel();
void HideMachineCursor();
