// The lines a run sends never carry a byte the firmware acts on at once
// ("?", "!", "~", 0x18, a byte above 0x7F, so a UTF-8 letter too): in a
// comment such bytes are dropped; outside one the run is refused before
// anything is sent, naming the line. Saved programs and typed console lines
// keep what the user wrote.
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "machine/machinerun.h"
#include "tests/machine/job_fixture.h"

namespace {

const std::string Unsafe = "Riadok obsahuje znak, ktorý fréza vykoná hneď ako príkaz (?, !, ~ alebo písmeno "
                           "s diakritikou), nič sa neodoslalo: ";

class RunLines : public MachineTest {
protected:
  void SetUp() override {
    MachineTest::SetUp();
    SimpleJob(3);
  }
};

// "(Pozor!)" would hold the machine, "(Ä)" open the safety door and "(Š)"
// toggle the coolant: the comments go out without those bytes and the job
// runs through.
TEST_F(RunLines, CommentsLoseTheBytesTheFirmwareActsOn) {
  f->mPrecode->setPlainText("G21 (Pozor!)\n(\xC3\x84)\nG90 (\xC5\xA0t\xC3\xB4l?)\nF300");
  peer.setMotionMs(2);
  Watchdog rescue(f->gsStop, 8000); // a held machine would never answer
  f->gsStart->click();
  EXPECT_FALSE(rescue.fired) << Panel0();
  EXPECT_TRUE(AllDone());
  EXPECT_EQ(Commands(), "");
  EXPECT_TRUE(WaitFor([&] { return peer.state() == "Idle"; })) << peer.state();
  const Lines got = Received();
  ASSERT_GE(got.size(), 4u);
  EXPECT_EQ(Lines(got.begin(), got.begin() + 4), (Lines{"G21 (Pozor)", "()", "G90 (tl)", "F300"}));
  EXPECT_EQ(Texts(f->gsCodeList).back(), "G00 Z5");

  // The probe command's comment too.
  f->eProbeCmd->setText("G38.3Z-30F10 (sonda!)");
  peer.clearRecords();
  f->fsProbe->click();
  EXPECT_EQ(Received(), (Lines{"G38.3Z-30F10 (sonda)", "G92 X0 Y0 Z0"}));
  EXPECT_EQ(Commands(), "");
}

// Outside a comment such a byte cannot be dropped without changing the
// line: every run refuses before it sends anything, and names the line.
TEST_F(RunLines, SuchAByteOutsideACommentRefusesTheRun) {
  constexpr int Row100 = 29;
  const struct {
    const char *name;
    std::function<void()> press;
    std::string line;
  } cases[] = {
      {"job header",
       [&] {
         f->mPrecode->setPlainText("G21\nM8 \xC5\xA0\nF300");
         f->gsStart->click();
       },
       "M8 \xC5\xA0"},
      {"partial start trailer",
       [&] {
         f->mPrecode->setPlainText("G21\nF300");
         f->mPostcode->setPlainText("G00 Z5 !");
         f->fsStartWay->click();
       },
       "G00 Z5 !"},
      {"face milling header",
       [&] {
         f->mPostcode->setPlainText("G00 Z5");
         f->mPrecode->setPlainText("G21 ~\nF300");
         f->fdStart->click();
       },
       "G21 ~"},
      {"probe command",
       [&] {
         f->eProbeCmd->setText("G38.3Z-30F10?");
         f->sbProbe->click();
       },
       "G38.3Z-30F10?"},
      {"settings value",
       [&] {
         f->regList->item(Row100, 1)->setText("80\xC3\x84");
         f->regSave->click();
       },
       "$100=80\xC3\x84"},
  };
  for (const auto &c : cases) {
    peer.clearRecords();
    c.press();
    EXPECT_EQ(Panel0(), Unsafe + c.line) << c.name;
    EXPECT_EQ(peer.received(), "") << c.name << ": something was sent";
    EXPECT_EQ(BusyTask, MachineTask::None) << c.name;
  }
}

// The firmware reads a ";" inside "(…)" as part of that comment: such a
// line goes out whole, and only a ";" outside parentheses ends it.
TEST_F(RunLines, SemicolonInsideACommentCutsNothing) {
  f->mPrecode->setPlainText("G21\nG0 Z5 (lift; safe) X0 ; the rest\nF300");
  f->gsStart->click();
  EXPECT_TRUE(AllDone());
  const auto answers = peer.answers();
  ASSERT_GE(answers.size(), 2u);
  EXPECT_EQ(answers[1], (std::pair<std::string, std::string>{"G0 Z5 (lift; safe) X0 ", "ok"}));
}

// A run takes its lines from the window when it starts and checks them
// then: what is typed into the memos or the probe command meanwhile changes
// nothing it sends (and cannot slip a byte the firmware acts on past the
// check).
TEST_F(RunLines, EditsDuringARunChangeNothingItSends) {
  f->fdX->setValue(2);
  f->fdY->setValue(2);
  const auto editAll = [&] {
    f->mPrecode->setPlainText("G21 ?");
    f->mPostcode->setPlainText("G00 Z9 !");
    f->eProbeCmd->setText("G38.3Z-9F10?");
  };
  const struct {
    const char *name;
    QAbstractButton *start;
    std::function<bool()> when;
    std::string last;
  } cases[] = {
      {"job", f->gsStart, [&] { return peer.lineCount() >= 4; }, "G00 Z5"},
      {"face milling", f->fdStart, [&] { return peer.lineCount() >= 4; }, "G00 Z5"},
      {"probing, during the greeting after the open", f->fsProbe,
       [&] { return Panel0().find("po pripojení") != std::string::npos; }, "G92 X0 Y0 Z0"},
  };
  for (const auto &c : cases) {
    SimpleJob(3);
    f->eProbeCmd->setText("G38.3Z-30F10");
    if (sIsConnected())
      f->comConnectClick(nullptr);
    ASSERT_TRUE(peer.waitForClose(1000));
    peer.clearRecords();
    During(c.when, editAll, [&] { c.start->click(); });
    const Lines got = Received();
    ASSERT_FALSE(got.empty()) << c.name << ": nothing was sent, " << Panel0();
    EXPECT_EQ(got.back(), c.last) << c.name;
    EXPECT_EQ(Commands(), "") << c.name;
    EXPECT_EQ(Panel0().find("Riadok obsahuje"), std::string::npos) << c.name << ": " << Panel0();
  }
}

// Should a line with such a byte reach the send all the same, it is not
// sent: the run stops and says truly how many of its lines went out.
TEST_F(RunLines, ALineThatEscapedTheCheckIsNeverSent) {
  f->comConnectClick(nullptr);
  RunBegin(MachineTask::Zeroing);
  ASSERT_TRUE(RunGate());
  EXPECT_EQ(SendRunLine(*f, "G4 P0", false), TLineWait::Ok);
  EXPECT_EQ(SendRunLine(*f, "G0 X1 ?", false), TLineWait::Stopped);
  RunEnd(false);
  EXPECT_EQ(RunStopText(""), "Riadok obsahuje znak, ktorý fréza vykoná hneď ako príkaz (?, !, ~ alebo písmeno s "
                             "diakritikou): odoslaných riadkov bolo 1, tento a ďalšie sa neodoslali: G0 X1 ?");
  PumpEvents(50);
  EXPECT_EQ(Received(), Lines{"G4 P0"});
  EXPECT_EQ(Commands(), "");
}

// What the user wrote stays: the saved program keeps the header as typed,
// and a typed console line goes out as typed.
TEST_F(RunLines, SavedProgramsAndTypedLinesKeepWhatWasWritten) {
  f->mPrecode->setPlainText("G21 (Pozor!)\nF300");
  f->creategCode();
  EXPECT_TRUE(f->gCode_Up->toPlainText().contains("G21 (Pozor!)"));
  f->comConnectClick(nullptr);
  ASSERT_TRUE(WaitFor([&] { return f->comStatus->toPlainText().contains("GRBL"); })) << "the greeting";
  f->comTerminal->setText(QString::fromUtf8("G0 X1 (\xC3\x84)"));
  QTest::keyClick(f->comTerminal, Qt::Key_Return);
  ASSERT_TRUE(peer.waitForLines(1, 2000));
  EXPECT_NE(peer.received().find("G0 X1 (\xC3\x84)\r"), std::string::npos);
  EXPECT_TRUE(WaitFor([&] { return peer.state() == "Door:0"; })) << "the firmware acted on the byte, as typed";
}

} // namespace
