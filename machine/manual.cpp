// Manual control and probing: sheet 3 "Ruč" of the machine page. Jogging,
// zeroing and the spindle send one line each; the probing sequences send
// the moves for their first point and are then driven by the probe reports
// that the receive pump hands over.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

#include "app/busy.h"
#include "app/mineform.h"
#include "gcode/zk3gcode.h"
#include "gcode/zk3vectors.h"
#include "machine/joblist.h"
#include "machine/jobsender.h"
#include "machine/console.h"
#include "machine/probing.h"
#include "machine/receivepump.h"
#include "machine/qserial.h"
#include "render/zk3graphics.h"

namespace {

std::string Text(const QComboBox *c) { return c->currentText().toStdString(); }

// Connects when no port is open; true when one is open then.
bool EnsureConnected(TForm1 &f) {
  if (!sIsConnected())
    f.comConnectClick(nullptr);
  return sIsConnected();
}

// "Sonda (Probe)": anything but OK ends the probe handler.
bool ProbeConfirmed(TForm1 &f) {
  if (!f.mProbeMsg->isChecked())
    return true;
  return QMessageBox::question(&f, "Sonda (Probe)", "Pripojte vodiče z konektora A5 ku PCB a frézke",
                               QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

// A probing sequence may be restarted by its own buttons; other machine work
// refuses it.
bool RefuseProbeStart() {
  return BusyTask != MachineTask::Probing && RefuseWhileBusy();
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

// Carries out what a start or a report of a sequence asks for.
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
  if (r.Finished && BusyTask == MachineTask::Probing)
    BusyTask = MachineTask::None;
  for (const std::string &line : r.Lines)
    if (EnsureConnected(f))
      f.comSend(line);
  for (const std::string &m : r.Messages)
    Disp(m);
}

// Starts a sequence once a port is open; none starts without one, so no
// step waits for a report that cannot come.
void StartProbe(TForm1 &f, TProbeResult (*start)(TForm1 &)) {
  if (!EnsureConnected(f)) {
    Disp("Port nie je pripojený.");
    return;
  }
  const TProbeResult r = start(f);
  BusyTask = MachineTask::Probing;
  ApplyProbe(f, r);
}

} // namespace

void TForm1::spControl(QObject *Sender) {
  if (RefuseWhileBusy())
    return;
  const struct {
    QObject *button;
    std::string line;
  } lines[] = {
      {spBtnZUp, "$J=G21G91Z" + Text(spLength) + "F" + Text(spSpeedZ)},
      {spBtnZDown, "$J=G21G91Z-" + Text(spLength) + "F" + Text(spSpeedZ)},
      {spBtnUp, "$J=G21G91Y" + Text(spLength) + "F" + Text(spSpeedXY)},
      {spBtnDown, "$J=G21G91Y-" + Text(spLength) + "F" + Text(spSpeedXY)},
      {spBtnRight, "$J=G21G91X" + Text(spLength) + "F" + Text(spSpeedXY)},
      {spBtnLeft, "$J=G21G91X-" + Text(spLength) + "F" + Text(spSpeedXY)},
      {spSave, "G92 X0 Y0 Z0"},
      {spSaveXY, "G92 X0 Y0"},
      {spSaveZ, "G92 Z0"},
  };
  for (const auto &l : lines)
    if (Sender == l.button && EnsureConnected(*this))
      comSend(l.line);
  if (Sender == spSave)
    pcSender->setCurrentIndex(1);
}

// Runs only for the user's change of the box (never for a value restored at
// start-up): on sends the spindle line, off sends M5.
void TForm1::spMotorEnableChange() {
  const bool on = spMotorEnable->isChecked();
  if (on && RefuseWhileBusy()) {
    const QSignalBlocker block(spMotorEnable);
    spMotorEnable->setChecked(false);
    return;
  }
  if (!sIsConnected())
    comConnectClick(nullptr);
  comSend(on ? "M3S" + Text(spSpeedM) + "G1F" + Text(spSpeedXY) : "M5");
}

void TForm1::spOffsetZEnableChange() { SetgCodeOffsetZ(spOffsetZEnable->isChecked()); }

void TForm1::spOffsetZEnableClick() {
  if (spOffsetZEnable->isChecked()) {
    qvsSet(SpinToiNum(sWidth->value()), SpinToiNum(sHeight->value()), SpinToiNum(spZBegin->value()),
           SpinToiNum(spZx->value()), SpinToiNum(spZy->value()), SpinToiNum(spZEnd->value()));
    spOffsetZEnable->setChecked(qvIsVaild()); // runs both handlers again when it unticks
    if (!spOffsetZEnable->isChecked())
      return;
    Disp("Odchylka osy Z povolena.");
  } else {
    qvReset();
  }
  gReconstruct();
}

void TForm1::sbProbeClick() {
  if (RefuseProbeStart() || !ProbeConfirmed(*this))
    return;
  StartProbe(*this, [](TForm1 &f) { return ProbeStartFourCorner(ProbeSetup(f), ProbeStep); });
}

void TForm1::fsProbeClick() {
  if (RefuseProbeStart() || !ProbeConfirmed(*this))
    return;
  StartProbe(*this, [](TForm1 &f) { return ProbeStartZero(ProbeSetup(f), ProbeStep); });
}

void TForm1::spProbeMultiClick() {
  if (RefuseProbeStart())
    return;
  if (mAutoBreakLine->isChecked())
    mBrakeLine->trigger();
  if (!ProbeConfirmed(*this))
    return;
  StartProbe(*this, [](TForm1 &f) {
    return ProbeStartGrid(ProbeSetup(f), ProbeStep, probeX, probeY);
  });
}

void TForm1::ProbeReport(double Z, bool Contact) {
  ApplyProbe(*this, ProbeStepLogic(ProbeStep, probeX, probeY, Z, Contact));
}

// Every control of the job, face milling, settings, manual and probing
// sheets.
void TForm1::WireMachineJob() {
  ProbeCancel();
  ProbeReportHook = [](double, double, double Z, int Contact) {
    if (Form1)
      Form1->ProbeReport(Z, Contact == 1);
  };
  MachineMessageHook = StreamMachineMessage;
  ShowSettingsHook = [] {
    if (Form1)
      Form1->regShowClick();
  };
  // Rows of one height: the line list never measures them all.
  gsCodeList->setUniformItemSizes(true);
  for (QToolButton *b : {fsStart, fsStartWay, fsStartDrill, fsStartCut})
    connect(b, &QToolButton::clicked, this, [this, b] { gsStartClick(b); });
  for (QPushButton *b : {gsStart, gsStartCh})
    connect(b, &QPushButton::clicked, this, [this, b] { gsStartClick(b); });
  connect(gsStop, &QPushButton::clicked, this, [this] {
    gsStopClick();
    if (BusyTask == MachineTask::Probing) { // a sequence waits: forget it
      ProbeCancel();
      BusyTask = MachineTask::None;
    }
  });
  connect(gsInvertBtn, &QToolButton::clicked, this, [this] { gsInvertBtnClick(); });
  connect(gsAtomList, &QAbstractItemView::clicked, this, [this] { gsAtomListClick(); });
  for (QAction *a : {MenuItem49, MenuItem50, MenuItem51, MenuItem52})
    connect(a, &QAction::triggered, this, [this, a] { SelCncPopup(a); });
  connect(fdStart, &QPushButton::clicked, this, [this] { fdStartClick(); });
  WireRegisterGrid(*this);

  for (QToolButton *b : {spBtnUp, spBtnDown, spBtnLeft, spBtnRight, spBtnZUp, spBtnZDown})
    connect(b, &QToolButton::clicked, this, [this, b] { spControl(b); });
  for (QPushButton *b : {spSave, spSaveXY, spSaveZ})
    connect(b, &QPushButton::clicked, this, [this, b] { spControl(b); });
  connect(spMotorEnable, &QCheckBox::clicked, this, [this] { spMotorEnableChange(); });
  connect(spOffsetZEnable, &QCheckBox::toggled, this, [this] {
    spOffsetZEnableChange();
    spOffsetZEnableClick();
  });
  // A sequence cannot go on without its port.
  connect(comConnect, &QPushButton::clicked, this, [] {
    if (!sIsConnected() && BusyTask == MachineTask::Probing) {
      ProbeCancel();
      BusyTask = MachineTask::None;
    }
  });
  connect(sbProbe, &QPushButton::clicked, this, [this] { sbProbeClick(); });
  connect(spProbeMulti, &QToolButton::clicked, this, [this] { spProbeMultiClick(); });
  connect(fsProbe, &QToolButton::clicked, this, [this] { fsProbeClick(); });
}
