// The link's account of the firmware's answers: every line end sent is owed
// one answer and numbered, replies settle them oldest first and tell how
// each line ended, a greeting cancels them, a reset is waited out; status
// reports give the machine state and the work position with the last work
// offset.
#include <gtest/gtest.h>

#include "machine/grblreplies.h"
#include "machine/linkledger.h"

namespace {

class Ledger : public testing::Test {
protected:
  void SetUp() override { LedgerReset(); }
  void TearDown() override { LedgerReset(); }
};

TEST_F(Ledger, EveryLineEndSentIsOwedOneAnswer) {
  const struct {
    const char *name;
    std::string sent;
    size_t owed;
  } cases[] = {
      {"one line", "G1X1\r", 1},
      {"CR LF: two line ends, two answers", "AT\r\n", 2},
      {"real-time bytes alone", std::string("?!~\x85\x84"), 0},
      {"a line sent in two writes", "G1", 0},
      {"an empty line", "\r", 1},
  };
  for (const auto &c : cases) {
    LedgerReset();
    LedgerSent(c.sent);
    EXPECT_EQ(Link.Owed.size(), c.owed) << c.name;
  }
  LedgerReset();
  LedgerSent("G1");
  LedgerSent("X5\r");
  ASSERT_EQ(Link.Owed.size(), 1u);
  EXPECT_EQ(Link.Owed.front(), "G1X5");
}

TEST_F(Ledger, RepliesSettleOldestFirstAndTheGreetingCancelsAll) {
  LedgerSent("$$\r$33=0\rG38.2Z-5F10\r");
  EXPECT_EQ(Link.Sent, 3u);
  EXPECT_TRUE(LedgerProbeOwed());
  LedgerReceived("[MSG:X]"); // a pushed message answers nothing
  LedgerReceived("ALARM:5 - Porucha sondy. Sonda prácu nekontaktovala.");
  EXPECT_EQ(Link.Owed.size(), 3u);
  EXPECT_EQ(Link.Alarms, 1u);
  EXPECT_EQ(Link.LastAlarm, "ALARM:5 - Porucha sondy. Sonda prácu nekontaktovala.");
  LedgerReceived("OK");
  EXPECT_TRUE(LedgerSettled(1));
  EXPECT_FALSE(LedgerSettled(2));
  LedgerReceived("ERROR:3 - GRBL $ nie je rozpoznaný alebo podporovaný.");
  EXPECT_TRUE(LedgerSettled(2));
  EXPECT_EQ(Link.LastAnswer, "ERROR:3 - GRBL $ nie je rozpoznaný alebo podporovaný.") << "line 2's answer";
  ASSERT_EQ(Link.Owed.size(), 1u);
  EXPECT_EQ(Link.Owed.front(), "G38.2Z-5F10");
  LedgerReceived("OK");
  LedgerReceived("OK"); // one answer too many settles nothing
  EXPECT_EQ(Link.Settled, 3u);
  EXPECT_FALSE(LedgerBusy());
  EXPECT_FALSE(LedgerProbeOwed());

  // A reset: the aborted line is still answered, the rest is cancelled by
  // the greeting, which is how those lines ended.
  LedgerSent("G1X1\rG1X2\r!~\x18");
  EXPECT_TRUE(Link.ResetPending);
  LedgerReceived("OK"); // the aborted line
  EXPECT_TRUE(LedgerBusy()) << "still resetting";
  const uint32_t greetings = Link.Greetings;
  LedgerReceived(comErrMessage("Grbl 1.1h ['$' for help]"));
  EXPECT_FALSE(LedgerBusy());
  EXPECT_TRUE(LedgerSettled(5));
  EXPECT_EQ(Link.LastAnswer, "GRBL1.1H['$'FORHELP]");
  EXPECT_EQ(Link.Greetings, greetings + 1);
  EXPECT_TRUE(Link.Heard);

  // The user writes an owed answer off: the line ended without one.
  LedgerSent("G4P0\r");
  LedgerForgetOwed();
  EXPECT_TRUE(LedgerSettled(6));
  EXPECT_EQ(Link.LastAnswer, "");
  EXPECT_FALSE(LedgerBusy());
}

TEST_F(Ledger, StatusReportsTellTheState) {
  EXPECT_FALSE(Link.Heard);
  const uint32_t reports = Link.Reports;
  LedgerStatus("Hold:0");
  EXPECT_TRUE(IsHoldState(Link.State));
  EXPECT_TRUE(Link.Heard);
  EXPECT_EQ(Link.Reports, reports + 1);
  LedgerStatus("Door:1");
  EXPECT_TRUE(IsDoorState(Link.State));
  EXPECT_FALSE(IsHoldState(Link.State));
}

// What was owed when the port closed stays owed after it opens again (a
// controller that does not restart still answers it), marked as from
// before: an idle machine owes nothing more from then, and a greeting
// cancels everything.
TEST_F(Ledger, AnswersOwedFromBeforeTheOpen) {
  LedgerSent("G1X1\r");
  LedgerStatus("Run");
  const uint32_t reports = Link.Reports;
  LedgerPortOpened();
  EXPECT_TRUE(LedgerBusy());
  EXPECT_EQ(Link.Stale, 1u);
  EXPECT_FALSE(Link.Heard);
  EXPECT_EQ(Link.State, "");
  EXPECT_EQ(Link.Reports, reports) << "counts go on, so that a wait that compares them still can";
  LedgerSent("G1X2\r");
  LedgerReceived("OK"); // the answer of the line from before
  EXPECT_EQ(Link.Stale, 0u);
  ASSERT_EQ(Link.Owed.size(), 1u);
  EXPECT_EQ(Link.Owed.front(), "G1X2");

  LedgerPortOpened();
  LedgerSent("G1X3\r");
  LedgerDropStale(); // reported idle: "G1X2" was answered while the port was closed
  ASSERT_EQ(Link.Owed.size(), 1u);
  EXPECT_EQ(Link.Owed.front(), "G1X3");
  EXPECT_TRUE(LedgerSettled(2));
  EXPECT_FALSE(LedgerSettled(3));

  LedgerPortOpened();
  LedgerReceived(comErrMessage("Grbl 1.1h ['$' for help]")); // a controller that restarted
  EXPECT_FALSE(LedgerBusy());
  EXPECT_EQ(Link.Stale, 0u);
}

// A greeting after the firmware had talked (a reply, a report or a greeting
// since the program started) is a restart: after a reopened port, a reset
// or on its own. The first greeting is none.
TEST_F(Ledger, GreetingAfterTheFirmwareTalkedIsARestart) {
  const std::string greeting = comErrMessage("Grbl 1.1h ['$' for help]");
  const uint32_t before = Link.Restarts; // a count, kept as the other counts are
  LedgerPortOpened();
  LedgerReceived(greeting);
  EXPECT_EQ(Link.Restarts - before, 0u) << "the first greeting";
  LedgerPortOpened();
  LedgerReceived(greeting);
  EXPECT_EQ(Link.Restarts - before, 1u) << "the controller restarted when its port opened";
  LedgerSent("\x18");
  LedgerReceived(greeting);
  EXPECT_EQ(Link.Restarts - before, 2u) << "a soft reset";
  LedgerReset(); // the program starts anew
  LedgerStatus("Idle");
  LedgerReceived(greeting);
  EXPECT_EQ(Link.Restarts - before, 3u) << "after a status report, on its own";
}

TEST_F(Ledger, StatusReportsGiveTheWorkPosition) {
  TMachineLine m = ClassifyLine("<Idle|MPos:10.000,20.000,-5.000|FS:0,0|WCO:10.000,19.500,-5.250>");
  ASSERT_TRUE(m.HasWco);
  EXPECT_TRUE(m.MachinePos);
  LedgerWorkOffset(m.Wco);
  LedgerWorkPosition(m);
  EXPECT_DOUBLE_EQ(m.X, 0);
  EXPECT_DOUBLE_EQ(m.Y, 0.5);
  EXPECT_EQ(m.ZText, "0.250");

  // The offset is kept for the reports that do not carry it.
  m = ClassifyLine("<Run|MPos:12.000,20.000,-6.000|Bf:15,128|FS:300,0>");
  EXPECT_FALSE(m.HasWco);
  LedgerWorkPosition(m);
  EXPECT_DOUBLE_EQ(m.X, 2);
  EXPECT_EQ(m.ZText, "-0.750");

  // A work position is shown as it comes; an offset that does not read is no offset.
  m = ClassifyLine("<Idle|WPos:1.000,2.000,3.000|FS:0,0|WCO:1,x,2>");
  EXPECT_FALSE(m.MachinePos);
  EXPECT_FALSE(m.HasWco);
  LedgerWorkPosition(m);
  EXPECT_DOUBLE_EQ(m.X, 1);
  EXPECT_EQ(m.ZText, "3.000");

  // Until an offset is known the machine position is all there is.
  LedgerReset();
  m = ClassifyLine("<Idle|MPos:4.000,5.000,6.000|FS:0,0>");
  LedgerWorkPosition(m);
  EXPECT_DOUBLE_EQ(m.X, 4);
  EXPECT_EQ(m.ZText, "6.000");
}

} // namespace
