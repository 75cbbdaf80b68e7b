// What the program knows of the firmware's side of the conversation
// (widget-free). The firmware answers every line it receives with exactly
// one "ok" or "error:", in order, but an answer can come seconds late: only
// when its planner has room, or only after "~" while a feed hold freezes it.
// So the link keeps the lines still owed an answer, whether a feed hold of
// its own holds the machine, whether a soft reset is under way (nothing is
// answered before the greeting) and the last work offset reported.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

struct TLinkLedger {
  std::deque<std::string> Owed; // lines sent and not yet answered, oldest first
  std::string Partial;          // bytes of a line whose end has not gone out yet
  bool HeldByUs = false;        // a "!" went out; no "~" or reset since
  bool ResetPending = false;    // a soft reset went out; its greeting is awaited
  uint32_t Greetings = 0;       // greetings seen (a wait compares counts)
  uint32_t Alarms = 0;          // alarms seen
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
// A status report's work offset ("WCO:x,y,z").
void LedgerWorkOffset(const double Wco[3]);
// The port opened or closed: nothing is owed, held or known.
void LedgerReset();
// The user chose not to wait for what is owed (the continue button).
void LedgerForgetOwed();

// True while the firmware owes an answer or is still resetting.
inline bool LedgerBusy() { return !Link.Owed.empty() || Link.ResetPending; }
// True while an owed line is a probe command, whose report is still to come.
bool LedgerProbeOwed();
// A line that makes the firmware probe and report "[PRB:…]".
bool IsProbeCommand(const std::string &Line);

struct TMachineLine;
// A status report's position as the board shows it: the work position.
// "MPos:" reports are turned into MPos − WCO with the last offset reported
// (the Z text too); "WPos:" reports are the work position already.
void LedgerWorkPosition(TMachineLine &Report);
