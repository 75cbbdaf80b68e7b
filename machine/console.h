// The machine console of the "Fréza" sheet: the routines the rest of the
// machine link uses to write to it, the force-continue flag, and the hook
// through which the settings editor shows its sheet.
#pragma once

#include <string>

// Set by the console's continue button; the job sender clears and reads it.
extern bool ForceOK;

// The special-command menu's "$$" item runs this (the settings editor fills
// it in: show its sheet and ask for the settings). Unset, the item sends
// "$$" so that the replies still fill the grid.
extern void (*ShowSettingsHook)();

// Console lines. The console keeps at most ConsoleLineLimit lines (the
// oldest go first), so appending and rewriting the last line cost the same
// however long a session runs.
constexpr int ConsoleLineLimit = 5000;
void ConsoleAppend(const std::string &Line);
bool ConsoleIsEmpty();
std::string ConsoleLastLine();
void ConsoleReplaceLastLine(const std::string &Line);
void ConsoleCaretToEnd();

// The controller greeted after it had talked: it restarted (when its port
// opened, or by itself) or was reset, so its position and its zero point
// start anew. The console and the status bar say so; the note stays pending
// (see RestartNotePending) until the next run or zeroing begins.
void NoteRestart();
extern bool RestartNotePending;
extern const char *const RestartNote;

class TForm1;
// Connects with the console's port and speed when no port is open; true
// when one is open then.
bool EnsureConnected(TForm1 &f);

// How long ago the port was last opened (a controller that restarts on open
// greets after a while).
long long LinkMsSinceOpen();

// Shows the link as closed (button, timer, machine cursor) after the port
// closed without the user asking, and moves the port's log into the console.
// Does nothing while the link is shown as it is.
void CheckLinkState();
