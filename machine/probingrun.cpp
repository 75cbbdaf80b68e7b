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

// Every probe report the pump reads: the run's own, the late report of a
// probe line sent before (a stopped run's: not a new measurement), or a
// stray one, which is only shown.
void ProbeReportArrived(double, double, double Z, int Contact) {
  if (TakingReport && !Report.Taken) {
    Report = {true, Z, Contact == 1};
    return;
  }
  if (!LedgerProbeOwed())
    Disp("Údaje zo sondy mimo merania: nepoužité.");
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

// One probing run from its first point to its end.
void RunProbe(TForm1 &f, TProbeResult (*Start)(TForm1 &)) {
  if (!EnsureConnected(f)) {
    Disp("Port nie je pripojený.");
    return;
  }
  RunBegin(MachineTask::Probing);
  bool going = RunLinesSafe({f.eProbeCmd->text().toStdString()}) && RunGate();
  TProbeResult r;
  if (going)
    r = Start(f);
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
  RunEnd(f.mgsStopCmd->isChecked());
  if (const std::string stopped = RunStopText("Meranie zastavené: "); !stopped.empty())
    Disp(stopped);
}

} // namespace

void TForm1::sbProbeClick() {
  if (RefuseWhileBusy() || !ProbeConfirmed(*this))
    return;
  RunProbe(*this, [](TForm1 &f) { return ProbeStartFourCorner(ProbeSetup(f), ProbeStep); });
}

void TForm1::fsProbeClick() {
  if (RefuseWhileBusy() || !ProbeConfirmed(*this))
    return;
  RunProbe(*this, [](TForm1 &f) { return ProbeStartZero(ProbeSetup(f), ProbeStep); });
}

void TForm1::spProbeMultiClick() {
  if (RefuseWhileBusy())
    return;
  if (mAutoBreakLine->isChecked())
    mBrakeLine->trigger();
  if (!ProbeConfirmed(*this))
    return;
  RunProbe(*this, [](TForm1 &f) { return ProbeStartGrid(ProbeSetup(f), ProbeStep, probeX, probeY); });
}

void WireProbing(TForm1 &f) {
  ProbeCancel();
  ProbeReportHook = ProbeReportArrived;
  QObject::connect(f.sbProbe, &QPushButton::clicked, &f, [&f] { f.sbProbeClick(); });
  QObject::connect(f.spProbeMulti, &QToolButton::clicked, &f, [&f] { f.spProbeMultiClick(); });
  QObject::connect(f.fsProbe, &QToolButton::clicked, &f, [&f] { f.fsProbeClick(); });
}
