// Manual control and probing over the pseudo-terminal: jog and zero lines,
// the spindle box, the height-correction box and the three probing
// sequences driven by the peer's probe reports.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <cstdio>
#include <deque>
#include <mutex>

#include "gcode/zk3gcode.h"
#include "gcode/zk3vectors.h"
#include "render/zk3graphics.h"
#include "tests/machine/job_fixture.h"

namespace {

const std::string Probe = "G38.3Z-30F10";

class ManualTest : public MachineTest {
protected:
  // The peer answers each probe command with the next height of the list
  // (machine coordinates) and the given contact flag.
  void ProbeHeights(std::vector<double> z, std::vector<bool> contact = {}) {
    auto heights = std::make_shared<std::deque<std::pair<double, bool>>>();
    for (size_t i = 0; i < z.size(); i++)
      heights->push_back({z[i], i < contact.size() ? contact[i] : true});
    peer.setResponder([heights](const std::string &l) -> std::optional<Lines> {
      if (l != Probe || heights->empty())
        return std::nullopt;
      const auto [h, c] = heights->front();
      heights->pop_front();
      char t[80];
      std::snprintf(t, sizeof t, "[PRB:0.000,0.000,%.3f:%d]", h, c ? 1 : 0);
      return Lines{"ok", t};
    });
  }
  static double Field(QDoubleSpinBox *s) { return s->value(); }
};

TEST_F(ManualTest, JogAndZeroLines) {
  const struct {
    QAbstractButton *button;
    const char *line;
  } cases[] = {
      {f->spBtnZUp, "$J=G21G91Z0.1F50"},      {f->spBtnZDown, "$J=G21G91Z-0.1F50"},
      {f->spBtnUp, "$J=G21G91Y0.1F8000"},     {f->spBtnDown, "$J=G21G91Y-0.1F8000"},
      {f->spBtnRight, "$J=G21G91X0.1F8000"},  {f->spBtnLeft, "$J=G21G91X-0.1F8000"},
      {f->spSaveXY, "G92 X0 Y0"},             {f->spSaveZ, "G92 Z0"},
      {f->spSave, "G92 X0 Y0 Z0"},
  };
  Lines want;
  for (const auto &c : cases) {
    c.button->click();
    want.push_back(c.line);
  }
  ASSERT_TRUE(peer.waitForLines(want.size(), 2000));
  EXPECT_EQ(Received(), want);
  EXPECT_EQ(f->pcSender->currentIndex(), 1) << "zeroing shows the job sheet";

  f->spLength->setCurrentText("5");
  f->spSpeedZ->setCurrentText("200");
  f->spBtnZDown->click();
  ASSERT_TRUE(peer.waitForLines(want.size() + 1, 2000));
  EXPECT_EQ(Received().back(), "$J=G21G91Z-5F200");
}

// Only the user's change of the spindle box reaches the machine: a tick set
// by code or restored at start-up sends nothing and starts nothing.
TEST_F(ManualTest, SpindleFollowsOnlyTheUser) {
  f->spMotorEnable->setChecked(true);
  f->spMotorEnable->setChecked(false);
  EXPECT_FALSE(sIsConnected());
  f->spMotorEnable->click();
  f->spMotorEnable->click();
  ASSERT_TRUE(peer.waitForLines(2, 2000));
  EXPECT_EQ(Received(), (Lines{"M3S40G1F8000", "M5"}));

  f->spMotorEnable->setChecked(true);
  f->comConnectClick(nullptr); // disconnect
  win.close();
  peer.clearRecords();
  f = &win.start();
  EXPECT_TRUE(f->spMotorEnable->isChecked()) << "the tick is restored";
  PumpEvents(20);
  EXPECT_FALSE(sIsConnected());
  EXPECT_EQ(peer.lineCount(), 0u);
}

TEST_F(ManualTest, CorrectionBoxMakesTheFourCornerMapOfTheFields) {
  f->spZx->setValue(0.08);
  f->spZy->setValue(-0.07);
  f->spZEnd->setValue(0.23);
  f->spOffsetZEnable->setChecked(true);
  EXPECT_TRUE(ZOffsetEnable);
  ASSERT_TRUE(qvIsVaild());
  EXPECT_EQ(qvsGetZ(6000, 4000), 23);
  EXPECT_EQ(Panel0(), "Odchylka osy Z povolena.");
  f->spOffsetZEnable->setChecked(false);
  EXPECT_FALSE(ZOffsetEnable);
  EXPECT_FALSE(qvIsVaild());
}

TEST_F(ManualTest, FourCornerRunWithRelativeHeightsBelowTheFieldRange) {
  const double base = -35.0; // after homing, far below the fields' -20 mm
  ProbeHeights({base + 0.00, base + 0.10, base + 0.25, base - 0.05, base + 0.02});
  f->sbProbe->click();
  EXPECT_EQ(BusyTask, MachineTask::Probing);
  ASSERT_TRUE(WaitFor([&] { return BusyTask == MachineTask::None; }));
  ASSERT_TRUE(peer.waitForLines(17, 2000));
  EXPECT_EQ(Received(), (Lines{"G00Z2.00", "G00X0Y0", Probe,
                               "G92 X0 Y0 Z0", "G00Z2.00", "G00X60.00", Probe,
                               "G00Z2.00", "G00Y40.00", Probe,
                               "G00Z2.00", "G00X0", Probe,
                               "G00Z2.00", "G00Y0", Probe,
                               "G92 X0 Y0 Z0"}));
  EXPECT_DOUBLE_EQ(Field(f->spZBegin), 0);
  EXPECT_DOUBLE_EQ(Field(f->spZx), 0.08);
  EXPECT_DOUBLE_EQ(Field(f->spZy), -0.07);
  EXPECT_DOUBLE_EQ(Field(f->spZEnd), 0.23);
  EXPECT_TRUE(f->spOffsetZEnable->isChecked());
  EXPECT_TRUE(ZOffsetEnable);
  ASSERT_TRUE(qvIsVaild());
  EXPECT_EQ((std::vector<int32_t>{MemZ[0][0], MemZ[1][0], MemZ[0][1], MemZ[1][1]}),
            (std::vector<int32_t>{0, 8, -7, 23}));
  EXPECT_EQ(Panel0(), "Odchylka osy Z uložená a povolená.");
}

TEST_F(ManualTest, GridRunOfTheWorkedExample) {
  f->sWidth->setValue(25);
  f->sHeight->setValue(12);
  ProbeHeights({-30.00, -30.10, -30.20, -30.25, -30.15, -30.05, -30.02});
  f->spProbeMulti->click();
  ASSERT_TRUE(WaitFor([&] { return BusyTask == MachineTask::None; }));
  ASSERT_TRUE(peer.waitForLines(23, 2000));
  EXPECT_EQ(Received(), (Lines{"G00Z2.00", "G00X0Y0", Probe,
                               "G92 Z0", "G00Z2.00", "G00X10.00Y0", Probe,
                               "G00Z2.00", "G00X20.00Y0", Probe,
                               "G00Z2.00", "G00X20.00Y10.00", Probe,
                               "G00Z2.00", "G00X10.00Y10.00", Probe,
                               "G00Z2.00", "G00X0Y10.00", Probe,
                               "G00Z2.00", "G00X0Y0", Probe,
                               "G92 X0 Y0 Z0"}));
  ASSERT_TRUE(qvIsVaild());
  EXPECT_EQ(X_MLd, 2);
  EXPECT_EQ(Y_MLd, 1);
  EXPECT_TRUE(f->spOffsetZEnable->isChecked());
  EXPECT_EQ(Panel0(), "Nastavený nulový bod X, Y, Z.");
}

// A report nobody waits for (the "$#" listing, a late answer) is shown and
// otherwise ignored: it neither zeroes the machine nor touches the map.
TEST_F(ManualTest, StrayReportIsIgnored) {
  ProbeHeights({-1, -1.1, -1.2, -1.3, -1.05});
  f->sbProbe->click();
  ASSERT_TRUE(WaitFor([&] { return BusyTask == MachineTask::None; }));
  ASSERT_TRUE(peer.waitForLines(17, 2000));
  const int32_t corner = MemZ[1][1];
  const size_t mark = peer.lineCount();
  peer.pushProbe(5, 5, -2.5, true);
  peer.pushProbe(0, 0, 0, false);
  ASSERT_TRUE(WaitFor([&] { return Panel0().find("mimo merania") != std::string::npos; }));
  PumpEvents(50);
  EXPECT_EQ(peer.lineCount(), mark) << "nothing sent";
  EXPECT_EQ(MemZ[1][1], corner);
  EXPECT_TRUE(qvIsVaild());
}

TEST_F(ManualTest, ReportWithoutContactEndsTheRunAndKeepsTheMap) {
  f->spZEnd->setValue(0.3);
  f->spOffsetZEnable->setChecked(true); // a map in use before the run
  ProbeHeights({-1.0, -1.0, -1.0}, {true, true, false});
  f->sWidth->setValue(25);
  f->sHeight->setValue(12);
  f->spProbeMulti->click();
  ASSERT_TRUE(WaitFor([&] { return BusyTask == MachineTask::None; }));
  PumpEvents(50);
  const Lines got = Received();
  EXPECT_EQ(got.back(), Probe) << "no zeroing after the failed probe";
  EXPECT_EQ(std::count(got.begin(), got.end(), "G92 X0 Y0 Z0"), 0);
  EXPECT_NE(Panel0().find("nedotkla"), std::string::npos) << Panel0();
  ASSERT_TRUE(qvIsVaild());
  EXPECT_TRUE(vSimple) << "the four-corner map is still the one in use";
  EXPECT_EQ(qvsGetZ(SpinToiNum(60), SpinToiNum(40)), 30);
}

TEST_F(ManualTest, ZeroProbeAndItsConfirmation) {
  f->mProbeMsg->setChecked(true);
  QTimer::singleShot(0, [] {
    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
      box->reject();
  });
  f->fsProbe->click();
  PumpEvents(20);
  EXPECT_EQ(peer.lineCount(), 0u) << "cancelled: nothing sent";
  EXPECT_EQ(BusyTask, MachineTask::None);

  ProbeHeights({-12.5});
  QTimer::singleShot(0, [] {
    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
      EXPECT_EQ(box->windowTitle(), "Sonda (Probe)");
      EXPECT_EQ(box->text(), QString::fromUtf8("Pripojte vodiče z konektora A5 ku PCB a frézke"));
      box->button(QMessageBox::Ok)->click();
    }
  });
  f->fsProbe->click();
  ASSERT_TRUE(WaitFor([&] { return BusyTask == MachineTask::None; }));
  ASSERT_TRUE(peer.waitForLines(2, 2000));
  EXPECT_EQ(Received(), (Lines{Probe, "G92 X0 Y0 Z0"}));
  EXPECT_EQ(Panel0(), "Nastavený nulový bod X, Y, Z.");
}

} // namespace
