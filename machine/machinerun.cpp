// The course of every run on the machine: the gate before its first line,
// each line sent only when the firmware owes no answer and waiting for its
// own, and the end, which after a stop waits for the answer still owed.
#include "machine/machinerun.h"

#include "app/mineform.h"
#include "machine/console.h"
#include "machine/grblreplies.h"
#include "machine/jobsender_core.h"
#include "machine/linkledger.h"
#include "machine/qserial.h"

TStreamLog StreamLog;

namespace {

// What a run waits for just now; it decides which pushed lines stop it.
enum class TWaitKind {
  None,
  Gate,   // the firmware owes answers: an alarm stops the run, a greeting ends a reset
  Answer, // the answer to the run's own line: an alarm or a greeting stops it
};
TWaitKind Waiting = TWaitKind::None;

// A controller that restarts when its port opens greets within this time.
constexpr int GreetingWaitMs = 3000;

const char *const MsgOwed = "Čakám na odpoveď frézy na predchádzajúci riadok...";
const char *const MsgReset = "Čakám, kým sa fréza po resete ohlási...";
const char *const MsgHeld = "Fréza bola pozastavená: posielam ~ (dokončí načítané pohyby) a čakám na jej odpoveď...";
const char *const MsgGreeting = "Čakám, kým sa fréza po pripojení ohlási...";
const char *const MsgStopWait = "Zastavené: čakám na odpoveď frézy na posledný odoslaný riadok...";

// A wait's reason on status panel 0 for as long as the wait lasts.
class Notice {
public:
  explicit Notice(const char *Text) : text_(QString::fromUtf8(Text)) { Disp(Text); }
  ~Notice() {
    if (Form1 && Form1->panelText(0).startsWith(text_))
      Disp("");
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

// True, with the reason noted, when the port is gone.
bool PortLost() {
  if (sIsConnected())
    return false;
  StopFor("Port nie je pripojený.");
  return true;
}

// The continue button: the user chose not to wait for what is owed.
bool TakeForce() {
  if (!ForceOK)
    return false;
  ForceOK = false;
  LedgerForgetOwed();
  ConsoleAppend("Potvrdené: Pokračuj");
  return true;
}

// Waits until the firmware owes no answer and is not resetting. A reason
// given is shown also when there is nothing to wait for.
bool WaitNothingOwed(bool AllowForce, const char *Why) {
  if (!LedgerBusy() && !Why)
    return !PortLost();
  const Notice notice(Why ? Why : Link.ResetPending ? MsgReset : MsgOwed);
  Waiting = TWaitKind::Gate;
  bool clear = false;
  for (;;) {
    if (!LedgerBusy()) {
      clear = true;
      break;
    }
    if (PortLost() || sStopBtn || WindowClosing)
      break;
    if (AllowForce && TakeForce()) {
      clear = true;
      break;
    }
    PumpEvents();
  }
  Waiting = TWaitKind::None;
  return clear && !PortLost() && !sStopBtn;
}

// A controller that restarts when its port opens loses every byte before
// its greeting: a run that follows an open waits for it, a while at most
// (a controller that does not restart says nothing).
bool WaitGreetingAfterOpen() {
  if (PortLost())
    return false;
  if (LinkGreetedSinceOpen() || LinkMsSinceOpen() >= GreetingWaitMs)
    return true;
  const Notice notice(MsgGreeting);
  while (sIsConnected() && !LinkGreetedSinceOpen() && LinkMsSinceOpen() < GreetingWaitMs && !sStopBtn &&
         !WindowClosing)
    PumpEvents();
  return !PortLost() && !sStopBtn;
}

TLineWait WaitForAnswer(bool AllowForce) {
  size_t seen = 0;
  bool ok = false, refused = false;
  for (;;) {
    for (; seen < sReadList->size(); seen++) {
      const std::string &reply = (*sReadList)[seen];
      switch (ClassifyJobReply(reply)) {
      case JobReply::Ok:
        ok = true;
        StreamLog.LastReply = reply;
        break;
      case JobReply::Error:
        refused = true;
        StreamLog.LastReply = reply;
        break;
      case JobReply::Stop:
        StreamLog.LastReply = reply;
        StopFor(reply);
        return TLineWait::Stopped;
      case JobReply::Other:
        break;
      }
    }
    if ((ok || refused) && sEOB)
      return ok ? TLineWait::Ok : TLineWait::Refused;
    if (AllowForce && ForceOK)
      return ok ? TLineWait::Ok : TLineWait::Forced;
    if (PortLost())
      return TLineWait::Stopped;
    PumpEvents();
    if (sStopBtn)
      return TLineWait::Stopped;
  }
}

// After a stop: the answer to the last line sent is awaited, so that the
// next run does not take it for its own.
void WaitOwedAfterStop() {
  if (!LedgerBusy() || !sIsConnected() || WindowClosing)
    return;
  const Notice notice(MsgStopWait);
  const uint32_t alarms = Link.Alarms;
  ForceOK = false;
  while (LedgerBusy() && sIsConnected() && Link.Alarms == alarms && !WindowClosing && !TakeForce())
    PumpEvents();
}

} // namespace

void RunBegin(MachineTask Task) {
  BusyTask = Task;
  StreamLog = {};
  sStopBtn = false;
  Disp("");
}

bool RunGate() {
  if (!WaitGreetingAfterOpen())
    return false;
  if (!Link.HeldByUs)
    return WaitNothingOwed(true, nullptr);
  sSend("~"); // a real-time byte: alone, without a line end
  return WaitNothingOwed(true, MsgHeld);
}

TLineWait SendRunLine(TForm1 &f, const std::string &Line, bool AllowForce) {
  if (!WaitNothingOwed(AllowForce, nullptr))
    return TLineWait::Stopped;
  sReadList->clear();
  if (!f.comSend(Line)) {
    if (!PortLost())
      StopFor("Riadok sa nepodarilo odoslať.");
    return TLineWait::Stopped;
  }
  Waiting = TWaitKind::Answer;
  const TLineWait w = WaitForAnswer(AllowForce);
  Waiting = TWaitKind::None;
  return w;
}

void RunEnd(bool HoldOnStop) {
  if (sStopBtn) {
    if (StreamLog.StopReason.empty() && HoldOnStop && sIsConnected())
      sSend("!"); // feed hold, a real-time byte: alone, without a line end
    else
      WaitOwedAfterStop();
  }
  sStopBtn = false;
  BusyTask = MachineTask::None;
}

void StreamMachineMessage(const std::string &Normal) {
  if (ClassifyJobReply(Normal) != JobReply::Stop)
    return;
  if (Waiting == TWaitKind::Answer || (Waiting == TWaitKind::Gate && !IsGreeting(Normal)))
    StopFor(Normal);
}

void StreamLogShow(const std::string &Done) {
  if (!StreamLog.StopReason.empty())
    Disp("Fréza zastavená: " + StreamLog.StopReason);
  else if (StreamLog.Refused > 0)
    Disp((Done.empty() ? std::string("Hotovo..") : Done) +
         " Fréza odmietla riadkov: " + std::to_string(StreamLog.Refused) + ".");
  else if (!Done.empty())
    Disp(Done);
}
