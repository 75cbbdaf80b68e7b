// The probing runs: four corners, zero point and grid. Each runs like a
// job: its lines go out one at a time, each waiting for its answer. The
// firmware reports a probe before it answers the probe line, so when that
// answer comes the report is in and drives the next step of the sequence.
// An error, an alarm, a lost port or Stop ends the run with its reason.
#include <QAction>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QCheckBox>
#include <QToolButton>

#include "app/busy.h"
#include "app/mineform.h"
#include "gcode/zk3gcode.h"
#include "machine/console.h"
#include "machine/linkledger.h"
#include "machine/machinerun.h"
#include "machine/probing.h"
#include "machine/probingrun.h"
#include "machine/receivepump.h"
#include "render/zk3graphics.h"

namespace {

// The report of the run's probe line in flight.
struct TReport {
  bool Taken = false;
  double Z = 0;
  bool Contact = false;
};
TReport Report;
bool TakingReport = false;

// A probing sequence's first lines, from what it is measured over.
using TProbeStart = TProbeResult (*)(const TProbeSetup &);
// A start button pressed again while a probing run works: the sequence to
// start anew once that run has ended.
TProbeStart RestartWith = nullptr;

// Every probe report the pump reads: the run's own (announced), the late
// report of a probe line sent before (a stopped run's: not a measurement,
// dropped without a word), or a stray one, which is only shown.
bool ProbeReportArrived(double, double, double Z, int Contact) {
  if (TakingReport && !Report.Taken) {
    Report = {true, Z, Contact == 1};
    return true;
  }
  if (!LedgerProbeOwed())
    Disp("Údaje zo sondy mimo merania: nepoužité.");
  return false;
}

// "Sonda (Probe)": anything but OK ends the probe handler.
bool ProbeConfirmed(TForm1 &f) {
  if (!f.mProbeMsg->isChecked())
    return true;
  return QMessageBox::question(&f, "Sonda (Probe)", "Pripojte vodiče z konektora A5 ku PCB a frézke",
                               QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

TProbeSetup ProbeSetup(const TForm1 &f) {
  TProbeSetup s;
  s.Wmm = f.sWidth->value();
  s.Hmm = f.sHeight->value();
  s.W = SpinToiNum(s.Wmm);
  s.H = SpinToiNum(s.Hmm);
  s.Pmm = f.spProbeStep->value();
  s.Clear = SpinToiNum(f.spProbeHight->value());
  s.Cmd = f.eProbeCmd->text().toStdString();
  return s;
}

// What a start or a step asks of the window, but its lines.
void ApplyProbe(TForm1 &f, const TProbeResult &r) {
  if (r.SetCorners) {
    f.spZBegin->setValue(iNumToSpin(r.ZBegin));
    f.spZx->setValue(iNumToSpin(r.Zx));
    f.spZy->setValue(iNumToSpin(r.Zy));
    f.spZEnd->setValue(iNumToSpin(r.ZEnd));
  }
  if (r.SwitchOn) {
    // The map just stored is used as it is: the box shows the tick without
    // its click handler rebuilding the map from the corner fields.
    SetgCodeOffsetZ(true);
    const QSignalBlocker block(f.spOffsetZEnable);
    f.spOffsetZEnable->setChecked(true);
    f.gReconstruct();
  }
  for (const std::string &m : r.Messages)
    Disp(m);
}

// Sends a step's lines in order. False when the run must end; Probed tells
// whether a probe line was among them.
bool SendStepLines(TForm1 &f, const TProbeResult &r, bool &Probed) {
  Probed = false;
  for (const std::string &line : r.Lines) {
    const bool probe = IsProbeCommand(line);
    Report = {};
    TakingReport = probe;
    const TLineWait w = SendRunLine(f, line, false);
    TakingReport = false;
    if (w == TLineWait::Refused && StreamLog.StopReason.empty())
      StreamLog.StopReason = StreamLog.LastReply; // the firmware's refusal ends the run
    if (w != TLineWait::Ok)
      return false;
    Probed = Probed || probe;
  }
  return true;
}

// One probing sequence from its first point to its end. What it measures
// over is taken from the window once, before the gate (which handles
// events), so the probe command checked is the one sent.
void ProbeSequence(TForm1 &f, TProbeStart Start) {
  EnsureConnected(f);
  const TProbeSetup setup = ProbeSetup(f);
  bool going = RunLinesSafe({setup.Cmd}) && RunGate();
  TProbeResult r;
  if (going)
    r = Start(setup);
  while (going) {
    ApplyProbe(f, r);
    bool probed = false;
    going = SendStepLines(f, r, probed);
    if (!going || r.Finished || !probed)
      break;
    if (!Report.Taken) {
      StreamLog.StopReason = "Fréza neposlala údaje zo sondy.";
      break;
    }
    r = ProbeStepLogic(ProbeStep, probeX, probeY, Report.Z, Report.Contact);
    if (ProbeStep < 10)
      ProbeStep++;
  }
  if (ProbeWaiting())
    ProbeCancel(); // a run cut short leaves the map as it was
}

TProbeResult FourCorners(const TProbeSetup &s) { return ProbeStartFourCorner(s, ProbeStep); }
TProbeResult ZeroPoint(const TProbeSetup &s) { return ProbeStartZero(s, ProbeStep); }
TProbeResult Grid(const TProbeSetup &s) { return ProbeStartGrid(s, ProbeStep, probeX, probeY); }

// What comes before a sequence starts: the grid's paths are split at its
// pitch (they stay split if the question is cancelled), then the question.
bool ProbePrepared(TForm1 &f, TProbeStart Start) {
  if (Start == Grid && f.mAutoBreakLine->isChecked())
    f.mBrakeLine->trigger();
  return ProbeConfirmed(f);
}

// Probing runs until one ends without a start button pressed again. A run
// that a press ends ends as Stop ends it (its probe line's answer and report
// stay owed: the next gate waits for them and drops the report), but sends
// no feed hold; the pressed sequence then starts anew, as a press after the
// end would start it (the question comes only once the old run has ended).
void RunProbe(TForm1 &f, TProbeStart Start) {
  while (Start && ProbePrepared(f, Start)) {
    RunBegin(MachineTask::Probing);
    RestartWith = nullptr;
    ProbeSequence(f, Start);
    Start = RestartWith;
    const bool userStop = sStopBtn && StreamLog.StopReason.empty() && !Start && !WindowClosing;
    RunEnd(!Start && f.mgsStopCmd->isChecked());
    if (userStop)
      StreamLog.StopReason = "stlačené tlačidlo Stop.";
  }
  if (const std::string stopped = RunStopText("Meranie zastavené: "); !stopped.empty())
    Disp(stopped);
}

// A probe button: during a probing run it ends that run and has its own
// sequence start once the run has ended; else it starts one; other work
// refuses it.
void ProbeButton(TForm1 &f, TProbeStart Start) {
  if (BusyTask == MachineTask::Probing) {
    RestartWith = Start;
    sStopBtn = true;
    return;
  }
  if (!RefuseWhileBusy())
    RunProbe(f, Start);
}

} // namespace

void TForm1::sbProbeClick() { ProbeButton(*this, FourCorners); }

void TForm1::fsProbeClick() { ProbeButton(*this, ZeroPoint); }

void TForm1::spProbeMultiClick() { ProbeButton(*this, Grid); }

void WireProbing(TForm1 &f) {
  ProbeCancel();
  ProbeReportHook = ProbeReportArrived;
  QObject::connect(f.sbProbe, &QPushButton::clicked, &f, [&f] { f.sbProbeClick(); });
  QObject::connect(f.spProbeMulti, &QToolButton::clicked, &f, [&f] { f.spProbeMultiClick(); });
  QObject::connect(f.fsProbe, &QToolButton::clicked, &f, [&f] { f.fsProbeClick(); });
}
