// The link's account of the firmware's answers: every line end sent is owed
// one answer, replies settle them oldest first, a greeting cancels them,
// real-time bytes hold, release and reset; status reports give the work
// position with the last work offset.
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
  EXPECT_TRUE(LedgerProbeOwed());
  LedgerReceived("[MSG:X]"); // a pushed message answers nothing
  LedgerReceived("ALARM:5 - Porucha sondy. Sonda prácu nekontaktovala.");
  EXPECT_EQ(Link.Owed.size(), 3u);
  EXPECT_EQ(Link.Alarms, 1u);
  LedgerReceived("OK");
  LedgerReceived("ERROR:3 - GRBL $ nie je rozpoznaný alebo podporovaný.");
  ASSERT_EQ(Link.Owed.size(), 1u);
  EXPECT_EQ(Link.Owed.front(), "G38.2Z-5F10");
  LedgerReceived("OK");
  LedgerReceived("OK"); // one answer too many settles nothing
  EXPECT_FALSE(LedgerBusy());
  EXPECT_FALSE(LedgerProbeOwed());

  LedgerSent("G1X1\rG1X2\r!");
  EXPECT_TRUE(Link.HeldByUs);
  LedgerSent("~");
  EXPECT_FALSE(Link.HeldByUs);
  LedgerSent("!\x18");
  EXPECT_TRUE(Link.ResetPending);
  EXPECT_FALSE(Link.HeldByUs) << "a reset drops the hold";
  LedgerReceived("OK"); // the aborted line
  EXPECT_TRUE(LedgerBusy()) << "still resetting";
  const uint32_t greetings = Link.Greetings;
  LedgerReceived(comErrMessage("Grbl 1.1h ['$' for help]"));
  EXPECT_FALSE(LedgerBusy());
  EXPECT_EQ(Link.Greetings, greetings + 1);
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
