// A held machine and the run gate, against a peer whose feed hold slows the
// machine down before it is complete (a "~" meanwhile is lost) and
// outlives a closed port: only Start releases a hold, once it is complete;
// every other run refuses and says how to go on; Stop ends a run at once.
#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "tests/machine/job_fixture.h"

namespace {

const std::string HeldText = "Fréza je pozastavená a drží načítané pohyby: Štart alebo ~ z ponuky príkazov "
                             "ich dokončí; reset (Ctrl + C) ich zahodí, zruší však aj nulový bod.";

class HoldTest : public MachineTest {
protected:
  void SetUp() override {
    MachineTest::SetUp();
    f->mgsStopCmd->setChecked(true);
    SimpleJob(20);
    peer.setMotionMs(15);
  }
  bool PlannerFull() const { return peer.plannerBlocks() >= 15; }
  bool Held() const { return peer.state().rfind("Hold", 0) == 0; }
  // A job stopped with the planner full: Stop sends "!", the machine holds
  // its loaded moves and the line in flight stays unanswered.
  void StopWithAHold() {
    During([&] { return PlannerFull(); }, [&] { f->gsStop->click(); }, [&] { f->gsStart->click(); });
    ASSERT_FALSE(AllDone());
    ASSERT_TRUE(WaitFor([&] { return Held(); }));
  }
  // Start (the resume) finishes the job; the watchdog stops a program that
  // waits in silence, so that the test fails instead of hanging.
  void ResumeFinishes() {
    Watchdog rescue(f->gsStop, 8000);
    f->gsStartCh->click();
    EXPECT_FALSE(rescue.fired) << "the resume waited in silence: " << Panel0();
    EXPECT_TRUE(AllDone());
    EXPECT_EQ(Received().back(), "G00 Z5");
    EXPECT_EQ(peer.maxInFlight(), 1u) << "a line went out while the previous one was still unanswered";
    for (const auto &[line, reply] : peer.answers())
      EXPECT_EQ(reply, "ok") << line;
  }
};

// Re-zeroing after a bit change, the settings, the preset and the probes
// must not set the loaded moves running: each refuses and says how to go
// on; Start then finishes them and the job.
TEST_F(HoldTest, OnlyStartReleasesAHeldMachine) {
  constexpr int Row100 = 29; // grid row of $100
  StopWithAHold();
  const struct {
    const char *name;
    std::function<void()> press;
  } cases[] = {
      {"Ulož Z", [&] { f->spSaveZ->click(); }},
      {"Ulož XY", [&] { f->spSaveXY->click(); }},
      {"Hotovo (Ulož XYZ)", [&] { f->spSave->click(); }},
      {"settings preset", [&] { f->regSetDefault->click(); }},
      {"settings save",
       [&] {
         f->regList->item(Row100, 1)->setText("800");
         f->regSave->click();
       }},
      {"edited setting",
       [&] {
         f->mRegSendEdit->setChecked(true);
         f->regListGetEditText(Row100 + 1);
         f->regList->item(Row100, 1)->setText("801");
         f->regListEditingDone();
       }},
      {"four corners", [&] { f->sbProbe->click(); }},
      {"zero probe", [&] { f->fsProbe->click(); }},
      {"grid", [&] { f->spProbeMulti->click(); }},
  };
  const size_t lines = peer.lineCount();
  const std::string commands = Commands();
  for (const auto &c : cases) {
    c.press();
    EXPECT_EQ(Panel0(), HeldText) << c.name;
    EXPECT_EQ(peer.lineCount(), lines) << c.name << ": a line went out";
    EXPECT_EQ(Commands(), commands) << c.name << ": the hold was released";
    EXPECT_EQ(BusyTask, MachineTask::None) << c.name;
  }
  EXPECT_TRUE(Held());
  ResumeFinishes();
}

// Start pressed while the hold still slows the machine down (Hold:1, where
// the firmware ignores "~"): the gate asks the state until the hold is
// complete, sends "~" then, and never waits in silence.
TEST_F(HoldTest, StartRightAfterTheHoldWaitsUntilItIsComplete) {
  peer.setHoldDecelMs(700);
  During([&] { return PlannerFull(); }, [&] { f->gsStop->click(); }, [&] { f->gsStart->click(); });
  ASSERT_TRUE(WaitFor([&] { return peer.state() == "Hold:1"; }, 500));
  PanelLog log(f);
  ResumeFinishes();
  EXPECT_TRUE(log.Saw("pozastavená")) << "the wait is told on the status bar";
}

// The firmware's interface notes advise about five status queries a second
// at most: the gate that waits for the hold to be complete, the release and
// the wait for the last moves ask no faster.
TEST_F(HoldTest, StatusIsAskedAtMostFiveTimesASecond) {
  peer.setHoldDecelMs(1000);
  During([&] { return PlannerFull(); }, [&] { f->gsStop->click(); }, [&] { f->gsStart->click(); });
  ASSERT_TRUE(WaitFor([&] { return peer.state() == "Hold:1"; }, 500));
  ResumeFinishes();
  EXPECT_GE(peer.minQueryGapMs(), 200);
}

// With the machine held by the menu's "!", the line in flight cannot be
// answered: Stop ends the run at once (no continue press needed). The
// answer stays owed; the next gate refuses a zeroing (held) and Start
// releases the hold and waits for it.
TEST_F(HoldTest, StopEndsARunHeldByTheMenu) {
  f->mgsStopCmd->setChecked(false);
  Watchdog rescue(f->comOK, 5000);
  DuringEach({{[&] { return PlannerFull(); }, [&] { MenuItem("MenuItem27")->trigger(); }},
              {[&] { return Held(); }, [&] { f->gsStop->click(); }}},
             [&] { f->gsStart->click(); });
  EXPECT_FALSE(rescue.fired) << "Stop waited for an answer that cannot come";
  EXPECT_EQ(BusyTask, MachineTask::None);
  ASSERT_FALSE(AllDone());
  f->spSaveZ->click();
  EXPECT_EQ(Panel0(), HeldText);
  ResumeFinishes();
}

// A controller that does not restart keeps its hold while the port is
// closed (every job here closes it): after the open the gate learns the
// state from a status report, so a zeroing refuses and Start releases it.
// The held line's answer, owed from before the close, comes only after the
// release (slow moves here): the job's first line waits for it.
TEST_F(HoldTest, HoldOutlivesAClosedPort) {
  peer.setGreetOnOpen(false);
  f->mgsDisConn->setChecked(true);
  SimpleJob(5);
  peer.setMotionMs(120);
  StopWithAHold();
  ASSERT_FALSE(sIsConnected());
  const size_t lines = peer.lineCount();
  f->spSaveZ->click(); // opens the port
  EXPECT_EQ(Panel0(), HeldText);
  EXPECT_EQ(peer.lineCount(), lines);
  ResumeFinishes();
}

// An open safety door or an alarm refuses every run with its text, before
// anything is sent; a settings write is taken in Alarm, as the firmware
// takes it.
TEST_F(HoldTest, AnOpenDoorOrAnAlarmRefusesTheRun) {
  peer.setMotionMs(0);
  f->comConnectClick(nullptr);
  MenuItem("MenuItem28")->trigger(); // 0x84, the safety door
  ASSERT_TRUE(WaitFor([&] { return peer.state() == "Door:0"; }));
  Watchdog rescue(f->gsStop, 5000); // a job streaming into the held machine would wait for ever
  f->gsStart->click();
  EXPECT_EQ(Panel0(), "Fréza hlási otvorené bezpečnostné dvere: po ich zatvorení pokračujte príkazom ~ z ponuky "
                      "príkazov.");
  f->spSaveZ->click();
  EXPECT_NE(Panel0().find("bezpečnostné dvere"), std::string::npos) << Panel0();
  EXPECT_EQ(peer.lineCount(), 0u);
  MenuItem("MenuItem26")->trigger(); // ~
  ASSERT_TRUE(WaitFor([&] { return peer.state() == "Idle"; }));

  peer.pushAlarm(1);
  ASSERT_TRUE(WaitFor([&] { return f->comStatus->toPlainText().contains("ALARM:1"); }));
  f->gsStart->click();
  EXPECT_EQ(Panel0(), "Fréza je v stave Alarm: najprv ju odomknite ($X alebo $H z ponuky príkazov).");
  EXPECT_EQ(peer.lineCount(), 0u);
  f->regSetDefault->click();
  EXPECT_EQ(peer.lineCount(), 7u) << "settings are written in Alarm";
  MenuItem("MenuItem35")->trigger(); // $X
  ASSERT_TRUE(WaitFor([&] { return peer.state() == "Idle"; }));
  f->gsStart->click();
  EXPECT_TRUE(AllDone());
}

} // namespace
