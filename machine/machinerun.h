// One piece of machine work from its start to its end: a job, face milling,
// a settings write, a probing run or a zeroing line. Its lines go out one at
// a time, each only when the firmware owes no answer, and each waits for its
// own answer, so that a late "ok" is never taken for the next line's. Every
// wait of a run (the gate, a line's answer, the greeting) is one routine
// with one set of exits.
#pragma once

#include <string>
#include <vector>

#include "app/busy.h"

class TForm1;

// How the wait for the answer to one sent line ended.
enum class TLineWait {
  Ok,      // acknowledged
  Refused, // answered with an error
  Forced,  // the continue button ended the wait (the answer stays owed)
  Stopped, // Stop, an alarm, a reset, error:9, a lost port or a refusal
};

// What one run met.
struct TStreamLog {
  int Refused = 0;        // lines answered with an error
  std::string StopReason; // why the machine, the port or the program stopped it; empty if not
  std::string Refusal;    // the gate's refusal (a held, locked or open machine), a whole text
  std::string LastReply;  // the answer to the last line, in normal form
  int Sent = 0;           // lines the run has sent
};
extern TStreamLog StreamLog;

// Starts a run: the machine is marked busy (before anything pumps events,
// so that a second click refuses), the stop flag, the continue press and
// the log are cleared and an earlier run's message leaves the status bar.
void RunBegin(MachineTask Task);
// Before the run's first line: a controller that restarts when its port
// opened is given time to greet, a soft reset is waited out, and the
// machine is asked for its state. A held machine (a feed hold, ours or not)
// is released with "~" by a job or face milling only, once the hold is
// complete; every other run refuses while it is held. A jog still running
// is waited out. An open safety door refuses, and so does a sleeping
// machine or an alarm (but for a settings write, which the firmware takes
// in Alarm). Then every answer still owed is awaited, with
// the reason on the status bar, the state being asked again now and then;
// answers owed from before the port opened are written off once the
// machine is idle (they came while the port was closed). False when the
// run must not go on.
bool RunGate();
// Before anything is sent: true when no line the run is to send carries a
// byte the firmware acts on at once ("?", "!", "~", 0x18, a byte above
// 0x7F) outside its comments; else the run is refused, naming the line.
bool RunLinesSafe(const std::vector<std::string> &Lines);
// Sends one line of the run once nothing is owed and waits for its answer.
// Real-time bytes in its comments are dropped (the firmware ignores the
// comment, but not those bytes); a line with such a byte elsewhere stops
// the run, saying how many lines went out before it.
// With AllowForce a continue press ends either wait: the first the line's
// wait (its answer stays owed), the next the wait for that owed answer.
TLineWait SendRunLine(TForm1 &f, const std::string &Line, bool AllowForce);
// Waits Ms as every wait of a run does (Stop, an alarm, a lost port or the
// closing window end it early); false when it ended early.
bool RunPause(int Ms);
// After the last line of a job or face milling: the firmware answers a
// move when it is queued, not done, so the run goes on until the machine
// reports Idle (or Check, in check mode), asking at the poll's pace. False
// when the run was stopped meanwhile or before.
bool RunFinish();
// Ends the run at once. After a stop of the user's, HoldOnStop sends the
// feed hold. An answer still owed stays owed: the next gate waits for it.
void RunEnd(bool HoldOnStop);

// A single command's way to the machine (a jog, the spindle, a typed line,
// a command of the menu, the settings request): connects when no port is
// open and waits, as a run's gate does, until a controller that restarts on
// open has greeted (other commands refuse meanwhile). False when the command
// must not go out: Stop or the closing window ended that wait. With no port
// it is true, and the command's send says that the port is closed.
bool ReadyForCommand(TForm1 &f);

// How a run ended, for a caller's status text: the gate's refusal as it is,
// else Prefix + the stop reason; empty when nothing stopped it.
std::string RunStopText(const std::string &Prefix);
// Shows how a run ended (nothing when it went cleanly and no `Done` text
// is given), and the restart note when the machine restarted meanwhile.
void StreamLogShow(const std::string &Done);
