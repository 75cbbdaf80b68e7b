// Generator state, setters, coordinate text and the Z policy of the motion
// primitives.
#include "tests/gcode/gcode_fixture.h"

namespace {

using GCodeState = GCodeTest;

// Distances are held in hundredths of a millimetre, so CutZ -220 prints as Z-2.20. The fresh tool
// is not at travel height, so the lift emits one rapid.
TEST_F(GCodeState, StartValuesAndLiftToTravelHeight) {
  EXPECT_EQ(CutZ, -220);
  EXPECT_EQ(CopperZ, -70);
  EXPECT_EQ(MoveZ, 500);
  EXPECT_EQ(iDrill, 100);
  EXPECT_EQ(G2, "G03");
  EXPECT_FALSE(FlopX);
  EXPECT_FALSE(FlopY);
  EXPECT_TRUE(BFlopX);
  EXPECT_FALSE(BFlopY);
  EXPECT_FALSE(ZOffsetEnable);
  EXPECT_TRUE(gCodeText.empty());
  EXPECT_EQ(Emitted(gcZToMove), Lines({"G00 Z5.00"}));
}

TEST_F(GCodeState, SettersConvertMillimetresAndEmitNothing) {
  gCodeText.push_back("kept");
  // Each level is stored relative to the zero level given first. Cut -1.2 with zero 1.0 gives
  // (-1.2 - 1.0) * 100 = -220, copper 0.3 gives -70 and travel 6.0 gives 500.
  SetgCodeZParameter(1.0, -1.2, 0.3, 6.0);
  EXPECT_EQ(CutZ, -220); // levels are relative to the zero level
  EXPECT_EQ(CopperZ, -70);
  EXPECT_EQ(MoveZ, 500);
  // Millimetres round to the nearest unit: 2.3 mm is 230, 0.29 mm is 29.
  SetgCodeZParameter(0.0, -2.3, -0.29, 4.35);
  EXPECT_EQ(CutZ, -230);
  EXPECT_EQ(CopperZ, -29);
  EXPECT_EQ(MoveZ, 435);
  SetgCodeDrill(0.29);
  EXPECT_EQ(iDrill, 29);
  SetgCodeBegin(2.3, -4.35, 1.0);
  EXPECT_EQ(BeginX, 230);
  EXPECT_EQ(BeginY, -435);
  EXPECT_EQ(BeginZ, 100);
  // 0.01 mm becomes a single unit, the smallest step the generator holds.
  SetgCodeFinish(-150.0, 150.0, 0.01);
  EXPECT_EQ(EndX, -15000);
  EXPECT_EQ(EndY, 15000);
  EXPECT_EQ(EndZ, 1);
  SetgCodeBackSideLayer(true, false, true);
  EXPECT_TRUE(BEnDrill);
  EXPECT_FALSE(BEnCut);
  EXPECT_TRUE(BEnContour);
  // None of the setters touched the output buffer, so the placeholder line is still the only one.
  EXPECT_EQ(gCodeText, Lines({"kept"}));
}

// Mirroring exactly one axis reverses the turning direction of arcs, so the arc word swaps from
// G03 to G02; mirroring both axes cancels out.
TEST_F(GCodeState, ArcWordFollowsMirroring) {
  struct Case {
    bool x, y;
    const char *g2;
  } cases[] = {
      {false, false, "G03"}, {true, true, "G03"}, {true, false, "G02"}, {false, true, "G02"}};
  for (const Case &c : cases) {
    SetgCodeFlopXY(c.x, c.y);
    EXPECT_EQ(G2, c.g2) << c.x << c.y;
  }
}

// A mirrored absolute coordinate becomes the board size minus it: with the starting width, 1000
// prints as 30.00, and once the width is 60 mm it prints as 50.00. Relative offsets are only
// negated.
TEST_F(GCodeState, MirroredCoordinateText) {
  EXPECT_EQ(xNumToStr(1000), "10.00");
  EXPECT_EQ(rxNumToStr(150), "1.50");
  SetgCodeFlopXY(true, false);
  EXPECT_EQ(xNumToStr(1000), "30.00");
  EXPECT_EQ(rxNumToStr(150), "-1.50");
  EXPECT_EQ(yNumToStr(1000), "10.00");
  EXPECT_EQ(ryNumToStr(150), "1.50");
  LoadSizeFromSpinEdit(60.0, 30.0); // the board size is read when formatting
  EXPECT_EQ(xNumToStr(1000), "50.00");
  SetgCodeFlopXY(false, true);
  EXPECT_EQ(yNumToStr(1000), "20.00");
  EXPECT_EQ(ryNumToStr(-5), "0.05");
  // 3000 mirrored in a 30 mm height lands exactly on zero, which prints as a bare 0 rather than
  // 0.00.
  EXPECT_EQ(yNumToStr(3000), "0");
}

// One vertical or positioning step from a given tool position.
struct ZCase {
  const char *name;
  int32_t fromX, fromY, fromZ;
  int32_t toX, toY, toZ; // target of gcMove; ignored by the vertical moves
  // The primitive under test; it reads the tool position and GoToX/Y/Z as the test body sets them.
  void (*move)();
  Lines lines;
  // Tool level expected after the call, checked apart from the text because some moves emit
  // nothing.
  int32_t endZ;
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const ZCase &c, std::ostream *os) { *os << c.name; }

class ZPolicy : public GCodeTest, public testing::WithParamInterface<ZCase> {};

TEST_P(ZPolicy, EmitsExactly) {
  const ZCase &c = GetParam();
  // The tool position and the target are set directly, so each primitive is judged from a known
  // state without the moves that would lead there.
  PlaceTool(c.fromX, c.fromY, c.fromZ);
  GoToX = c.toX;
  GoToY = c.toY;
  GoToZ = c.toZ;
  // The cases pin down the policy. Going up is rapid, and going down is rapid only to the surface
  // (Z0) and fed below it. A move to another XY point first lifts to travel height unless the tool
  // is already there. gcGoToXY emits a feed at the target level even to the current point.
  EXPECT_EQ(Emitted(c.move), c.lines);
  EXPECT_EQ(CurrentZ, c.endZ);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Moves, ZPolicy,
    testing::Values(
        ZCase{"LiftFromCut", 0, 0, -220, 0, 0, 0, gcZToMove, {"G00 Z5.00"}, 500},
        ZCase{"LiftAtTravelHeight", 0, 0, 500, 0, 0, 0, gcZToMove, {}, 500},
        ZCase{"DownFromAboveRapidsToSurface", 0, 0, 500, 0, 0, 0, gcZToCut,
              {"G00 Z0", "G01 Z-2.20"}, -220},
        ZCase{"DownFromCopperOnlyFeeds", 0, 0, -70, 0, 0, 0, gcZToCut, {"G01 Z-2.20"}, -220},
        ZCase{"DownFromSurfaceOnlyFeeds", 0, 0, 0, 0, 0, 0, gcZToCopper, {"G01 Z-0.70"}, -70},
        ZCase{"UpToCopperIsRapid", 0, 0, -220, 0, 0, 0, gcZToCopper, {"G00 Z-0.70"}, -70},
        ZCase{"AlreadyAtCut", 0, 0, -220, 0, 0, 0, gcZToCut, {}, -220},
        ZCase{"MoveToCurrentPointAndLevel", 100, 100, -220, 100, 100, -220, gcMove, {}, -220},
        ZCase{"MoveDeeperAtCurrentPoint", 100, 100, -70, 100, 100, -220, gcMove,
              {"G00 Z0", "G01 Z-2.20"}, -220},
        ZCase{"MoveUpAtCurrentPoint", 100, 100, -220, 100, 100, -70, gcMove, {"G00 Z-0.70"}, -70},
        ZCase{"MoveToEndPointAtSurface", 100, 100, -220, 0, 0, 0, gcMove,
              {"G00 Z5.00", "G00 X0 Y0", "G00 Z0"}, 0},
        ZCase{"MoveToSurfaceInPlace", 100, 100, -220, 100, 100, 0, gcMove, {"G00 Z0"}, 0},
        ZCase{"MoveDownAboveSurfaceIsRapid", 0, 0, 500, 100, 0, 300, gcMove,
              {"G00 X1.00 Y0", "G00 Z3.00"}, 300},
        ZCase{"MoveAndPlunge", 0, 0, 0, 1000, 1000, -220, gcMove,
              {"G00 Z5.00", "G00 X10.00 Y10.00", "G00 Z0", "G01 Z-2.20"}, -220},
        ZCase{"FeedToCurrentPointStillEmits", 100, 100, -70, 100, 100, -70, gcGoToXY,
              {"G01 X1.00 Y1.00"}, -70},
        ZCase{"FeedKeepsTheTargetLevel", 0, 0, -70, 250, -5, -70, gcGoToXY,
              {"G01 X2.50 Y-0.05"}, -70}),
    [](const testing::TestParamInfo<ZCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST_F(GCodeState, HeightCorrectionIsAddedToEveryZ) {
  // Once the tool reaches X 1000, each Z gets +10: 5.10 travel, 0.10 surface, -2.10 cut. The XY
  // rapid itself carries the corrected Z.
  SlopeInX();
  SetgCodeOffsetZ(true);
  GoToX = 1000;
  GoToY = 0;
  gcZIsCut();
  Lines lines = Emitted(gcMove);
  EXPECT_EQ(lines, Lines({"G00 Z5.00", "G00 X10.00 Y0 Z5.10", "G00 Z0.10", "G01 Z-2.10"}));
  // CurrentZ holds the corrected level, not the nominal cut level.
  EXPECT_EQ(CurrentZ, -210);
  GoToX = 2000;
  // At X 2000 the correction is 20, so the feed ends at -220 + 20 = -200.
  EXPECT_EQ(Emitted(gcGoToXY), Lines({"G01 X20.00 Y0 Z-2.00"}));
  EXPECT_EQ(Emitted(gcZToMove), Lines({"G00 Z5.20"}));
  // Coming from travel height, the copper level is reached by a rapid to the corrected surface and
  // a feed to -70 + 20 = -50.
  EXPECT_EQ(Emitted(gcZToCopper), Lines({"G00 Z0.20", "G01 Z-0.50"}));
  EXPECT_EQ(gcGetGoToZPos(), -200); // GoToZ is still the cut level
}

TEST_F(GCodeState, HeightLookupsIgnoreMirroring) {
  SlopeInX();
  SetgCodeOffsetZ(true);
  SetgCodeFlopXY(true, false);
  PlaceTool(1000, 0, 510);
  GoToX = 1000;
  GoToY = 0;
  gcZIsCopper();
  // The tool already sits at the target at travel level plus its correction (500 + 10), so no XY
  // move is emitted, only the descent to copper.
  EXPECT_EQ(Emitted(gcMove), Lines({"G00 Z0.10", "G01 Z-0.60"}));
  GoToX = 3000;
  // The X word is mirrored to 10.00, but Z is -70 + 30 = -40, the correction at the unmirrored X
  // 3000.
  EXPECT_EQ(Emitted(gcGoToXY), Lines({"G01 X10.00 Y0 Z-0.40"}));
}

TEST_F(GCodeState, MirroredMoveWithZeroCorrectionCarriesTravelHeight) {
  // The correction is zero everywhere. Having correction switched on is what makes the XY rapid
  // carry a Z word, even an unchanged one.
  qvsSet(4000, 4000, 0, 0, 0, 0);
  SetgCodeOffsetZ(true);
  SetgCodeFlopXY(false, true);
  GoToX = 1000;
  GoToY = 1000;
  gcZIsMove();
  EXPECT_EQ(Emitted(gcMove), Lines({"G00 Z5.00", "G00 X10.00 Y30.00 Z5.00"}));
}

TEST_F(GCodeState, CorrectionOffLeavesTheMapUnread) {
  SlopeInX();
  GoToX = 2000;
  GoToY = 0;
  gcZIsCut();
  // With correction off, the target level is the nominal cut level and gcOffsetZ reports 0 though
  // the map slopes. Switching it on yields the 20 units at X 2000.
  EXPECT_EQ(gcGetGoToZPos(), -220);
  EXPECT_EQ(gcOffsetZ(2000, 0), 0);
  SetgCodeOffsetZ(true);
  EXPECT_EQ(gcOffsetZ(2000, 0), 20);
}

// A grid being probed (or ended with a single row) holds raw probe heights:
// the generator keeps its Z words but adds no correction from it.
TEST_F(GCodeState, UnusableMapCorrectsNothing) {
  SetgCodeOffsetZ(true);
  qvsBegin(4000, 4000, 1000, 1000, 350);
  qvsPutZ(1, 0, 400);
  ASSERT_FALSE(qvIsVaild());
  EXPECT_EQ(gcOffsetZ(500, 0), 0);
  GoToX = 500;
  GoToY = 0;
  gcZIsCopper();
  PlaceTool(500, 0, -70);
  // The feed still carries a Z word because correction is on, but its value is the plain copper
  // level.
  EXPECT_EQ(Emitted(gcGoToXY), Lines({"G01 X5.00 Y0 Z-0.70"}));
}

TEST_F(GCodeState, ToCurrentTakesTheTargetWithOrWithoutCorrection) {
  SlopeInX();
  GoToX = 3000;
  GoToY = 7;
  GoToZ = -70;
  // gcToCurrent copies the target into the current position. The true argument asks for the
  // correction, which only counts while correction is on: -70 + 30 = -40 at X 3000.
  gcToCurrent(true); // correction off: none added
  EXPECT_EQ(CurrentZ, -70);
  SetgCodeOffsetZ(true);
  gcToCurrent(true);
  EXPECT_EQ(CurrentX, 3000);
  EXPECT_EQ(CurrentY, 7);
  EXPECT_EQ(CurrentZ, -40);
  // false takes the nominal level; an integer argument is added as given: -70 + 5 = -65.
  gcToCurrent(false);
  EXPECT_EQ(CurrentZ, -70);
  gcToCurrent(int32_t{5});
  EXPECT_EQ(CurrentZ, -65);
}

TEST_F(GCodeState, LayerLevels) {
  struct Case {
    uint8_t layer;
    int32_t z;
  } cases[] = {{tCopper, -70}, {tBackCp, -70},   {tCut, -220}, {tContour, -220},
               {tMarker, 500}, {tBContour, 500}, {0, 500}};
  for (const Case &c : cases) {
    // GoToZ is spoiled first, so a layer could not pass by keeping an earlier value. Unknown
    // layers, 0 included, fall back to travel height.
    GoToZ = 12345;
    gcLayerToZ(c.layer);
    EXPECT_EQ(GoToZ, c.z) << int(c.layer);
  }
}

TEST_F(GCodeState, DestroyReleasesTheText) {
  gCodeText.assign(1000, "G00 Z0");
  // Destroy frees the buffer's storage, not only its contents.
  MyGCodeDestroy();
  EXPECT_TRUE(gCodeText.empty());
  EXPECT_EQ(gCodeText.capacity(), 0u);
}

} // namespace
