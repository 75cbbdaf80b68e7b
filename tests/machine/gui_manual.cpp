// Manual control and probing over the pseudo-terminal: jog and zero lines,
// the spindle box, the height-correction box and the three probing
// sequences driven by the peer's probe reports.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "gcode/zk3gcode.h"
#include "gcode/zk3vectors.h"
#include "machine/linkledger.h"
#include "machine/receivepump.h"
#include "render/zk3graphics.h"
#include "tests/machine/job_fixture.h"
#include "tests/support/modal.h"

namespace {

const std::string Probe = "G38.3Z-30F10";

class ManualTest : public MachineTest {
protected:
  // The peer's probe touches at the next height of the list (machine
  // coordinates), or touches nothing where `contact` says so.
  void ProbeHeights(std::vector<double> z, std::vector<bool> contact = {}, int probeMs = 5) {
    std::vector<std::pair<double, bool>> results;
    for (size_t i = 0; i < z.size(); i++)
      results.push_back({z[i], i < contact.size() ? contact[i] : true});
    peer.setProbeResults(results, probeMs);
  }
  std::string Panel(int i) const { return f->panelText(i).toStdString(); }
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
  EXPECT_EQ(BusyTask, MachineTask::None);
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

// Stopped while its first probe moves, a run waits for that probe's report
// and answer; started again, it measures only its own points.
TEST_F(ManualTest, FourCornerRunStoppedAndStartedAgainTakesNoStaleReport) {
  const double base = -35.0;
  ProbeHeights({base + 0.50, base + 0.00, base + 0.10, base + 0.25, base - 0.05, base + 0.02}, {}, 150);
  During([&] { return peer.lineCount() >= 3; }, [&] { f->gsStop->click(); }, [&] { f->sbProbe->click(); });
  EXPECT_EQ(BusyTask, MachineTask::None);
  EXPECT_FALSE(f->spOffsetZEnable->isChecked());
  f->sbProbe->click();
  EXPECT_DOUBLE_EQ(Field(f->spZBegin), 0);
  EXPECT_DOUBLE_EQ(Field(f->spZx), 0.08);
  EXPECT_DOUBLE_EQ(Field(f->spZy), -0.07);
  EXPECT_DOUBLE_EQ(Field(f->spZEnd), 0.23);
  EXPECT_TRUE(f->spOffsetZEnable->isChecked());
  EXPECT_EQ(peer.maxInFlight(), 1u);
}

// A start button pressed again during a probing run restarts the sequence:
// the old run ends as Stop ends it, its probe's report is awaited and
// dropped, and the new run measures only its own points.
TEST_F(ManualTest, ProbeButtonPressedAgainRestartsTheSequence) {
  const double base = -35.0;
  ProbeHeights({base + 0.50, base + 0.00, base + 0.10, base + 0.25, base - 0.05, base + 0.02}, {}, 150);
  PanelLog log(f);
  During([&] { return peer.lineCount() >= 3; }, [&] { f->sbProbe->click(); }, [&] { f->sbProbe->click(); });
  EXPECT_EQ(BusyTask, MachineTask::None);
  EXPECT_FALSE(log.Saw("Fréza pracuje")) << "the second press was refused";
  const Lines got = Received();
  ASSERT_EQ(got.size(), 3u + 17u);
  EXPECT_EQ(Lines(got.begin(), got.begin() + 6), (Lines{"G00Z2.00", "G00X0Y0", Probe, "G00Z2.00", "G00X0Y0", Probe}))
      << "the sequence started anew after the first probe";
  EXPECT_DOUBLE_EQ(Field(f->spZBegin), 0);
  EXPECT_DOUBLE_EQ(Field(f->spZx), 0.08);
  EXPECT_DOUBLE_EQ(Field(f->spZy), -0.07);
  EXPECT_DOUBLE_EQ(Field(f->spZEnd), 0.23);
  EXPECT_EQ(Panel0(), "Odchylka osy Z uložená a povolená.");
  EXPECT_EQ(Commands(), "") << "no feed hold between the two runs";
  EXPECT_EQ(peer.maxInFlight(), 1u);
}

// With the question before probing on, a press during a probing run ends
// that run first; the question comes once it has ended (so nothing waits
// under the box and Stop is not locked out), then the new run.
TEST_F(ManualTest, ProbeQuestionComesAfterTheOldRunHasEnded) {
  const double base = -35.0;
  ProbeHeights({base + 0.50, base + 0.00, base + 0.10, base + 0.25, base - 0.05, base + 0.02}, {}, 150);
  f->mProbeMsg->setChecked(true);
  std::vector<MachineTask> atQuestion; // the machine work under each question
  const auto answerOk = [&](QWidget *w) {
    atQuestion.push_back(BusyTask);
    if (auto *box = qobject_cast<QMessageBox *>(w))
      box->button(QMessageBox::Ok)->click();
  };
  OnNextModal(answerOk);
  During([&] { return peer.lineCount() >= 3; },
         [&] {
           OnNextModal(answerOk);
           f->sbProbe->click();
         },
         [&] { f->sbProbe->click(); });
  EXPECT_EQ(atQuestion, (std::vector<MachineTask>{MachineTask::None, MachineTask::None}));
  EXPECT_EQ(BusyTask, MachineTask::None);
  EXPECT_EQ(Received().size(), 3u + 17u);
  EXPECT_DOUBLE_EQ(Field(f->spZx), 0.08);
  EXPECT_DOUBLE_EQ(Field(f->spZEnd), 0.23);
  EXPECT_EQ(Panel0(), "Odchylka osy Z uložená a povolená.");
}

// Stopped while its probe moves, a run ends on its own text: the probe's
// late report does not take the status bar.
TEST_F(ManualTest, StoppedProbingRunEndsOnItsOwnText) {
  ProbeHeights({-1.0}, {}, 300);
  During([&] { return peer.lineCount() >= 1; }, [&] { f->gsStop->click(); }, [&] { f->fsProbe->click(); });
  EXPECT_EQ(BusyTask, MachineTask::None);
  ASSERT_TRUE(WaitFor([] { return !LedgerBusy(); })) << "the late report and answer arrive";
  PumpEvents(20);
  EXPECT_EQ(Panel0(), "Meranie zastavené: stlačené tlačidlo Stop.");
  EXPECT_EQ(Received(), Lines{Probe}) << "no zeroing from the late report";
}

// G38.2 without contact: ALARM:5, then the stale report and the answer. The
// run ends with the alarm's text and "$X" can be typed at once.
TEST_F(ManualTest, AlarmEndsAProbingRunAndUnlockWorks) {
  f->eProbeCmd->setText("G38.2Z-30F10");
  ProbeHeights({0}, {false});
  f->fsProbe->click();
  EXPECT_EQ(BusyTask, MachineTask::None);
  EXPECT_EQ(Panel0(), "Meranie zastavené: ALARM:5 - Porucha sondy. Sonda prácu nekontaktovala.");
  EXPECT_EQ(Received(), Lines{"G38.2Z-30F10"}) << "no zeroing after the failed probe";
  f->comTerminal->setText("$X");
  QTest::keyClick(f->comTerminal, Qt::Key_Return);
  ASSERT_TRUE(WaitFor([&] { return peer.state() == "Idle"; }));
  EXPECT_EQ(Received().back(), "$X");
}

// Right after a jog the firmware refuses G-code (state Jog, error:9) and
// "$" commands (error:8): every run's gate asks the state until the jog has
// ended, saying so, and then its lines go through.
TEST_F(ManualTest, RunsRightAfterAJogWaitUntilItEnds) {
  constexpr int Row100 = 29;
  const struct {
    const char *name;
    std::function<void()> press;
    std::string line;
  } cases[] = {
      {"zeroing", [&] { f->spSave->click(); }, "G92 X0 Y0 Z0"},
      {"zero probe", [&] { f->fsProbe->click(); }, Probe},
      {"settings write",
       [&] {
         f->regList->item(Row100, 1)->setText("800");
         f->regSave->click();
       },
       "$100=800"},
      {"job",
       [&] {
         peer.setMotionMs(0); // the jog keeps its own time
         SimpleJob(1);
         f->gsStart->click();
       },
       "G21"},
  };
  f->pcSender->setCurrentIndex(3);
  peer.setMotionMs(600);
  for (const auto &c : cases) {
    f->spBtnZUp->click();
    ASSERT_TRUE(WaitFor([&] { return peer.state() == "Jog"; })) << c.name;
    const size_t mark = peer.answers().size();
    PanelLog log(f);
    c.press();
    EXPECT_TRUE(log.Saw("krokovanie")) << c.name << ": the wait is told";
    const auto answers = peer.answers();
    ASSERT_GT(answers.size(), mark) << c.name;
    EXPECT_EQ(answers[mark], (std::pair<std::string, std::string>{c.line, "ok"})) << c.name;
    EXPECT_EQ(Panel0().find("zastaven"), std::string::npos) << c.name << ": " << Panel0();
  }
}

// The cursor and the Z panel show where the tool is over the board: the
// machine position less the work offset, which the firmware reports only
// now and then; a report in work position is shown as it comes.
TEST_F(ManualTest, CursorShowsTheWorkPosition) {
  peer.setPosition(10, 20, -5);
  f->spSave->click(); // G92 X0 Y0 Z0 here
  peer.pushStatus(); // the report after the change carries the offset
  ASSERT_TRUE(WaitFor([&] { return Panel(2) == "Z: 0.000"; })) << Panel(2);
  EXPECT_EQ(*MachineCursorPixel(), QPoint(iNumToPix(0), iNumToPix(0)));
  peer.setPosition(15, 20, -4.5);
  peer.pushStatus(); // without the offset
  ASSERT_TRUE(WaitFor([&] { return Panel(2) == "Z: 0.500"; })) << Panel(2);
  EXPECT_EQ(*MachineCursorPixel(), QPoint(iNumToPix(500), iNumToPix(0)));
  peer.pushLine("<Idle|WPos:1.000,2.000,3.000|FS:0,0>");
  ASSERT_TRUE(WaitFor([&] { return Panel(2) == "Z: 3.000"; })) << Panel(2);
  EXPECT_EQ(*MachineCursorPixel(), QPoint(iNumToPix(100), iNumToPix(200)));
}

TEST_F(ManualTest, JogWithoutAPortSaysSo) {
  f->comPort->setEditText("/nonexistent/tty");
  f->spBtnUp->click();
  EXPECT_EQ(Panel0(), "Port nie je pripojený.");
  EXPECT_EQ(peer.lineCount(), 0u);
}

} // namespace
