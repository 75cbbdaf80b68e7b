#include "machine/linkledger.h"

#include <algorithm>
#include <charconv>

#include "machine/grblreplies.h"

TLinkLedger Link;

void LedgerSent(const std::string &Bytes) {
  for (const char ch : Bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\r' || c == '\n') {
      Link.Owed.push_back(Link.Partial);
      Link.Partial.clear();
      Link.Sent++;
    } else if (c == 0x18) {
      // The line being received is lost; the lines already owed are still
      // answered (or cancelled by the greeting that follows).
      Link.ResetPending = true;
      Link.Partial.clear();
    } else if (!IsRealTimeByte(c)) {
      Link.Partial += ch;
    }
  }
}

namespace {

// The oldest owed lines end: answered, cancelled or written off.
void Settle(size_t Count, const std::string &How) {
  Count = std::min(Count, Link.Owed.size());
  if (Count == 0)
    return;
  Link.Owed.erase(Link.Owed.begin(), Link.Owed.begin() + static_cast<long>(Count));
  Link.Stale -= std::min(Link.Stale, Count);
  Link.Settled += Count;
  Link.LastAnswer = How;
}

} // namespace

void LedgerReceived(const std::string &Normal) {
  if (IsReply(Normal)) {
    Settle(1, Normal);
    Link.Talked = true;
  } else if (IsGreeting(Normal)) {
    // A controller that greets after it had talked has restarted (or been
    // reset): its position and zero point start anew.
    if (Link.Talked)
      Link.Restarts++;
    Link.Talked = true;
    // Nothing sent before the greeting will be answered.
    Settle(Link.Owed.size(), Normal);
    Link.Partial.clear();
    Link.ResetPending = false;
    Link.Heard = true;
    Link.WcoKnown = false;
    Link.State.clear();
    Link.Greetings++;
  } else if (Normal.rfind("ALARM:", 0) == 0) {
    Link.LastAlarm = Normal;
    Link.Alarms++;
  }
}

void LedgerStatus(const std::string &State) {
  Link.State = State;
  Link.Heard = true;
  Link.Talked = true;
  Link.Reports++;
}

void LedgerWorkOffset(const double Wco[3]) {
  Link.WcoKnown = true;
  for (int i = 0; i < 3; i++)
    Link.Wco[i] = Wco[i];
}

namespace {

// A fresh ledger that keeps the counts of what was seen: waits compare them
// across an open or a reset.
TLinkLedger FreshKeepingCounts() {
  TLinkLedger fresh;
  fresh.Greetings = Link.Greetings;
  fresh.Alarms = Link.Alarms;
  fresh.LastAlarm = Link.LastAlarm;
  fresh.Reports = Link.Reports;
  fresh.Restarts = Link.Restarts;
  return fresh;
}

} // namespace

void LedgerReset() { Link = FreshKeepingCounts(); }

void LedgerPortOpened() {
  TLinkLedger fresh = FreshKeepingCounts();
  fresh.Owed = std::move(Link.Owed);
  fresh.Stale = fresh.Owed.size();
  fresh.Sent = Link.Sent;
  fresh.Settled = Link.Settled;
  fresh.LastAnswer = Link.LastAnswer;
  fresh.Talked = Link.Talked;
  Link = std::move(fresh);
}

void LedgerDropStale() { Settle(Link.Stale, ""); }

void LedgerForgetOwed() {
  Settle(Link.Owed.size(), "");
  Link.ResetPending = false;
}

bool IsProbeCommand(const std::string &Line) {
  for (size_t i = 0; i + 2 < Line.size(); i++)
    if ((Line[i] == 'G' || Line[i] == 'g') && Line[i + 1] == '3' && Line[i + 2] == '8')
      return true;
  return false;
}

bool LedgerProbeOwed() {
  for (const std::string &l : Link.Owed)
    if (IsProbeCommand(l))
      return true;
  return false;
}

void LedgerWorkPosition(TMachineLine &Report) {
  if (!Report.MachinePos || !Link.WcoKnown)
    return;
  Report.X -= Link.Wco[0];
  Report.Y -= Link.Wco[1];
  double z = 0;
  if (Report.HasZ && ParseMachineNumber(Report.ZText, z)) {
    Report.Z = z - Link.Wco[2];
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, Report.Z, std::chars_format::fixed, 3);
    Report.ZText = ec == std::errc() ? std::string(text, end) : Report.ZText;
  }
}
