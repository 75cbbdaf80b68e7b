// Every answer belongs to its own line: jobs stopped, held, reset, forced
// and started right after the port opens, against a peer whose planner fills
// and whose answers come late, as the firmware's do.
#include <QCheckBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <thread>

#include "gcode/zk3gcode.h"
#include "machine/linkledger.h"
#include "tests/machine/job_fixture.h"

namespace {

class RunTest : public MachineTest {
protected:
  void SetUp() override {
    MachineTest::SetUp();
    SimpleJob(20);
  }
  // Every line the firmware took was answered "ok".
  void ExpectAllAnsweredOk() const {
    for (const auto &[line, reply] : peer.answers())
      EXPECT_EQ(reply, "ok") << line;
  }
  bool PlannerFull() const { return peer.plannerBlocks() >= 15; }
};

// Stopped with the planner full, the line in flight is answered only when a
// block has run: the stop waits for that answer, so the quick resume that
// follows gets its own answers.
TEST_F(RunTest, QuickResumeAfterAStopGetsItsOwnAnswers) {
  peer.setMotionMs(15);
  During([&] { return PlannerFull(); }, [&] { f->gsStop->click(); }, [&] { f->gsStart->click(); });
  ASSERT_FALSE(AllDone());
  f->gsStartCh->click();
  EXPECT_TRUE(AllDone());
  EXPECT_EQ(Received().back(), "G00 Z5");
  EXPECT_EQ(Ticks(f->gsCodeList), std::vector<bool>{true}) << "the last line got its own answer";
  EXPECT_EQ(peer.maxInFlight(), 1u) << "a line went out while the previous one was still unanswered";
  ExpectAllAnsweredOk();
}

// A feed hold freezes the planner, and the held line is answered only after
// "~": the resume sends "~" first, says so, and waits for that answer.
TEST_F(RunTest, ResumeAfterAFeedHoldReleasesItFirst) {
  f->mgsStopCmd->setChecked(true);
  peer.setMotionMs(15);
  During([&] { return PlannerFull(); }, [&] { f->gsStop->click(); }, [&] { f->gsStart->click(); });
  ASSERT_TRUE(WaitFor([&] { return peer.state() == "Hold:0"; }));
  // A program that waited in silence would wait for ever: the watchdog
  // stops it (nothing releases the hold), and the test fails.
  Watchdog stuck(f->gsStop, 5000);
  PanelLog log(f);
  f->gsStartCh->click();
  EXPECT_FALSE(stuck.fired) << "the resume waited in silence";
  EXPECT_TRUE(log.Saw("pozastavená")) << "the wait is told on the status bar";
  EXPECT_EQ(Commands(), "!~");
  EXPECT_TRUE(AllDone());
  EXPECT_EQ(peer.maxInFlight(), 1u);
  ExpectAllAnsweredOk();
}

// A soft reset during motion: ALARM:3, the aborted line's "ok" a while
// later, then the greeting. Nothing sent before the greeting is heard; the
// next start waits for it, finds the firmware locked and sends nothing;
// unlocked, the job runs.
TEST_F(RunTest, ResetMidJobIsWaitedOutBeforeTheNextStart) {
  peer.setMotionMs(15);
  peer.setResetOkDelayMs(300);
  During([&] { return PlannerFull(); }, [&] { MenuItem("comPupupMenu")->trigger(); },
         [&] { f->gsStart->click(); });
  EXPECT_NE(Panel0().find("ALARM:3"), std::string::npos) << Panel0();
  peer.clearRecords();
  PanelLog log(f);
  f->gsStart->click();
  EXPECT_TRUE(log.Saw("po resete")) << "the wait is told";
  EXPECT_EQ(Panel0(), "Fréza je v stave Alarm: najprv ju odomknite ($X alebo $H z ponuky príkazov).");
  EXPECT_EQ(peer.lineCount(), 0u) << "nothing is sent to a locked machine";
  MenuItem("MenuItem35")->trigger(); // $X
  ASSERT_TRUE(WaitFor([&] { return peer.state() == "Idle"; }));
  peer.setMotionMs(0);
  f->gsStart->click();
  EXPECT_TRUE(AllDone());
  EXPECT_TRUE(peer.lost().empty()) << "a line was sent before the greeting: " << peer.lost().front();
}

// While a run streams no other line may take its answer: the spindle box
// (both ways) and the correction box keep their state.
TEST_F(RunTest, SpindleAndCorrectionBoxesRefuseWhileAJobRuns) {
  f->spMotorEnable->setChecked(true); // set by code: nothing is sent
  peer.setMotionMs(5);
  std::string shown;
  During([&] { return peer.lineCount() >= 8; },
         [&] {
           f->spMotorEnable->click();
           f->spOffsetZEnable->click();
           shown = Panel0();
         },
         [&] { f->gsStart->click(); });
  EXPECT_NE(shown.find("Fréza pracuje"), std::string::npos) << shown;
  EXPECT_TRUE(f->spMotorEnable->isChecked());
  EXPECT_FALSE(f->spOffsetZEnable->isChecked());
  EXPECT_FALSE(ZOffsetEnable);
  const Lines got = Received();
  EXPECT_EQ(std::count(got.begin(), got.end(), "M5"), 0);
  EXPECT_TRUE(AllDone());
  EXPECT_EQ(peer.maxInFlight(), 1u);
}

// The continue button ends the wait for a slow line, but its answer is
// still owed: the next line waits for it instead of taking it.
TEST_F(RunTest, ContinueButtonLeavesTheLateAnswerToItsOwnLine) {
  peer.setResponder([](const std::string &l) -> std::optional<Lines> {
    if (l == "G90")
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return std::nullopt;
  });
  During([&] { return peer.lineCount() >= 2; }, [&] { f->comOK->click(); }, [&] { f->gsStart->click(); });
  EXPECT_TRUE(AllDone());
  EXPECT_EQ(Ticks(f->gsCodeList), std::vector<bool>{true});
  EXPECT_EQ(peer.maxInFlight(), 1u);
  ExpectAllAnsweredOk();
}

// A continue press counts only for the wait it was made in: pressed for a
// job's last line, whose answer does not come, it does not write that
// answer off in the next run's gate, so the zeroing line waits for it.
TEST_F(RunTest, ContinuePressEndsWithItsWait) {
  Traces(6);
  peer.withholdAnswer("G00 Z5"); // the job's last line is answered when the test says so
  During([&] { return !Received().empty() && Received().back() == "G00 Z5"; }, [&] { f->comOK->click(); },
         [&] { f->gsStart->click(); });
  ASSERT_TRUE(AllDone());
  ASSERT_TRUE(f->comStatus->toPlainText().contains("Potvrdené: Pokračuj"));
  size_t linesWhileOwed = 0;
  During([&] { return Panel0().find("predchádzajúci riadok") != std::string::npos; },
         [&] {
           linesWhileOwed = peer.lineCount();
           peer.releaseAnswer();
         },
         [&] { f->spSaveZ->click(); });
  EXPECT_EQ(linesWhileOwed, Received().size() - 1) << "the zeroing line went out while the answer was owed";
  EXPECT_EQ(peer.maxInFlight(), 1u);
  EXPECT_EQ(peer.answers().back(), (std::pair<std::string, std::string>{"G92 Z0", "ok"}));
  EXPECT_TRUE(Panel0().empty()) << Panel0();
}

// A continue press made while a run waits in a way that ignores it (here
// for the greeting after the open) counts for nothing in the waits after
// it: no line of the job is written off.
TEST_F(RunTest, ContinuePressCountsOnlyInTheWaitItWasMadeIn) {
  peer.setGreetOnOpen(true, 400, true);
  During([&] { return Panel0().find("po pripojení") != std::string::npos; }, [&] { f->comOK->click(); },
         [&] { f->gsStart->click(); });
  EXPECT_TRUE(AllDone());
  EXPECT_FALSE(f->comStatus->toPlainText().contains("Potvrdené: Pokračuj")) << "a line was written off";
  EXPECT_EQ(peer.maxInFlight(), 1u);
}

// A "PAUSE" line waits half a second as every wait of a run does: the
// window answers meanwhile and Stop ends it, so nothing after it is sent.
TEST_F(RunTest, StopEndsAPauseLine) {
  f->mPrecode->setPlainText("G21\nPAUSE\nF300");
  During([&] { return peer.lineCount() == 1 && !LedgerBusy(); }, [&] { f->gsStop->click(); },
         [&] { f->gsStart->click(); });
  EXPECT_EQ(Received(), Lines{"G21"});
  EXPECT_EQ(BusyTask, MachineTask::None);
}

// Stop pressed during a run and, right after it, a key typed into the
// console or an item of its menu: the run stops all the same (only the
// start of a run clears its Stop).
TEST_F(RunTest, StopIsNotLostToTheConsole) {
  const struct {
    const char *name;
    std::function<void()> act;
  } cases[] = {
      {"key", [&] { QTest::keyClick(f->comTerminal, Qt::Key_A); }},
      {"menu item", [&] { MenuItem("MenuItem29")->trigger(); }}, // jog cancel, a real-time byte
  };
  peer.setReplyDelayMs(2);
  for (const auto &c : cases) {
    During([&] { return peer.lineCount() >= 8; },
           [&] {
             f->gsStop->click();
             c.act();
           },
           [&] { f->gsStart->click(); });
    EXPECT_FALSE(AllDone()) << c.name << ": the run went on";
    EXPECT_NE(Received().back(), "G00 Z5") << c.name;
    peer.clearRecords();
  }
}

// An answer owed when the port closed, which the controller (one that does
// not restart) sent while the port was closed, is gone with the input that
// waited before the open: once the machine reports Idle, nothing from
// before can still come, and the next run does not wait for it.
TEST_F(RunTest, AnswerSentWhileThePortWasClosedIsNotAwaited) {
  peer.setGreetOnOpen(false);
  f->mgsDisConn->setChecked(true);
  Traces(1);
  peer.setResponder([](const std::string &l) -> std::optional<Lines> {
    if (l == "G00 Z5")
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return std::nullopt;
  });
  During([&] { return !Received().empty() && Received().back() == "G00 Z5"; }, [&] { f->comOK->click(); },
         [&] { f->gsStart->click(); });
  ASSERT_FALSE(sIsConnected());
  ASSERT_TRUE(WaitFor([&] { return peer.answers().size() >= 4 && peer.answers().back().first == "G00 Z5"; }));
  PumpEvents(50);
  peer.setResponder(nullptr);
  Watchdog stuck(f->gsStop, 5000);
  f->gsStart->click();
  EXPECT_FALSE(stuck.fired) << "the run waited for an answer that had come while the port was closed";
  EXPECT_EQ(Received().back(), "G00 Z5");
  EXPECT_TRUE(AllDone());
}

// Most controllers restart when their port opens and lose what comes before
// their greeting. A start that opens the port waits for it, also when every
// job ends with the port closed.
TEST_F(RunTest, StartThatOpensThePortWaitsForARestartingController) {
  peer.setGreetOnOpen(true, 800, true);
  f->mgsDisConn->setChecked(true);
  for (int run = 0; run < 2; run++) {
    peer.clearRecords();
    f->gsStart->click();
    EXPECT_TRUE(peer.lost().empty()) << run << ": " << peer.lost().front();
    EXPECT_TRUE(AllDone()) << run;
    EXPECT_EQ(Received().back(), "G00 Z5") << run;
    EXPECT_EQ(Panel0().find("zastavená"), std::string::npos) << run << ": " << Panel0();
    EXPECT_FALSE(sIsConnected()) << run;
    ASSERT_TRUE(peer.waitForClose(1000)); // the next open restarts the controller
  }
}

// Every command that opens the port itself waits, as a run does, for the
// restarting controller's greeting: nothing it sends is lost.
TEST_F(RunTest, CommandsThatOpenThePortWaitForTheGreeting) {
  const struct {
    const char *name;
    std::function<void()> press;
    std::string line;
  } cases[] = {
      {"settings read", [&] { f->regShow->click(); }, "$$"},
      {"jog", [&] { f->spBtnUp->click(); }, "$J=G21G91Y0.1F8000"},
      {"typed line",
       [&] {
         f->comTerminal->setText("G4 P0");
         QTest::keyClick(f->comTerminal, Qt::Key_Return);
       },
       "G4 P0"},
      {"command menu", [&] { MenuItem("MenuItem32")->trigger(); }, "$G"},
      {"spindle", [&] { f->spMotorEnable->click(); }, "M3S40G1F8000"},
  };
  for (const auto &c : cases) {
    ASSERT_FALSE(sIsConnected()) << c.name;
    peer.clearRecords();
    c.press();
    ASSERT_TRUE(WaitFor([&] { return !peer.answers().empty() || !peer.lost().empty(); })) << c.name;
    ASSERT_TRUE(peer.lost().empty()) << c.name << ": lost " << peer.lost().front();
    EXPECT_EQ(peer.answers().front(), (std::pair<std::string, std::string>{c.line, "ok"})) << c.name;
    ASSERT_TRUE(WaitFor([] { return !LedgerBusy(); })) << c.name << ": the answer reaches the program";
    f->comConnectClick(nullptr); // disconnect
    ASSERT_TRUE(peer.waitForClose(1000));
  }
  EXPECT_EQ(f->regList->item(40, 1)->text(), "200.000") << "the grid was filled";
}

// A controller that does not restart says nothing when its port opens: the
// run goes on after a short wait.
TEST_F(RunTest, ControllerThatDoesNotGreetStillRuns) {
  peer.setGreetOnOpen(false);
  Traces(1);
  f->gsStart->click();
  EXPECT_TRUE(AllDone());
  EXPECT_EQ(Received().back(), "G00 Z5");
}

// An earlier job's failure does not stay on the status bar after a clean one.
TEST_F(RunTest, NewJobClearsAnEarlierFailure) {
  peer.setResponder([](const std::string &l) -> std::optional<Lines> {
    if (l == "F300")
      return Lines{"ALARM:1", "[MSG:Reset to continue]", "ok"};
    return std::nullopt;
  });
  f->gsStart->click();
  ASSERT_NE(Panel0().find("Fréza zastavená: ALARM:1"), std::string::npos) << Panel0();
  peer.setResponder(nullptr);
  f->gsStart->click();
  EXPECT_TRUE(AllDone());
  EXPECT_EQ(Panel0().find("zastavená"), std::string::npos) << Panel0();
}

} // namespace
