// One piece of machine work from its start to its end: a job, face milling,
// a settings write, a probing run or a zeroing line. Its lines go out one at
// a time, each only when the firmware owes no answer, and each waits for its
// own answer, so that a late "ok" is never taken for the next line's.
#pragma once

#include <string>

#include "app/busy.h"

class TForm1;

// How the wait for the answer to one sent line ended.
enum class TLineWait {
  Ok,      // acknowledged
  Refused, // answered with an error
  Forced,  // the continue button ended the wait
  Stopped, // the stop flag, an alarm, a reset, error:9 or a lost port
};

// What one run met.
struct TStreamLog {
  int Refused = 0;        // lines answered with an error
  std::string StopReason; // why the machine or the port stopped it; empty if not
  std::string LastReply;  // the answer to the last line, in normal form
};
extern TStreamLog StreamLog;

// Starts a run: the task is set, the stop flag and the log are cleared and
// an earlier run's message leaves the status bar.
void RunBegin(MachineTask Task);
// Before the run's first line: a controller that restarts when its port
// opens is given time to greet, a feed hold of ours is released with "~",
// and every answer still owed is awaited, with the reason on the status
// bar. False when the run was stopped meanwhile.
bool RunGate();
// Sends one line of the run once nothing is owed and waits for its answer.
// With AllowForce the continue button ends either wait.
TLineWait SendRunLine(TForm1 &f, const std::string &Line, bool AllowForce);
// Ends the run. After a stop of the user's, HoldOnStop sends the feed hold;
// otherwise the answer still owed is awaited (the wait also ends on a lost
// port, an alarm, the greeting or the continue button). The stop flag is
// cleared and the task ends.
void RunEnd(bool HoldOnStop);

// A pushed line of the machine (an alarm, a message, a greeting): an alarm
// or a reset while a run waits for an answer stops it.
void StreamMachineMessage(const std::string &Normal);

// Shows how a run ended (nothing when it went cleanly and no `Done` text
// is given).
void StreamLogShow(const std::string &Done);
