// The test peer is as strict as the firmware (GRBL 1.1 as its serial
// protocol describes it): the words it refuses, a feed before motion, arcs
// that do not close, "$" commands that need Idle, real-time bytes anywhere
// in a line, a "~" while the hold still slows down, a hold that outlives the
// port. A peer more forgiving than the firmware would hide faults.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "machine/qserial.h"
#include "tests/support/grblpeer.h"

namespace {

using Lines = std::vector<std::string>;

class PeerTest : public testing::Test {
protected:
  void SetUp() override {
    sInit();
    ASSERT_TRUE(sConnect(peer_.device(), 115200));
  }
  void TearDown() override { sDisconnect(); }
  // Sends one line and returns the answer the peer gave it.
  static std::string Answer(const GrblPeer &peer, const std::string &line) {
    const size_t before = peer.answers().size();
    sSend(line + "\r");
    for (int i = 0; i < 2000 && peer.answers().size() <= before; i++)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto got = peer.answers();
    return got.size() > before ? got[before].second : "<none>";
  }
  std::string Answer(const std::string &line) { return Answer(peer_, line); }
  bool StateBecomes(const std::string &state, int ms = 2000) {
    for (int i = 0; i < ms; i++) {
      if (peer_.state() == state)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  GrblPeer peer_;
};

TEST_F(PeerTest, WordsTheFirmwareRefuses) {
  const struct {
    const char *name;
    Lines before; // sent first, each answered "ok"
    std::string line;
    std::string answer;
  } cases[] = {
      {"canned drilling cycle", {"F100"}, "G81 X1 Y1 Z-1 R1", "error:20"},
      {"canned cycle with dwell", {"F100"}, "G82 X1 Y1 Z-1 R1 P1", "error:20"},
      {"path blending", {}, "G64", "error:20"},
      {"tool change", {}, "M6 T1", "error:20"},
      {"an exponent is no number", {}, "G0 X1E2", "error:20"},
      {"a letter without a number", {}, "G0 X", "error:2"},
      {"feed move before any feed", {}, "G1 X1", "error:22"},
      {"a rapid needs no feed", {}, "G0 X1", "ok"},
      {"feed in the same line", {}, "G1 X1 F50", "ok"},
      {"feed set before", {"F100"}, "G01 X1", "ok"},
      {"modal feed move", {"F100", "G1 X1"}, "Y2", "ok"},
      {"arc without an offset", {"F100", "G0 X0 Y0"}, "G2 X10 Y0", "error:35"},
      {"arc without axis words", {"F100", "G0 X0 Y0"}, "G2 I5 J0", "error:26"},
      {"half circle", {"F100", "G0 X0 Y0"}, "G2 X10 Y0 I5 J0", "ok"},
      {"full circle", {"F100", "G0 X0 Y0"}, "G02 X0 Y0 I5 J0", "ok"},
      {"radius 0, end at the start", {"F100", "G0 X1 Y1"}, "G02 X1 Y1 I0 J0", "ok"},
      {"radius 0, end elsewhere", {"F100", "G0 X1 Y1"}, "G02 X1.01 Y1 I0 J0", "error:33"},
      {"arc end off its circle", {"F100", "G0 X0 Y0"}, "G3 X10 Y1 I5 J0", "error:33"},
      {"comments are not words", {}, "G21 (mm, G81!) ; M6", "ok"},
      {"jog", {}, "$J=G21G91X1F100", "ok"},
      {"jog with a motion word", {}, "$J=G91G0X1F100", "error:16"},
      {"jog with a spindle word", {}, "$J=G91X1F100M3", "error:16"},
      {"jog without a feed", {}, "$J=G91X1", "error:22"},
  };
  for (const auto &c : cases) {
    sDisconnect();
    GrblPeer fresh; // a firmware just started: no feed set yet
    ASSERT_TRUE(sConnect(fresh.device(), 115200));
    for (const std::string &l : c.before)
      ASSERT_EQ(Answer(fresh, l), "ok") << c.name << ": " << l;
    EXPECT_EQ(Answer(fresh, c.line), c.answer) << c.name;
  }
}

TEST_F(PeerTest, SettingsCommandsWantIdle) {
  peer_.setMotionMs(300);
  ASSERT_EQ(Answer("G1 X10 F100"), "ok");
  EXPECT_EQ(Answer("$$"), "error:8") << "during motion";
  sSend("!");
  ASSERT_TRUE(StateBecomes("Hold:0"));
  EXPECT_EQ(Answer("$$"), "error:8") << "during a hold";
  EXPECT_EQ(Answer("$100=80"), "error:8");
  EXPECT_EQ(Answer("$#"), "error:8");
  EXPECT_EQ(Answer("$G"), "ok") << "answered in any state";
  EXPECT_EQ(Answer("$J=G91X1F100"), "error:8") << "jogging only from Idle or Jog";
  sSend("~");
  ASSERT_TRUE(StateBecomes("Idle"));
  EXPECT_EQ(Answer("$100=80"), "ok");
  peer_.pushAlarm(1);
  ASSERT_TRUE(StateBecomes("Alarm"));
  EXPECT_EQ(Answer("$101=80"), "ok") << "settings are written in Alarm too";
  EXPECT_EQ(Answer("G0 X1"), "error:9");
}

// "(Pozor!)" holds the machine; "Ä" (C3 84) opens the safety door; the rest
// of the line arrives without those bytes.
TEST_F(PeerTest, RealTimeBytesActAnywhereInALine) {
  peer_.setMotionMs(300);
  peer_.setHoldDecelMs(0);
  ASSERT_EQ(Answer("G1 X10 F100"), "ok");
  ASSERT_EQ(Answer("G1 X20 (Pozor!)"), "ok");
  EXPECT_EQ(peer_.realtime(), "!");
  EXPECT_EQ(peer_.lines().back(), "G1 X20 (Pozor)");
  EXPECT_EQ(peer_.state(), "Hold:0");
  sSend("~");
  ASSERT_TRUE(StateBecomes("Idle"));
  ASSERT_EQ(Answer("G0 X1 (\xC3\x84)"), "ok");
  EXPECT_EQ(peer_.state(), "Door:0");
  EXPECT_EQ(peer_.lines().back(), "G0 X1 ()");
}

// A "~" while the hold still slows the machine down is lost: the machine
// then stays in Hold:0 until the next "~".
TEST_F(PeerTest, ResumeIsIgnoredUntilTheHoldIsComplete) {
  peer_.setMotionMs(500);
  peer_.setHoldDecelMs(300);
  ASSERT_EQ(Answer("G1 X10 F100"), "ok");
  sSend("!");
  ASSERT_TRUE(StateBecomes("Hold:1", 100));
  sSend("~");
  ASSERT_TRUE(StateBecomes("Hold:0"));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(peer_.state(), "Hold:0");
  sSend("~");
  EXPECT_TRUE(StateBecomes("Run"));
}

// A controller that does not restart keeps its hold while the port is
// closed; the first status report after the open tells it.
TEST_F(PeerTest, HoldOutlivesTheClosedPortOfAControllerThatDoesNotRestart) {
  peer_.watchOpens(); // the peer sees the port close and open
  peer_.setMotionMs(500);
  peer_.setHoldDecelMs(0);
  ASSERT_EQ(Answer("G1 X10 F100"), "ok");
  sSend("!");
  ASSERT_TRUE(StateBecomes("Hold:0"));
  const int opens = peer_.opens();
  sDisconnect();
  ASSERT_TRUE(peer_.waitForClose(1000));
  ASSERT_TRUE(sConnect(peer_.device(), 115200));
  for (int i = 0; i < 2000 && peer_.opens() == opens; i++)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(peer_.opens(), opens + 1);
  sSend("?");
  std::string report;
  for (int i = 0; i < 2000 && report.empty(); i++) {
    sQuery();
    report = sRead('\r');
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(report.rfind("<Hold:0|", 0), 0u) << report;
}

// "!" holds an idle machine too, at once (Hold:0), until "~". Asleep
// ("$SLP") the firmware reads no line until a soft reset, which drops what
// came meanwhile.
TEST_F(PeerTest, HoldWhileIdleAndSleep) {
  sSend("!");
  EXPECT_TRUE(StateBecomes("Hold:0", 100));
  sSend("~");
  EXPECT_TRUE(StateBecomes("Idle"));
  ASSERT_EQ(Answer("$SLP"), "ok");
  EXPECT_EQ(peer_.state(), "Sleep");
  EXPECT_EQ(Answer("G4 P0"), "<none>");
  sSend("\x18");
  EXPECT_TRUE(StateBecomes("Idle"));
  EXPECT_EQ(peer_.lost(), Lines{"G4 P0"});
  EXPECT_EQ(Answer("G4 P0"), "ok");
}

// A move queued into an empty planner starts a moment after its "ok"
// (setCycleStartMs): a report meanwhile still says Idle.
TEST_F(PeerTest, MoveStartsAMomentAfterItsAnswer) {
  peer_.setCycleStartMs(100);
  peer_.setMotionMs(300);
  ASSERT_EQ(Answer("G1 X10 F100"), "ok");
  EXPECT_EQ(peer_.state(), "Idle");
  EXPECT_TRUE(StateBecomes("Run", 500));
  EXPECT_TRUE(StateBecomes("Idle", 1000));
}

} // namespace
