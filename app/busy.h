// What the machine is doing right now, and the guard that keeps other
// commands from changing the board or the generator under it.
#pragma once

// Long work in progress: machine work, or a picture being traced. While it
// is not None, commands that would start other long work, change the board
// or reset the G-code generator refuse (the job walks the board list and the
// generator's text buffer).
enum class MachineTask {
  None,
  Job,
  FaceMilling,
  SettingsWrite,
  Probing,
  Zeroing,
  Connecting, // a single command waits: for the controller to greet after the
              // open, or for the Bluetooth module to answer a speed switch
  PictureTrace,
};
extern MachineTask BusyTask;

// The main window is closing: every wait ends at once.
extern bool WindowClosing;

// True, with a status message, while long work runs: the caller returns.
bool RefuseWhileBusy();

// True while the machine itself works (a picture being traced is not).
inline bool MachineWorks() {
  return BusyTask != MachineTask::None && BusyTask != MachineTask::PictureTrace;
}

// Handles the window events that are waiting, then sleeps until the next one
// arrives (or `maxWaitMs` passes), so waiting loops never spin the processor.
void PumpEvents(int maxWaitMs = 50);
