// What the program knows of the firmware's side of the conversation
// (widget-free). The firmware answers every line it receives with exactly
// one "ok" or "error:", in order, but an answer can come seconds late: only
// when its planner has room, or only after "~" while a feed hold freezes it.
// So the link keeps the lines still owed an answer and numbers every line
// sent, so that a wait knows when its own line was answered and how; it
// keeps whether a soft reset is under way (nothing is answered before the
// greeting), the machine state of the last status report, and the last work
// offset reported.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

struct TLinkLedger {
  std::deque<std::string> Owed; // lines sent and not yet answered, oldest first
  size_t Stale = 0;             // of them, the oldest ones sent before the port last opened
  std::string Partial;          // bytes of a line whose end has not gone out yet
  uint64_t Sent = 0;            // lines sent since the port opened; the last one is line number Sent
  uint64_t Settled = 0;         // lines of them answered or given up, in order
  std::string LastAnswer;       // how line number Settled ended: its reply, the greeting that
                                // cancelled it, or empty when the user wrote it off
  bool ResetPending = false;    // a soft reset went out; its greeting is awaited
  bool Heard = false;           // a greeting or a status report came since the port opened
  uint32_t Greetings = 0;       // greetings seen (a wait compares counts)
  bool Talked = false;          // the firmware was heard since the program started
  uint32_t Restarts = 0;        // greetings after it had talked: restarts and resets
  uint32_t Alarms = 0;          // alarms seen
  std::string LastAlarm;        // the last alarm, in normal form with its text
  uint32_t Reports = 0;         // status reports seen
  std::string State;            // the machine state of the last one ("Idle", "Hold:0", …)
  bool WcoKnown = false;        // the firmware reported its work offset
  double Wco[3] = {0, 0, 0};    // machine position minus work position, mm
};
extern TLinkLedger Link;

// Every block of bytes that went out to the machine, real-time bytes
// included: each CR or LF ends a line the firmware will answer.
void LedgerSent(const std::string &Bytes);
// Every plain line received, in normal form (upper case, no blanks): a reply
// settles the oldest owed line, the greeting cancels everything owed.
void LedgerReceived(const std::string &Normal);
// A status report: its machine state, and its work offset when it has one.
void LedgerStatus(const std::string &State);
void LedgerWorkOffset(const double Wco[3]);
// A fresh start: nothing is owed or known, the firmware has not talked.
void LedgerReset();
// The port opened (again). The lines owed from before stay owed, marked as
// such: a controller that does not restart on open still answers them (a
// hold even survives the closed port), one that restarts greets and the
// greeting cancels them. That the firmware talked before is kept (its next
// greeting is a restart); nothing else is known yet.
void LedgerPortOpened();
// The machine reports a state in which nothing from before the open can
// still be waiting (idle, locked): those answers came while the port was
// closed, and the lines are written off.
void LedgerDropStale();
// The user chose not to wait for what is owed (the continue button).
void LedgerForgetOwed();

// True while the firmware owes an answer or is still resetting.
inline bool LedgerBusy() { return !Link.Owed.empty() || Link.ResetPending; }
// True once line number Line has been answered or given up.
inline bool LedgerSettled(uint64_t Line) { return Link.Settled >= Line; }
// True while an owed line is a probe command, whose report is still to come.
bool LedgerProbeOwed();
// A line that makes the firmware probe and report "[PRB:…]".
bool IsProbeCommand(const std::string &Line);

// States of a status report that hold the machine: a feed hold (Hold:0
// complete, Hold:1 still slowing down) or the safety door.
inline bool IsHoldState(const std::string &State) { return State.rfind("Hold", 0) == 0; }
inline bool IsDoorState(const std::string &State) { return State.rfind("Door", 0) == 0; }

struct TMachineLine;
// A status report's position as the board shows it: the work position.
// "MPos:" reports are turned into MPos − WCO with the last offset reported
// (the Z text too); "WPos:" reports are the work position already.
void LedgerWorkPosition(TMachineLine &Report);
