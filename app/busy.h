// What the machine is doing right now, and the guard that keeps other
// commands from changing the board or the generator under it.
#pragma once

// Long machine work in progress. While it is not None, commands that would
// start other machine work, change the board or reset the G-code generator
// refuse (the job walks the board list and the generator's text buffer).
enum class MachineTask { None, Job, FaceMilling, SettingsWrite, Probing };
extern MachineTask BusyTask;

// True, with a status message, while machine work runs: the caller returns.
bool RefuseWhileBusy();

// Handles the window events that are waiting, then sleeps until the next one
// arrives (or `maxWaitMs` passes), so waiting loops never spin the processor.
void PumpEvents(int maxWaitMs = 50);
