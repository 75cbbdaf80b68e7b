// Manual control: sheet 3 "Ruč" of the machine page. Jogging and the
// spindle send one line each; zeroing waits for its line's answer; the
// height-correction box switches the correction of every Z. The wiring of
// the machine page's job, settings, manual and probing controls is here too.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

#include "app/busy.h"
#include "app/mineform.h"
#include "gcode/zk3gcode.h"
#include "gcode/zk3vectors.h"
#include "machine/joblist.h"
#include "machine/console.h"
#include "machine/jobsender.h"
#include "machine/machinerun.h"
#include "machine/probingrun.h"
#include "machine/receivepump.h"
#include "machine/qserial.h"
#include "render/zk3graphics.h"

namespace {

std::string Text(const QComboBox *c) { return c->currentText().toStdString(); }

// One zeroing line as a run of its own: it waits for its answer, so that a
// refusal (a jog still running gives error:9) is told, not taken as done.
bool ZeroHere(TForm1 &f, const std::string &Line) {
  RunBegin(MachineTask::Zeroing);
  const bool ok = RunGate() && SendRunLine(f, Line, false) == TLineWait::Ok;
  RunEnd(false);
  if (!ok) {
    if (StreamLog.StopReason.empty())
      StreamLog.StopReason = StreamLog.LastReply; // refused by the firmware
    Disp(RunStopText("Nulový bod nebol nastavený: "));
  }
  return ok;
}

} // namespace

void TForm1::spControl(QObject *Sender) {
  if (RefuseWhileBusy())
    return;
  const struct {
    QObject *button;
    std::string line;
    bool zero;
  } lines[] = {
      {spBtnZUp, "$J=G21G91Z" + Text(spLength) + "F" + Text(spSpeedZ), false},
      {spBtnZDown, "$J=G21G91Z-" + Text(spLength) + "F" + Text(spSpeedZ), false},
      {spBtnUp, "$J=G21G91Y" + Text(spLength) + "F" + Text(spSpeedXY), false},
      {spBtnDown, "$J=G21G91Y-" + Text(spLength) + "F" + Text(spSpeedXY), false},
      {spBtnRight, "$J=G21G91X" + Text(spLength) + "F" + Text(spSpeedXY), false},
      {spBtnLeft, "$J=G21G91X-" + Text(spLength) + "F" + Text(spSpeedXY), false},
      {spSave, "G92 X0 Y0 Z0", true},
      {spSaveXY, "G92 X0 Y0", true},
      {spSaveZ, "G92 Z0", true},
  };
  for (const auto &l : lines) {
    if (Sender != l.button)
      continue;
    if (!l.zero) {
      if (ReadyForCommand(*this))
        comSend(l.line);
    } else if (!EnsureConnected(*this)) {
      Disp("Port nie je pripojený.");
    } else if (ZeroHere(*this, l.line) && Sender == spSave) {
      pcSender->setCurrentIndex(1);
    }
  }
}

// Runs only for the user's change of the box (never for a value restored at
// start-up): on sends the spindle line, off sends M5. While machine work
// runs no line may go out between its lines: the box keeps its state.
void TForm1::spMotorEnableChange() {
  const bool on = spMotorEnable->isChecked();
  if (RefuseWhileBusy()) {
    const QSignalBlocker block(spMotorEnable);
    spMotorEnable->setChecked(!on);
    return;
  }
  if (ReadyForCommand(*this))
    comSend(on ? "M3S" + Text(spSpeedM) + "G1F" + Text(spSpeedXY) : "M5");
}

// The correction box changes every Z the generator writes: while machine
// work runs it keeps its state.
bool TForm1::spOffsetZEnableRefused() {
  if (!MachineWorks())
    return false;
  RefuseWhileBusy();
  const QSignalBlocker block(spOffsetZEnable);
  spOffsetZEnable->setChecked(!spOffsetZEnable->isChecked());
  return true;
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

// Every control of the job, face milling, settings, manual and probing
// sheets.
void TForm1::WireMachineJob() {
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
  connect(gsStop, &QPushButton::clicked, this, [this] { gsStopClick(); });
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
    if (spOffsetZEnableRefused())
      return;
    spOffsetZEnableChange();
    spOffsetZEnableClick();
  });
  WireProbing(*this);
}
