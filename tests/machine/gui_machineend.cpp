// How machine work ends and what the machine tells on its own: a job or
// face milling ends when the machine has run the moves it took (the
// firmware answers a move when it is queued, not done); a restart is told
// until the next run; a sleeping machine refuses every run.
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <chrono>
#include <thread>

#include "machine/console.h"
#include "machine/linkledger.h"
#include "tests/machine/job_fixture.h"

namespace {

class RunEndTest : public MachineTest {
protected:
  void SetUp() override {
    MachineTest::SetUp();
    SimpleJob(2);
  }
  // The machine stands: nothing queued, nothing held.
  bool MachineStands() const { return peer.plannerBlocks() == 0 && peer.state() == "Idle"; }
  int RestartNotes() const { return static_cast<int>(f->comStatus->toPlainText().count(QString::fromUtf8(RestartNote))); }
  bool Greeted() { return WaitFor([&] { return f->comStatus->toPlainText().contains("GRBL"); }); }
};

// The job, a partial start and face milling each end only once the machine
// stands, saying meanwhile that it finishes its moves; the partial start
// then closes the port.
TEST_F(RunEndTest, WorkEndsWhenTheMachineHasRunItsMoves) {
  f->fdX->setValue(2);
  f->fdY->setValue(2);
  const struct {
    const char *name;
    QAbstractButton *start;
    const char *shown;
  } cases[] = {
      {"job", f->gsStart, ""},
      {"face milling", f->fdStart, ""},
      {"partial start", f->fsStartWay, "Hotovo.."}, // last: it closes the port
  };
  peer.setMotionMs(80);
  for (const auto &c : cases) {
    PanelLog log(f);
    c.start->click();
    EXPECT_TRUE(MachineStands()) << c.name << ": " << peer.plannerBlocks() << " moves still queued";
    EXPECT_TRUE(log.Saw("dokončuje načítané pohyby")) << c.name;
    EXPECT_EQ(Panel0(), c.shown) << c.name;
    EXPECT_EQ(sIsConnected(), c.start != f->fsStartWay) << c.name;
  }
}

// Right after its "ok" a move queued into an empty planner has not started
// yet, and a report may still say Idle: such a report does not end the job.
TEST_F(RunEndTest, IdleRightAfterTheLastAnswerIsNotTheEnd) {
  peer.setCycleStartMs(60);
  peer.setResponder([this](const std::string &l) -> std::optional<Lines> {
    if (l == "F300") // the run's status query is long past when the last line is answered
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (l == "G00 Z5")
      peer.setMotionMs(400); // the last move is a slow one
    return std::nullopt;
  });
  f->gsStart->click();
  EXPECT_TRUE(AllDone());
  EXPECT_TRUE(MachineStands()) << peer.state() << ", " << peer.plannerBlocks() << " moves still queued";
}

// Stop, an alarm and a lost port end the wait for the last moves as they
// end every wait: Stop with its feed hold, the others with their reason.
TEST_F(RunEndTest, StopAnAlarmOrALostPortEndTheWaitForTheLastMoves) {
  f->mgsStopCmd->setChecked(true);
  peer.setMotionMs(200);
  const auto finishing = [&] { return Panel0().find("dokončuje") != std::string::npos; };
  During(finishing, [&] { f->gsStop->click(); }, [&] { f->gsStart->click(); });
  EXPECT_TRUE(WaitFor([&] { return Commands() == "!"; })) << Commands();
  ASSERT_TRUE(WaitFor([&] { return peer.state() == "Hold:0"; })) << peer.state();
  EXPECT_GT(peer.plannerBlocks(), 0u);
  MenuItem("comPupupMenu")->trigger(); // the reset drops the held moves
  ASSERT_TRUE(WaitFor([] { return !LedgerBusy(); })) << "the greeting after the reset";
  MenuItem("MenuItem35")->trigger(); // $X: the reset during motion locked it
  ASSERT_TRUE(WaitFor([&] { return peer.state() == "Idle"; }));

  During(finishing, [&] { peer.pushAlarm(1); }, [&] { f->gsStart->click(); });
  EXPECT_NE(Panel0().find("Fréza zastavená: ALARM:1"), std::string::npos) << Panel0();
  MenuItem("MenuItem35")->trigger();
  ASSERT_TRUE(WaitFor([&] { return peer.state() == "Idle" && peer.plannerBlocks() == 0; }));

  During(finishing, [&] { peer.unplug(); }, [&] { f->gsStart->click(); });
  EXPECT_EQ(Panel0(), "Fréza zastavená: Port nie je pripojený.");
  EXPECT_EQ(BusyTask, MachineTask::None);
}

// In check mode the firmware moves nothing and reports Check: the job ends
// at the first report.
TEST_F(RunEndTest, CheckModeEndsAtTheFirstReport) {
  f->comConnectClick(nullptr);
  ASSERT_TRUE(Greeted());
  MenuItem("MenuItem33")->trigger(); // $C
  ASSERT_TRUE(WaitFor([&] { return peer.state() == "Check"; }));
  f->gsStart->click();
  EXPECT_TRUE(AllDone());
  EXPECT_EQ(Panel0(), "");
}

// A controller that greets after it had talked has restarted or was reset:
// its position and zero point start anew. The console and the status bar
// say so, also at the end of the run it happened in, until the next run or
// zeroing. The first greeting after the program starts is no restart.
TEST_F(RunEndTest, RestartIsToldUntilTheNextRunOrZeroing) {
  f->comConnectClick(nullptr);
  ASSERT_TRUE(Greeted());
  PumpEvents(50);
  EXPECT_EQ(RestartNotes(), 0) << "the first greeting";
  const struct {
    const char *name;
    std::function<void()> act;
  } cases[] = {
      {"reset from the menu", [&] { MenuItem("comPupupMenu")->trigger(); }},
      {"restart by itself", [&] { peer.pushGreeting(); }},
  };
  int notes = 0;
  for (const auto &c : cases) {
    c.act();
    ASSERT_TRUE(WaitFor([&] { return RestartNotes() == notes + 1; })) << c.name;
    notes++;
    EXPECT_EQ(Panel0(), RestartNote) << c.name;
    PumpEvents(300);
    EXPECT_EQ(Panel0(), RestartNote) << c.name << ": the note stays";
    f->spSaveZ->click();
    EXPECT_EQ(peer.answers().back(), (std::pair<std::string, std::string>{"G92 Z0", "ok"})) << c.name;
    EXPECT_EQ(Panel0(), "") << c.name << ": the zeroing ends the note";
  }

  // Partial starts close the port at their end: the next one opens it and
  // the controller restarts; the run tells it with its end.
  f->fsStartWay->click();
  EXPECT_EQ(Panel0(), "Hotovo..");
  ASSERT_TRUE(peer.waitForClose(1000));
  f->fsStartWay->click();
  EXPECT_EQ(RestartNotes(), notes + 1);
  EXPECT_EQ(Panel0(), std::string("Hotovo.. ") + RestartNote);
}

// Asleep ("$SLP") the firmware takes no line until a reset: every run
// refuses before it sends anything and says how to wake the machine.
TEST_F(RunEndTest, SleepingMachineRefusesEveryRun) {
  const std::string asleep = "Fréza spí (režim spánku $SLP) a neprijme žiadny riadok: zobuďte ju resetom "
                             "(Ctrl + C z ponuky príkazov), ktorý zruší aj nulový bod.";
  f->comConnectClick(nullptr);
  ASSERT_TRUE(Greeted());
  MenuItem("MenuItem41")->trigger(); // $SLP
  ASSERT_TRUE(WaitFor([&] { return peer.state() == "Sleep"; }));
  const size_t lines = peer.lineCount();
  const struct {
    const char *name;
    QAbstractButton *button;
  } cases[] = {
      {"job", f->gsStart},
      {"face milling", f->fdStart},
      {"zeroing", f->spSaveXY},
      {"settings preset", f->regSetDefault},
      {"zero probe", f->fsProbe},
      {"partial start", f->fsStartDrill}, // last: it closes the port
  };
  for (const auto &c : cases) {
    c.button->click();
    EXPECT_NE(Panel0().find(asleep), std::string::npos) << c.name << ": " << Panel0();
    EXPECT_EQ(peer.lineCount(), lines) << c.name << ": a line was sent";
    EXPECT_EQ(BusyTask, MachineTask::None) << c.name;
  }
  f->comConnectClick(nullptr);
  MenuItem("comPupupMenu")->trigger(); // the reset wakes it
  ASSERT_TRUE(WaitFor([&] { return peer.state() == "Idle"; }));
  f->gsStart->click();
  EXPECT_TRUE(AllDone());
}

} // namespace
