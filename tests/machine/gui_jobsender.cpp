// Job streaming and face milling end to end: the window streams to the
// GRBL-like peer over a pseudo-terminal, line by line.
#include <QCheckBox>
#include <QMouseEvent>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include "gcode/zk3gcode.h"
#include "app/operation_list.h"
#include "machine/facemill.h"
#include "tests/machine/job_fixture.h"

namespace {

class JobTest : public MachineTest {
protected:
  void SetUp() override {
    MachineTest::SetUp();
    f->mPrecode->setPlainText("G21 ; mm\nG90\n\nF300");
    f->mPostcode->setPlainText("M5\nG00 Z5");
    // The outline comes first in the list but is milled last; the top
    // copper belongs to the second side; the label makes no lines.
    aAppend(tWay, tContour, 0, 0, 3000, 0, 0, 0, "");
    aAppend(tHole, tCut, 500, 500, 0, 0, 80, 0, "");
    aAppend(tWay, tCopper, 100, 100, 900, 100, 0, 0, "");
    aAppend(tWay, tBackCp, 100, 200, 900, 200, 0, 0, "");
    aAppend(tText, tMarker, 100, 300, 0, 0, 0, 0, "X");
    f->comCreateList();
    QObject::connect(f->gsAtomList->selectionModel(), &QItemSelectionModel::currentRowChanged,
                     [this](const QModelIndex &row) { milled.push_back(row.row()); });
  }
  std::vector<int> milled; // the rows made current, in order
};

TEST_F(JobTest, WholeJobStreamsLineByLineAndMarksAtomsInOrderContourLast) {
  f->gsStart->click();
  const Lines got = Received();
  ASSERT_GE(got.size(), 7u);
  EXPECT_EQ(Lines(got.begin(), got.begin() + 3), (Lines{"G21 ", "G90", "F300"}));
  EXPECT_EQ(Lines(got.end() - 2, got.end()), (Lines{"M5", "G00 Z5"}));
  EXPECT_EQ(milled, (std::vector<int>{1, 2, 4, 0}));
  EXPECT_EQ(Ticks(f->gsAtomList), (std::vector<bool>{true, true, true, false, true}));
  EXPECT_EQ(Ticks(f->gsCodeList), (std::vector<bool>{true, true})); // the trailer, acknowledged
  EXPECT_EQ(Commands(), "");
  EXPECT_TRUE(f->gsStart->isEnabled());
  EXPECT_FALSE(sRunning);
  EXPECT_EQ(BusyTask, MachineTask::None);
  EXPECT_TRUE(sIsConnected());
}

TEST_F(JobTest, StopLeavesTheCutShortAtomUnmarkedAndResumeMillsTheRest) {
  f->mgsStopCmd->setChecked(true);
  // Stop once the first line of the copper track (row 2) is in flight.
  size_t before = SIZE_MAX;
  QObject::connect(f->gsAtomList->selectionModel(), &QItemSelectionModel::currentRowChanged,
                   [&](const QModelIndex &row) {
    if (row.row() == 2 && before == SIZE_MAX)
      before = peer.lineCount();
  });
  peer.setReplyDelayMs(20);
  During([&] { return before != SIZE_MAX && peer.lineCount() > before; },
         [&] { f->gsStop->click(); }, [&] { f->gsStart->click(); });
  peer.setReplyDelayMs(0);
  EXPECT_EQ(Ticks(f->gsAtomList), (std::vector<bool>{false, true, false, false, false}));
  EXPECT_NE(Received().back(), "G00 Z5") << "no trailer after a stop";
  EXPECT_TRUE(WaitFor([&] { return Commands() == "!"; }));
  EXPECT_EQ(peer.received().back(), '!') << "the feed hold goes out alone";
  EXPECT_TRUE(sIsConnected());

  peer.clearRecords();
  f->gsAtomList->SetCurrentRow(-1);
  milled.clear();
  f->gsStartCh->click();
  EXPECT_EQ(milled, (std::vector<int>{2, 4, 0}));
  EXPECT_EQ(Ticks(f->gsAtomList), (std::vector<bool>{true, true, true, false, true}));
  EXPECT_EQ(Received().back(), "G00 Z5");
}

// Closing the window raises the stop flag: the job ends at its next wait
// and sends nothing more.
TEST_F(JobTest, ClosingTheWindowStopsTheJob) {
  peer.setReplyDelayMs(5);
  During([&] { return peer.lineCount() >= 4; }, [&] { f->close(); }, [&] { f->gsStart->click(); });
  EXPECT_NE(Received().back(), "G00 Z5");
  EXPECT_EQ(BusyTask, MachineTask::None);
  EXPECT_FALSE(sRunning);
}

// The job list's ticks are the done marks while a job runs: inverting
// them or clicking a row mid-job changes nothing, and every atom is milled.
TEST_F(JobTest, JobListRefusesChangesMidJob) {
  peer.setReplyDelayMs(5);
  During([&] { return peer.lineCount() >= 4; },
         [&] {
           f->gsInvertBtn->click();
           f->gsAtomList->SetCurrentRow(3);
           f->gsAtomListClick();
         },
         [&] { f->gsStart->click(); });
  peer.setReplyDelayMs(0);
  EXPECT_EQ(milled.front(), 1);
  EXPECT_EQ(Received().back(), "G00 Z5");
  EXPECT_EQ(Ticks(f->gsAtomList), (std::vector<bool>{true, true, true, false, true}));
}

TEST_F(JobTest, ErrorReplyLeavesItsLineUntickedAndTheJobGoesOn) {
  peer.setResponder([](const std::string &l) -> std::optional<Lines> {
    if (l == "M5")
      return Lines{"error:20"};
    return std::nullopt;
  });
  f->gsStart->click();
  EXPECT_EQ(Received().back(), "G00 Z5");
  EXPECT_EQ(Ticks(f->gsCodeList), (std::vector<bool>{false, true}));
  EXPECT_EQ(Ticks(f->gsAtomList), (std::vector<bool>{true, true, true, false, true}));
  EXPECT_NE(Panel0().find("Fréza odmietla riadkov: 1."), std::string::npos) << Panel0();
}

// An alarm, a reset greeting or error:9 (locked or still jogging) stop the
// job: every further line would be refused or would run on a lost position.
TEST_F(JobTest, AlarmResetAndLockStopTheJob) {
  const struct {
    const char *name;
    Lines answer;
    const char *shown;
  } cases[] = {
      {"alarm", {"ALARM:1", "[MSG:Reset to continue]", "ok"}, "ALARM:1"},
      {"reset", {"", "Grbl 1.1h ['$' for help]"}, "GRBL1.1H"},
      {"locked", {"error:9"}, "ERROR:9"},
  };
  for (const auto &c : cases) {
    peer.clearRecords();
    milled.clear();
    const Lines answer = c.answer;
    peer.setResponder([answer](const std::string &l) -> std::optional<Lines> {
      if (l == "F300")
        return answer;
      return std::nullopt;
    });
    f->gsStart->click();
    EXPECT_EQ(Received().back(), "F300") << c.name;
    EXPECT_TRUE(milled.empty()) << c.name;
    EXPECT_EQ(Ticks(f->gsAtomList), std::vector<bool>(5, false)) << c.name;
    EXPECT_NE(Panel0().find(c.shown), std::string::npos) << c.name << ": " << Panel0();
    EXPECT_EQ(BusyTask, MachineTask::None);
    EXPECT_FALSE(sStopBtn);
  }
}

// A line that never gets its answer: the continue button ends the wait for
// it, and a second press lets the next line go although the answer is still
// owed (the status bar says what the job waits for).
TEST_F(JobTest, ContinueButtonReleasesALineWithoutAnswer) {
  peer.setResponder([](const std::string &l) -> std::optional<Lines> {
    if (l == "G90")
      return Lines{};
    return std::nullopt;
  });
  peer.setReplyDelayMs(5);
  std::string waiting;
  DuringEach({{[&] { return peer.lineCount() >= 2; }, [&] { f->comOK->click(); }},
              {[&] { return Panel0().find("Čakám na odpoveď") != std::string::npos; },
               [&] {
                 waiting = Panel0();
                 f->comOK->click();
               }}},
             [&] { f->gsStart->click(); });
  EXPECT_NE(waiting.find("predchádzajúci riadok"), std::string::npos) << waiting;
  EXPECT_EQ(Received().back(), "G00 Z5");
  EXPECT_TRUE(f->comStatus->toPlainText().contains("Potvrdené: Pokračuj"));
  EXPECT_EQ(Ticks(f->gsAtomList), (std::vector<bool>{true, true, true, false, true}));
}

TEST_F(JobTest, SecondSideStreamsOnlyTheTopCopper) {
  const bool flopX = FlopX, flopY = FlopY;
  f->comBack->setChecked(true);
  f->gsStart->click();
  EXPECT_EQ(milled, (std::vector<int>{3}));
  EXPECT_EQ(Ticks(f->gsAtomList), (std::vector<bool>{false, false, false, true, false}));
  EXPECT_EQ(Received().back(), "G00 Z5");
  EXPECT_EQ(FlopX, flopX);
  EXPECT_EQ(FlopY, flopY);
}

TEST_F(JobTest, PartialStartWritesItsPresetsSendsItsFeedAndDisconnects) {
  aAllDelete();
  aAppend(tHole, tCut, 500, 500, 0, 0, 100, 0, "");  // = tool: drilled
  aAppend(tHole, tCut, 900, 500, 0, 0, 101, 0, "");  // milled with the cut-outs
  aAppend(tWay, tCopper, 100, 100, 900, 100, 0, 0, "");
  f->comCreateList();
  f->sDrill->setValue(1.0);
  f->fsDrillEn->setChecked(true);
  f->fsDrillD->setValue(0.8);
  f->fsDrillZ->setValue(-1.5);
  f->fsDrillS->setValue(120);
  f->fsStartDrill->click();
  const Lines got = Received();
  ASSERT_GE(got.size(), 4u);
  EXPECT_EQ(Lines(got.begin(), got.begin() + 4), (Lines{"G21 ", "G90", "F300", "F120"}));
  EXPECT_EQ(milled, (std::vector<int>{0}));
  EXPECT_DOUBLE_EQ(f->sDrill->value(), 0.8);
  EXPECT_DOUBLE_EQ(f->sCutZ->value(), -1.5);
  EXPECT_FALSE(sIsConnected());
  EXPECT_EQ(Panel0(), "Hotovo..");
  EXPECT_EQ(f->pcSender->currentIndex(), 0);

  // Unticked box: the project's own values, no feed line.
  f->fsDrillEn->setChecked(false);
  peer.clearRecords();
  f->fsStartDrill->click();
  const Lines plain = Received();
  ASSERT_GE(plain.size(), 4u);
  EXPECT_EQ(Lines(plain.begin(), plain.begin() + 3), (Lines{"G21 ", "G90", "F300"}));
  EXPECT_NE(plain[3], "F120");
  EXPECT_DOUBLE_EQ(f->sDrill->value(), 0.8);
}

TEST_F(JobTest, NoPortStillEndsThePartialStart) {
  f->comPort->setEditText("/nonexistent/tty");
  f->fsStart->click();
  EXPECT_EQ(peer.lineCount(), 0u);
  EXPECT_EQ(Panel0(), "Hotovo..");
  EXPECT_EQ(f->pcSender->currentIndex(), 0);
  EXPECT_EQ(BusyTask, MachineTask::None);
}

// While a job streams, the other start buttons, face milling, jogging and
// board changes refuse instead of acting under the job.
TEST_F(JobTest, BusyGuardRefusesASecondStartAndBoardChangesMidJob) {
  size_t linesAtRefusal = 0;
  bool undoRefused = false;
  aPush(); // an undo step is there to take
  peer.setReplyDelayMs(5);
  std::string shown;
  During([&] { return peer.lineCount() >= 4; },
         [&] {
           linesAtRefusal = peer.lineCount();
           f->gsStartCh->click();
           f->fdStart->click();
           f->spBtnZUp->click();
           shown = Panel0();
           const pAtom head = aBase;
           f->mBack->trigger(); // undo by the menu
           undoRefused = aBase == head && Panel0() == shown;
         },
         [&] { f->gsStart->click(); });
  EXPECT_TRUE(undoRefused) << "the board list stays the job's";
  EXPECT_NE(shown.find("Fréza pracuje"), std::string::npos) << shown;
  const Lines got = Received();
  EXPECT_EQ(std::count(got.begin(), got.end(), "F300"), 1) << "no second header";
  EXPECT_EQ(std::count_if(got.begin(), got.end(), [](const std::string &l) { return l.rfind("$J=", 0) == 0; }), 0);
  EXPECT_EQ(Ticks(f->gsAtomList), (std::vector<bool>{true, true, true, false, true}));
  EXPECT_FALSE(RefuseWhileBusy());
  (void)linesAtRefusal;
}

// A double click on a partial start: the second click waits in the event
// queue while the first one starts. The machine is marked busy before any
// event is handled, so it refuses; the board is milled once.
TEST_F(JobTest, DoubleClickStartsOneRun) {
  f->show();
  f->PageControl->setCurrentIndex(7);
  f->pcSender->setCurrentIndex(0);
  QToolButton *button = f->fsStartWay;
  const QPoint at = button->rect().center();
  for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
    QCoreApplication::postEvent(button, new QMouseEvent(t, at, button->mapToGlobal(at), Qt::LeftButton,
                                                        t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                        Qt::NoModifier));
  PanelLog log(f);
  button->click();
  PumpEvents(20);
  const Lines got = Received();
  EXPECT_EQ(std::count(got.begin(), got.end(), "F300"), 1) << "the header went out twice: a second run";
  EXPECT_EQ(std::count(got.begin(), got.end(), "G00 Z5"), 1);
  EXPECT_TRUE(log.Saw("Fréza pracuje")) << "the second click is refused";
  EXPECT_EQ(Panel0(), "Hotovo..");
}

// While a start waits in its gate (here for a restarting controller's
// greeting), every button that begins a run refuses.
TEST_F(JobTest, StartButtonsRefuseWhileAGateWaits) {
  peer.setGreetOnOpen(true, 400, true);
  std::vector<std::string> shown;
  During([&] { return Panel0().find("po pripojení") != std::string::npos; },
         [&] {
           for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{
                    f->gsStartCh, f->fsStart, f->fdStart, f->sbProbe, f->fsProbe, f->spProbeMulti, f->spSaveZ,
                    f->regSetDefault, f->regSave}) {
             b->click();
             shown.push_back(Panel0());
           }
         },
         [&] { f->gsStart->click(); });
  ASSERT_EQ(shown.size(), 9u);
  for (const std::string &s : shown)
    EXPECT_EQ(s, "Fréza pracuje: príkaz nie je možný, kým nedokončí prácu.");
  const Lines got = Received();
  EXPECT_EQ(std::count(got.begin(), got.end(), "F300"), 1);
  EXPECT_EQ(got.back(), "G00 Z5");
}

// Should the board list be replaced all the same (here by the undo routine
// itself, past every command's guard), the job stops instead of walking on.
TEST_F(JobTest, ReplacedBoardStopsTheJob) {
  aPush();
  peer.setReplyDelayMs(5);
  During([&] { return peer.lineCount() >= 4; }, [&] { aGoBack(); }, [&] { f->gsStart->click(); });
  EXPECT_NE(Received().back(), "G00 Z5");
  EXPECT_EQ(Panel0(), "Fréza zastavená: Doska sa počas práce zmenila.");
  EXPECT_EQ(BusyTask, MachineTask::None);
}

TEST_F(JobTest, FaceMillingStreamsThe205LineProgramBetweenHeaderAndTrailer) {
  f->fdStart->click();
  const Lines got = Received();
  ASSERT_EQ(got.size(), 3u + 205u + 2u);
  Lines program;
  ASSERT_EQ(FaceProgram(100, 10000, 10000, -100, program), "");
  EXPECT_EQ(Lines(got.begin() + 3, got.begin() + 208), program);
  EXPECT_EQ(got[3], "G01 Z-1.00");
  EXPECT_EQ(got.back(), "G00 Z5");
  EXPECT_EQ(f->pcSender->currentIndex(), 0);
  EXPECT_EQ(BusyTask, MachineTask::None);
}

TEST_F(JobTest, FaceMillingRefusesACutterWidthOfNothing) {
  f->fdR->setValue(0.004);
  f->fdStart->click();
  EXPECT_EQ(peer.lineCount(), 0u);
  EXPECT_FALSE(sIsConnected());
  EXPECT_EQ(Panel0(), "Hrúbka frézy musí byť väčšia ako 0.");
}

} // namespace

namespace {

// With the automatic optimisation on, a full start reorders the board and
// the job list follows it; a resume keeps the order and the done marks.
TEST_F(JobTest, AutomaticOptimisationReordersFullStartsOnly) {
  aAllDelete();
  aAppend(tHole, tCut, 9000, 9000, 0, 0, 80, 0, "");
  aAppend(tHole, tCut, 100, 100, 0, 0, 80, 0, "");
  aAppend(tHole, tCut, 5000, 5000, 0, 0, 80, 0, "");
  f->comCreateList();
  f->mOptimalizeEn->setChecked(true);
  f->gsStart->click();
  ASSERT_EQ(aBase->Next->X, 5000) << "the full start optimised the order";
  Lines rows;
  for (pAtom a = aBase; a; a = a->Next)
    rows.push_back(ComponentName(a));
  EXPECT_EQ(Texts(f->gsAtomList), rows);
  EXPECT_EQ(Ticks(f->gsAtomList), std::vector<bool>(3, true));

  // Untick the last row and resume: only that atom is milled, in place.
  std::vector<int32_t> order;
  for (pAtom a = aBase; a; a = a->Next)
    order.push_back(a->X);
  f->gsAtomList->SetTicked(2, false);
  f->gsAtomListClick();
  f->gsAtomList->SetCurrentRow(-1);
  milled.clear();
  f->gsStartCh->click();
  std::vector<int32_t> after;
  for (pAtom a = aBase; a; a = a->Next)
    after.push_back(a->X);
  EXPECT_EQ(after, order) << "a resume keeps the order";
  EXPECT_EQ(milled, (std::vector<int>{2}));
  EXPECT_EQ(Ticks(f->gsAtomList), std::vector<bool>(3, true));
}

} // namespace

namespace {

// Every line the generator makes is one the firmware takes: holes milled
// as circles, circles, rounded rectangles and an outline with holding tabs,
// on both sides, mirrored, with the height correction on.
TEST_F(JobTest, GeneratedLinesAreAllTakenByTheFirmware) {
  aAllDelete();
  aAppend(tHole, tCut, 1000, 1000, 0, 0, 300, 0, "");       // wider than the tool: a circle is milled
  aAppend(tHole, tCut, 1500, 1000, 0, 0, 50, 0, "");        // drilled
  aAppend(tCircle, tCopper, 2000, 1000, 0, 0, 400, 0, "");
  aAppend(tRectangle, tCopper, 500, 2000, 1500, 2600, 100, 0, "");
  aAppend(tRectangle, tCut, 2000, 2000, 2600, 2600, 0, 0, ""); // sharp corners: arcs of radius 0
  aAppend(tRectangle, tContour, 0, 0, 5000, 3500, 200, 0, "");
  aAppend(tWay, tContour, 0, 3800, 5000, 3800, 0, 0, "");
  aAppend(tCircle, tBackCp, 3000, 1000, 0, 0, 300, 0, "");
  aAppend(tRectangle, tBackCp, 3500, 2000, 4500, 2600, 150, 0, "");
  f->comCreateList();
  f->spZx->setValue(0.1);
  f->spZEnd->setValue(-0.05);
  f->spOffsetZEnable->setChecked(true);
  for (const bool back : {false, true}) {
    for (const bool flop : {false, true}) {
      f->chFlopX->setChecked(flop);
      f->chBFlopY->setChecked(flop);
      f->comBack->setChecked(back);
      peer.clearRecords();
      f->gsStart->click();
      ASSERT_FALSE(peer.answers().empty());
      for (const auto &[line, reply] : peer.answers())
        EXPECT_EQ(reply, "ok") << (back ? "second side" : "first side") << (flop ? ", mirrored: " : ": ") << line;
      EXPECT_EQ(Panel0().find("odmietla"), std::string::npos) << Panel0();
    }
  }
}

} // namespace
