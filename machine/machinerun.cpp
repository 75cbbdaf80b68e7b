// The course of every run on the machine: the gate before its first line,
// each line sent only when the firmware owes no answer and waiting for its
// own, and the end. Every wait goes through RunWait; whether a line was
// answered, and how, comes from the link's ledger.
#include "machine/machinerun.h"

#include <QElapsedTimer>
#include <functional>
#include <utility>

#include "app/mineform.h"
#include "machine/console.h"
#include "machine/grblreplies.h"
#include "machine/jobsender_core.h"
#include "machine/linkledger.h"
#include "machine/qserial.h"
#include "machine/receivepump.h"

TStreamLog StreamLog;

namespace {

// A controller that restarts when its port opens greets within this time.
constexpr int GreetingWaitMs = 3000;
// The firmware answers "?" within some 20 ms; a slow link gets this long.
constexpr int StateWaitMs = 2000;
// A move queued into an empty planner starts a moment after its "ok": a
// report asked sooner than this after the last answer may still say Idle.
constexpr int QueuedMoveStartMs = 100;

const char *const MsgOwed = "Čakám na odpoveď frézy na predchádzajúci riadok...";
const char *const MsgReset = "Čakám, kým sa fréza po resete ohlási...";
const char *const MsgGreeting = "Čakám, kým sa fréza po pripojení ohlási...";
const char *const MsgJogging = "Čakám, kým fréza dokončí krokovanie...";
const char *const MsgFinishing = "Fréza dokončuje načítané pohyby...";
const char *const MsgHeld = "Fréza bola pozastavená: uvoľňujem ju príkazom ~ (dokončí načítané pohyby)...";
const char *const MsgHeldRefused = "Fréza je pozastavená a drží načítané pohyby: Štart alebo ~ z ponuky príkazov "
                                   "ich dokončí; reset (Ctrl + C) ich zahodí, zruší však aj nulový bod.";
const char *const MsgAlarmRefused = "Fréza je v stave Alarm: najprv ju odomknite ($X alebo $H z ponuky príkazov).";
const char *const MsgDoorRefused =
    "Fréza hlási otvorené bezpečnostné dvere: po ich zatvorení pokračujte príkazom ~ z ponuky príkazov.";
const char *const MsgSleepRefused = "Fréza spí (režim spánku $SLP) a neprijme žiadny riadok: zobuďte ju resetom "
                                    "(Ctrl + C z ponuky príkazov), ktorý zruší aj nulový bod.";
const char *const MsgNoState = "Fréza neodpovedala na otázku na stav (?): nič sa neodoslalo.";
const char *const MsgUnsafeLine =
    "Riadok obsahuje znak, ktorý fréza vykoná hneď ako príkaz (?, !, ~ alebo písmeno s diakritikou)";

// The refusal of a line with such a byte, saying truly what went out.
std::string UnsafeLineText(const std::string &Line) {
  if (StreamLog.Sent == 0)
    return MsgUnsafeLine + (", nič sa neodoslalo: " + Line);
  return MsgUnsafeLine + (": odoslaných riadkov bolo " + std::to_string(StreamLog.Sent) +
                          ", tento a ďalšie sa neodoslali: " + Line);
}

// Alarms counted when the run began: any alarm since stops it.
uint32_t AlarmsAtBegin = 0;

// A wait's reason on status panel 0 for as long as the wait lasts.
class Notice {
public:
  Notice() = default;
  explicit Notice(const char *Text) { Show(Text); }
  // The wait's reason leaves; a restart noted meanwhile stays shown.
  ~Notice() {
    if (!text_.isEmpty() && Form1 && Form1->panelText(0).startsWith(text_))
      Disp(RestartNotePending ? RestartNote : "");
  }
  void Show(const char *Text) {
    text_ = QString::fromUtf8(Text);
    Disp(Text);
  }
  Notice(const Notice &) = delete;
  Notice &operator=(const Notice &) = delete;

private:
  QString text_;
};

void StopFor(const std::string &Reason) {
  if (StreamLog.StopReason.empty())
    StreamLog.StopReason = Reason;
  sStopBtn = true;
}

// The run is refused with a text of its own; false, for the caller.
bool Refuse(const std::string &Text) {
  StreamLog.Refusal = Text;
  StopFor(Text);
  return false;
}

// True, with the reason noted, when the port is gone.
bool PortLost() {
  if (sIsConnected())
    return false;
  StopFor("Port nie je pripojený.");
  return true;
}

enum class TWaitEnd { Met, Forced, Stopped };

// The one wait of a run: window events are handled until Met holds. It ends
// also, as Stopped, on an alarm since the run began (noted as the reason),
// a lost port, Stop or the window closing; and with AllowForce on a press
// of the continue button made during this very wait (an earlier press
// counts for nothing here).
TWaitEnd RunWait(const std::function<bool()> &Met, bool AllowForce) {
  ForceOK = false;
  for (;;) {
    if (Link.Alarms != AlarmsAtBegin) {
      StopFor(Link.LastAlarm);
      return TWaitEnd::Stopped;
    }
    if (Met())
      return TWaitEnd::Met;
    if (PortLost() || sStopBtn || WindowClosing)
      return TWaitEnd::Stopped;
    if (AllowForce && ForceOK) {
      ForceOK = false;
      ConsoleAppend("Potvrdené: Pokračuj");
      return TWaitEnd::Forced;
    }
    PumpEvents();
  }
}

// Waits until the firmware owes no answer and is not resetting. The second
// continue press (the first ended the wait for the line itself) writes the
// owed answer off.
bool WaitNothingOwed(bool AllowForce) {
  if (!LedgerBusy())
    return !PortLost();
  const Notice notice(Link.ResetPending ? MsgReset : MsgOwed);
  const TWaitEnd end = RunWait([] { return !LedgerBusy(); }, AllowForce);
  if (end == TWaitEnd::Forced)
    LedgerForgetOwed();
  return end != TWaitEnd::Stopped;
}

// A controller that restarts when its port opens loses every byte before
// its greeting; one that does not restart answers a status query at once.
// After an open a command waits for either, a while at most.
bool LinkReady() { return Link.Heard || LinkMsSinceOpen() >= GreetingWaitMs; }

bool WaitLinkReady() {
  if (PortLost())
    return false;
  if (LinkReady())
    return true;
  StatusQuery();
  const Notice notice(MsgGreeting);
  return RunWait(LinkReady, false) == TWaitEnd::Met;
}

// States in which the firmware may still be waiting to answer lines: it
// moves, holds or jogs. In the others every line it took is answered.
bool MayOweAnswers(const std::string &State) {
  return State == "Run" || State == "Jog" || State == "Home" || IsHoldState(State) || IsDoorState(State);
}

// Waits until a status query may go out again (StatusPollMs).
bool WaitQueryDue() {
  const auto due = [] { return MsSinceStatusQuery() >= StatusPollMs; };
  return due() || RunWait(due, false) == TWaitEnd::Met;
}

// Asks the machine for its state, once a query is due, and waits for the
// report.
bool AskState(std::string &State) {
  if (!WaitQueryDue())
    return false;
  const uint32_t reports = Link.Reports;
  StatusQuery();
  QElapsedTimer t;
  t.start();
  if (RunWait([&] { return Link.Reports != reports || t.elapsed() >= StateWaitMs; }, false) != TWaitEnd::Met)
    return false;
  if (Link.Reports == reports)
    return Refuse(MsgNoState);
  State = Link.State;
  return true;
}

} // namespace

void RunBegin(MachineTask Task) {
  BusyTask = Task;
  StreamLog = {};
  if (Task != MachineTask::Connecting)
    RestartNotePending = false; // the user goes on from the restart
  sStopBtn = false;
  ForceOK = false;
  AlarmsAtBegin = Link.Alarms;
  Disp("");
}

bool RunGate() {
  const uint32_t reports = Link.Reports;
  if (!WaitLinkReady())
    return false;
  // A report that came meanwhile (the answer of a controller that did not
  // restart to the query after the open) tells the state as it is now.
  bool reported = Link.Reports != reports;
  const bool release = BusyTask == MachineTask::Job || BusyTask == MachineTask::FaceMilling;
  Notice notice;
  for (;;) {
    if (Link.ResetPending) {
      // Nothing is heard before the greeting, not even "?".
      reported = false;
      if (!WaitNothingOwed(true))
        return false;
      continue;
    }
    std::string state = Link.State;
    if (!std::exchange(reported, false) && !AskState(state))
      return false;
    if (state == "Alarm" && BusyTask != MachineTask::SettingsWrite)
      return Refuse(MsgAlarmRefused);
    if (IsDoorState(state))
      return Refuse(MsgDoorRefused);
    if (state == "Sleep")
      return Refuse(MsgSleepRefused); // it takes no line until a reset
    if (state == "Jog") {
      // Every G-code line would get error:9 until the jog ends: the state
      // is asked again until the machine is idle.
      notice.Show(MsgJogging);
      continue;
    }
    if (IsHoldState(state)) {
      if (!release)
        return Refuse(MsgHeldRefused);
      // "~" is ignored while the hold still slows the machine down
      // (Hold:1): it goes out once the hold is complete, and again while
      // the machine holds (the state is asked at the poll's pace).
      notice.Show(MsgHeld);
      if (state == "Hold:0")
        sSend("~");
      continue;
    }
    if (!MayOweAnswers(state))
      LedgerDropStale(); // answered while the port was closed
    if (!LedgerBusy())
      return !PortLost();
    // Answers still owed: the state is asked again now and then, so that a
    // hold meanwhile is seen.
    notice.Show(MsgOwed);
    QElapsedTimer t;
    t.start();
    const TWaitEnd end = RunWait([&] { return !LedgerBusy() || t.elapsed() >= StatusPollMs; }, true);
    if (end == TWaitEnd::Stopped)
      return false;
    if (end == TWaitEnd::Forced)
      LedgerForgetOwed();
  }
}

bool RunLinesSafe(const std::vector<std::string> &Lines) {
  for (const std::string &l : Lines)
    if (HasRealTimeByte(StripRealTimeFromComments(l)))
      return Refuse(UnsafeLineText(l));
  return true;
}

TLineWait SendRunLine(TForm1 &f, const std::string &Line, bool AllowForce) {
  const std::string line = StripRealTimeFromComments(Line);
  if (HasRealTimeByte(line)) { // the run's own check missed it: never sent
    Refuse(UnsafeLineText(Line));
    return TLineWait::Stopped;
  }
  if (!WaitNothingOwed(AllowForce))
    return TLineWait::Stopped;
  sReadList->clear(); // the pump's list of replies; the ledger tells this line's
  if (!f.comSend(line)) {
    if (!PortLost())
      StopFor("Riadok sa nepodarilo odoslať.");
    return TLineWait::Stopped;
  }
  StreamLog.Sent++;
  const uint64_t mine = Link.Sent;
  switch (RunWait([mine] { return LedgerSettled(mine); }, AllowForce)) {
  case TWaitEnd::Forced: return TLineWait::Forced;
  case TWaitEnd::Stopped: return TLineWait::Stopped;
  case TWaitEnd::Met: break;
  }
  StreamLog.LastReply = Link.LastAnswer;
  switch (ClassifyJobReply(Link.LastAnswer)) {
  case JobReply::Ok: return TLineWait::Ok;
  case JobReply::Error: return TLineWait::Refused;
  case JobReply::Stop: // error:9, or the greeting that cancelled the line
    StopFor(Link.LastAnswer);
    return TLineWait::Stopped;
  case JobReply::Other: break;
  }
  return TLineWait::Forced; // written off by the user
}

bool RunPause(int Ms) {
  QElapsedTimer t;
  t.start();
  return RunWait([&] { return t.elapsed() >= Ms; }, false) == TWaitEnd::Met;
}

bool RunFinish() {
  if (sStopBtn || PortLost())
    return false;
  const Notice notice(MsgFinishing);
  QElapsedTimer sinceAnswer; // the last line's answer has just come
  sinceAnswer.start();
  bool worked = false; // a report since then showed the machine at work
  for (;;) {
    if (!WaitQueryDue())
      return false;
    const bool late = sinceAnswer.elapsed() >= QueuedMoveStartMs;
    std::string state;
    if (!AskState(state))
      return false;
    if (state == "Check" || (state == "Idle" && (worked || late)))
      return true;
    if (state == "Alarm" || state == "Sleep") {
      StopFor("Fréza hlási stav " + state + ".");
      return false;
    }
    worked = worked || state != "Idle";
  }
}

void RunEnd(bool HoldOnStop) {
  if (sStopBtn && StreamLog.StopReason.empty() && HoldOnStop && sIsConnected())
    sSend("!"); // feed hold, a real-time byte: alone, without a line end
  sStopBtn = false;
  ForceOK = false;
  BusyTask = MachineTask::None;
}

bool ReadyForCommand(TForm1 &f) {
  if (!EnsureConnected(f) || LinkReady())
    return true;
  // The wait pumps events: meanwhile other commands refuse, and Stop ends it.
  const bool own = BusyTask == MachineTask::None;
  if (own)
    RunBegin(MachineTask::Connecting);
  const bool ready = WaitLinkReady();
  if (own)
    RunEnd(false);
  return ready || !sIsConnected();
}

std::string RunStopText(const std::string &Prefix) {
  if (!StreamLog.Refusal.empty())
    return StreamLog.Refusal;
  return StreamLog.StopReason.empty() ? std::string() : Prefix + StreamLog.StopReason;
}

void StreamLogShow(const std::string &Done) {
  std::string text = RunStopText("Fréza zastavená: ");
  if (text.empty() && StreamLog.Refused > 0)
    text = (Done.empty() ? std::string("Hotovo..") : Done) +
           " Fréza odmietla riadkov: " + std::to_string(StreamLog.Refused) + ".";
  else if (text.empty())
    text = Done;
  // A restart during the run is told with its end (a refusal stays whole).
  if (RestartNotePending && StreamLog.Refusal.empty())
    text += (text.empty() ? "" : " ") + std::string(RestartNote);
  if (!text.empty())
    Disp(text);
}
