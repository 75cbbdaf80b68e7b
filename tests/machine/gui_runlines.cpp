// The lines a run sends never carry a byte the firmware acts on at once
// ("?", "!", "~", 0x18, a byte above 0x7F, so a UTF-8 letter too): in a
// comment such bytes are dropped; outside one the run is refused before
// anything is sent, naming the line. Saved programs and typed console lines
// keep what the user wrote.
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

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
