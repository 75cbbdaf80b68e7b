/*
 * These tests drive the probing sequences without a port. ProbeStartGrid, ProbeStartFourCorner and
 * ProbeStartZero return the first G-code lines and set Step. Each Report passes one probe height
 * and contact flag to ProbeStepLogic with the fixture's Step, PX and PY, which that call may
 * update, then advances Step while it is below 10. Results carry lines, messages,
 * Finished/Failed/Ignored and corner heights. The height map (qv* calls, MemZ, X_MLd, Y_MLd) is
 * checked at the end. SetUp cancels any sequence and resets the map.
 */
#include <gtest/gtest.h>

#include "gcode/zk3vectors.h"
#include "machine/probing.h"

namespace {

using Lines = std::vector<std::string>;

// Drives the step logic as the receive pump does: the step below 10 moves on
// by one after every report.
class ProbeTest : public testing::Test {
protected:
  void SetUp() override {
    ProbeCancel();
    qvReset();
  }
  // W and H are in hundredths of a millimetre (60 mm gives 6000, the unit qvsGetZ takes). Clear =
  // 200 matches the "G00Z2.00" lift, and Pmm is the grid pitch.
  static TProbeSetup Board(double Wmm, double Hmm, double Pmm = 10) {
    TProbeSetup s;
    s.Wmm = Wmm;
    s.Hmm = Hmm;
    s.W = static_cast<int32_t>(Wmm * 100);
    s.H = static_cast<int32_t>(Hmm * 100);
    s.Pmm = Pmm;
    s.Clear = 200;
    s.Cmd = "G38.3Z-30F10";
    return s;
  }
  TProbeResult Report(double Z, bool Contact = true) {
    TProbeResult r = ProbeStepLogic(Step, PX, PY, Z, Contact);
    if (Step < 10)
      Step++;
    return r;
  }
  uint8_t Step = 0;
  int32_t PX = 0, PY = 0;
};

TEST_F(ProbeTest, FourCornersVisitTheCornersAndKeepRelativeHeights) {
  // Machine coordinates far below 0, as after homing: only the differences
  // matter, and no field limit clamps them.
  const double base = -35.0;
  // The sequence lifts, goes to X0Y0 and probes. The five reports then visit X60, X60Y40, X0Y40
  // and the origin again.
  TProbeResult r = ProbeStartFourCorner(Board(60, 40), Step);
  EXPECT_EQ(r.Lines, (Lines{"G00Z2.00", "G00X0Y0", "G38.3Z-30F10"}));
  EXPECT_TRUE(ProbeWaiting());
  EXPECT_EQ(Report(base + 0.00).Lines,
            (Lines{"G92 X0 Y0 Z0", "G00Z2.00", "G00X60.00", "G38.3Z-30F10"}));
  EXPECT_EQ(Report(base + 0.10).Lines, (Lines{"G00Z2.00", "G00Y40.00", "G38.3Z-30F10"}));
  EXPECT_EQ(Report(base + 0.25).Lines, (Lines{"G00Z2.00", "G00X0", "G38.3Z-30F10"}));
  EXPECT_EQ(Report(base - 0.05).Lines, (Lines{"G00Z2.00", "G00Y0", "G38.3Z-30F10"}));
  r = Report(base + 0.02);
  EXPECT_TRUE(r.Finished);
  EXPECT_FALSE(ProbeWaiting());
  EXPECT_EQ(r.Lines, (Lines{"G92 X0 Y0 Z0"}));
  ASSERT_TRUE(r.SetCorners);
  // Heights are in hundredths relative to the last origin reading, base + 0.02. X60 gives 0.10 -
  // 0.02 = 8, X0Y40 gives -0.05 - 0.02 = -7, and X60Y40 gives 0.25 - 0.02 = 23.
  EXPECT_EQ((std::vector<int32_t>{r.ZBegin, r.Zx, r.Zy, r.ZEnd}),
            (std::vector<int32_t>{0, 8, -7, 23}));
  EXPECT_TRUE(r.SwitchOn);
  EXPECT_EQ(r.Messages, (Lines{"Odchylka osy Z uložená a povolená."}));
  ASSERT_TRUE(qvIsVaild());
  EXPECT_EQ(qvsGetZ(6000, 0), 8);
  EXPECT_EQ(qvsGetZ(0, 4000), -7);
  EXPECT_EQ(qvsGetZ(6000, 4000), 23);
}

TEST_F(ProbeTest, ZeroProbeSetsTheZeroOnce) {
  // A zero probe is one probe line, and Step jumps to 5, so a single report finishes it.
  EXPECT_EQ(ProbeStartZero(Board(60, 40), Step).Lines, (Lines{"G38.3Z-30F10"}));
  EXPECT_EQ(Step, 5);
  TProbeResult r = Report(-12.5);
  EXPECT_TRUE(r.Finished);
  EXPECT_EQ(r.Lines, (Lines{"G92 X0 Y0 Z0"}));
  EXPECT_EQ(r.Messages, (Lines{"Nastavený nulový bod X, Y, Z."}));
}

TEST_F(ProbeTest, GridOfTheWorkedExampleTakesSevenReports) {
  // At a 10 mm pitch, 25 x 12 gives columns 0, 10 and 20 and rows 0 and 10. That is six points in
  // a serpentine order plus a return to the origin, hence seven reports.
  TProbeResult r = ProbeStartGrid(Board(25, 12), Step, PX, PY);
  EXPECT_EQ(r.Lines, (Lines{"G00Z2.00", "G00X0Y0", "G38.3Z-30F10"}));
  const double z[7] = {-30.00, -30.10, -30.20, -30.25, -30.15, -30.05, -30.02};
  const char *moves[6] = {"G00X10.00Y0",     "G00X20.00Y0",     "G00X20.00Y10.00",
                          "G00X10.00Y10.00", "G00X0Y10.00",     "G00X0Y0"};
  for (int i = 0; i < 6; i++) {
    r = Report(z[i]);
    Lines want = {"G00Z2.00", moves[i], "G38.3Z-30F10"};
    if (i == 0)
      want.insert(want.begin(), "G92 Z0");
    EXPECT_EQ(r.Lines, want) << "report " << i;
    EXPECT_FALSE(r.Finished);
    EXPECT_FALSE(qvIsVaild()) << "no map before the grid is complete";
  }
  r = Report(z[6]);
  EXPECT_TRUE(r.Finished);
  EXPECT_EQ(r.Lines, (Lines{"G92 X0 Y0 Z0"}));
  EXPECT_EQ(r.Messages,
            (Lines{"Odchylka osy Z uložená a povolená.", "Nastavený nulový bod X, Y, Z."}));
  ASSERT_TRUE(qvIsVaild());
  EXPECT_EQ(X_MLd, 2);
  EXPECT_EQ(Y_MLd, 1);
  // Heights relative to the last origin reading.
  EXPECT_EQ(MemZ[0][0], 0);
  // MemZ is indexed [column][row]. Point (20,10) read -30.25, and -30.25 - (-30.02) = -0.23 gives
  // -23. Point (0,10) gives -30.05 + 30.02 = -3.
  EXPECT_EQ(MemZ[2][1], -23);
  EXPECT_EQ(MemZ[0][1], -3);
  EXPECT_TRUE(r.SetCorners);
  EXPECT_EQ(r.ZBegin, 0);
  // Zx is the map's value at the board's right edge, 2500, which lies beyond the last column at
  // 2000.
  EXPECT_EQ(r.Zx, qvsGetZ(2500, 0));
  EXPECT_EQ(PX, 0);
  EXPECT_EQ(PY, 0);
}

TEST_F(ProbeTest, GridOf60By40Takes36Reports) {
  ProbeStartGrid(Board(60, 40), Step, PX, PY);
  int reports = 0;
  TProbeResult r;
  do {
    // The cap of 100 reports keeps the loop finite if the sequence never finishes. 60 x 40 at 10
    // mm gives 7 x 5 points plus the return, 36 reports.
    r = Report(-1.0 - reports * 0.01);
    reports++;
  } while (!r.Finished && reports < 100);
  EXPECT_EQ(reports, 36);
  EXPECT_TRUE(qvIsVaild());
  EXPECT_EQ(X_MLd, 6);
  EXPECT_EQ(Y_MLd, 4);
}

TEST_F(ProbeTest, SingleRowGridEndsWithoutCorrection) {
  // 8 mm high gives only row 0: three points and the return make four reports. With one row no map
  // is stored and correction is not switched on.
  ProbeStartGrid(Board(25, 8), Step, PX, PY);
  TProbeResult r;
  for (int i = 0; i < 4; i++)
    r = Report(-1.0);
  EXPECT_TRUE(r.Finished);
  EXPECT_FALSE(r.SwitchOn);
  EXPECT_FALSE(qvIsVaild());
  EXPECT_EQ(r.Lines, (Lines{"G92 X0 Y0 Z0"}));
  EXPECT_EQ(r.Messages, (Lines{"Nastavený nulový bod X, Y, Z."}));
}

// Reports while nothing waits (a "$#" answer, a late reply) are not steps of
// any sequence: nothing is sent and the finished map stays as it is.
TEST_F(ProbeTest, StrayReportsAreIgnored) {
  // Before any start the report belongs to no sequence.
  TProbeResult r = Report(-3.0);
  EXPECT_TRUE(r.Ignored);
  EXPECT_TRUE(r.Lines.empty());

  ProbeStartGrid(Board(25, 12), Step, PX, PY);
  for (int i = 0; i < 7; i++)
    r = Report(-30.0 - i * 0.01);
  ASSERT_TRUE(r.Finished);
  const int32_t before = MemZ[1][1];
  for (int i = 0; i < 8; i++) {
    r = Report(-10.0);
    EXPECT_TRUE(r.Ignored);
    EXPECT_TRUE(r.Lines.empty());
  }
  EXPECT_EQ(MemZ[1][1], before);
  EXPECT_TRUE(qvIsVaild());

  // After a four-corner run the next report is not taken as a zero probe.
  ProbeStartFourCorner(Board(60, 40), Step);
  // A four-corner run takes exactly five reports, so the sixth is a stray one.
  for (int i = 0; i < 5; i++)
    r = Report(-1.0);
  ASSERT_TRUE(r.Finished);
  r = Report(-1.0);
  EXPECT_TRUE(r.Ignored);
  EXPECT_TRUE(r.Lines.empty());
}

TEST_F(ProbeTest, ReportWithoutContactEndsTheSequenceAndKeepsTheMap) {
  // The preset map must survive the failed sequence unchanged.
  qvsSet(6000, 4000, 0, 5, 6, 7);
  ProbeStartGrid(Board(25, 12), Step, PX, PY);
  Report(-30.0);
  // Without contact the sequence ends as Failed at once and sends nothing further.
  TProbeResult r = Report(-30.0, false);
  EXPECT_TRUE(r.Finished);
  EXPECT_TRUE(r.Failed);
  EXPECT_TRUE(r.Lines.empty());
  EXPECT_FALSE(r.SwitchOn);
  EXPECT_FALSE(ProbeWaiting());
  EXPECT_TRUE(qvIsVaild());
  EXPECT_EQ(qvsGetZ(6000, 4000), 7);

  ProbeStartFourCorner(Board(60, 40), Step);
  r = Report(-30.0, false);
  EXPECT_TRUE(r.Failed);
  EXPECT_TRUE(r.Lines.empty()) << "no G92 after a failed first contact";
}

} // namespace
