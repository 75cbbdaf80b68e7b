// Atom translation, holding tabs and the whole-board programs of both sides.
#include <algorithm>

#include "tests/gcode/gcode_fixture.h"

namespace {

using Programs = GCodeTest;

// Appends an atom to the board list, leaving its last two fields 0 and empty.
void Add(uint8_t Typ, uint8_t Layer, int32_t X, int32_t Y, int32_t ToX, int32_t ToY, int32_t R) {
  aAppend(Typ, Layer, X, Y, ToX, ToY, R, 0, "");
}

// True when some emitted line equals line exactly.
bool Contains(const Lines &lines, const std::string &line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The hole comes first: lift, rapid to its centre, rapid to the surface and feed to cut depth. Its
// size 100 equals iDrill, so it is only plunged. The track starts at the same point, so the tool
// merely rapids up to copper. The outline comes last, with a 2 mm tab at copper depth at the start
// of its 40 mm edge. The program then returns to the end point.
const Lines HoleTrackAndContourProgram = {
    "; --- Begin of generate gCode ---",
    "G00 Z5.00",
    "G00 X10.00 Y10.00",
    "G00 Z0",
    "G01 Z-2.20",
    "G00 Z-0.70",
    "G01 X30.00 Y10.00",
    "G00 Z5.00",
    "G00 X0 Y0",
    "G00 Z0",
    "G01 Z-2.20",
    "G00 Z-0.70",
    "G01 X2.00 Y0",
    "G01 Z-2.20",
    "G01 X40.00 Y0",
    "G00 Z5.00",
    "G00 X0 Y0",
    "G00 Z0",
    "; --- End of generate gCode ---",
};

TEST_F(Programs, HoleTrackAndContour) {
  Add(tHole, tCut, 1000, 1000, 0, 0, 100);
  Add(tWay, tCopper, 1000, 1000, 3000, 1000, 0);
  Add(tWay, tContour, 0, 0, 4000, 0, 0);
  EXPECT_EQ(Emitted(DrawToGcode), HoleTrackAndContourProgram);
  // The outline is cut last wherever it stands in the list.
  aAllDelete();
  // Reordering the list leaves the program unchanged: the outline is still last, and hole and
  // track keep their order.
  Add(tWay, tContour, 0, 0, 4000, 0, 0);
  Add(tHole, tCut, 1000, 1000, 0, 0, 100);
  Add(tWay, tCopper, 1000, 1000, 3000, 1000, 0);
  EXPECT_EQ(Emitted(DrawToGcode), HoleTrackAndContourProgram);
}

// The same board on a blank lying 0.10 mm high everywhere: every Z is
// raised and every XY move carries its Z.
TEST_F(Programs, HoleTrackAndContourOnARaisedBlank) {
  qvsSet(1, 1, 10, 10, 10, 10);
  SetgCodeOffsetZ(true);
  Add(tHole, tCut, 1000, 1000, 0, 0, 100);
  Add(tWay, tCopper, 1000, 1000, 3000, 1000, 0);
  Add(tWay, tContour, 0, 0, 4000, 0, 0);
  // clang-format off
  EXPECT_EQ(Emitted(DrawToGcode),
            Lines({"; --- Begin of generate gCode ---",
                   "G00 Z5.10", "G00 X10.00 Y10.00 Z5.10", "G00 Z0.10", "G01 Z-2.10",
                   "G00 Z-0.60", "G01 X30.00 Y10.00 Z-0.60",
                   "G00 Z5.10", "G00 X0 Y0 Z5.10", "G00 Z0.10", "G01 Z-2.10",
                   "G00 Z-0.60", "G01 X2.00 Y0 Z-0.60", "G01 Z-2.10", "G01 X40.00 Y0 Z-2.10",
                   "G00 Z5.10", "G00 X0 Y0 Z5.10", "G00 Z0.10",
                   "; --- End of generate gCode ---"}));
  // clang-format on
}

// The path starts on the bottom edge at minimum X plus the radius 100 and walks the edges
// anticlockwise. Each corner is turned with a G03 whose I/J point from the arc start to the
// corner's centre.
const Lines RoundedRectangle = {
    "G00 X11.00 Y10.00",
    "G00 Z0",
    "G01 Z-0.70",
    "G01 X19.00 Y10.00",
    "G03 X20.00 Y11.00 Z-0.70 I0 J1.00",
    "G01 X20.00 Y14.00",
    "G03 X19.00 Y15.00 Z-0.70 I-1.00 J0",
    "G01 X11.00 Y15.00",
    "G03 X10.00 Y14.00 Z-0.70 I0 J-1.00",
    "G01 X10.00 Y11.00",
    "G03 X11.00 Y10.00 Z-0.70 I1.00 J0",
};

// The corners may be given as either diagonal in either order, and each gives the same path.
TEST_F(Programs, RoundedRectangleInAnyCornerOrder) {
  struct Corners {
    int32_t x, y, toX, toY;
  } orders[] = {{1000, 1000, 2000, 1500}, {2000, 1500, 1000, 1000}, {2000, 1000, 1000, 1500}};
  for (const Corners &c : orders) {
    PlaceTool(0, 0, MoveZ);
    EXPECT_EQ(Emitted([&] { AddTogCode(tRectangle, tCopper, c.x, c.y, c.toX, c.toY, 100); }),
              RoundedRectangle)
        << c.x << "," << c.y;
    // The tool ends back at the start point, still at copper depth, with no lift.
    EXPECT_EQ(CurrentX, 1100);
    EXPECT_EQ(CurrentY, 1000);
    EXPECT_EQ(CurrentZ, -70); // left at working depth
  }
}

TEST_F(Programs, RectangleCornersFollowCorrectionAndMirroring) {
  SlopeInX();
  SetgCodeOffsetZ(true);
  SetgCodeFlopXY(true, false);
  // The tool is placed at the start (1100,1000), already at corrected copper depth -70 + 11, so
  // only the four edges and four arcs are emitted.
  PlaceTool(1100, 1000, -59);
  Lines lines = Emitted([] { AddTogCode(tRectangle, tCopper, 1000, 1000, 2000, 1500, 100); });
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "G01 X21.00 Y10.00 Z-0.51");
  EXPECT_EQ(lines[1], "G02 X20.00 Y11.00 Z-0.50 I0 J1.00");
  EXPECT_EQ(lines[3], "G02 X21.00 Y15.00 Z-0.51 I1.00 J0");
  EXPECT_EQ(lines[7], "G02 X29.00 Y10.00 Z-0.59 I-1.00 J0");
  EXPECT_EQ(CurrentZ, -59);
}

TEST_F(Programs, RectangleWithoutRadiusKeepsItsCorners) {
  PlaceTool(1000, 1000, -70);
  // Radius 0 starts at the corner itself, where the tool already is, and each corner keeps a
  // zero-length G03 with I0 J0.
  Lines lines = Emitted([] { AddTogCode(tRectangle, tCopper, 1000, 1000, 2000, 1500, 0); });
  EXPECT_EQ(lines, Lines({"G01 X20.00 Y10.00", "G03 X20.00 Y10.00 Z-0.70 I0 J0",
                          "G01 X20.00 Y15.00", "G03 X20.00 Y15.00 Z-0.70 I0 J0",
                          "G01 X10.00 Y15.00", "G03 X10.00 Y15.00 Z-0.70 I0 J0",
                          "G01 X10.00 Y10.00", "G03 X10.00 Y10.00 Z-0.70 I0 J0"}));
}

// Holes from the travel height at the origin, 1.0 mm tool.
struct HoleCase {
  const char *name;
  // Hole size. The bore offset from the centre is (r - iDrill) / 2 in integer arithmetic.
  int32_t r;
  Lines after; // lines after the travel and the plunge at the centre
};

void PrintTo(const HoleCase &c, std::ostream *os) { *os << c.name; }

class Holes : public GCodeTest, public testing::WithParamInterface<HoleCase> {};

// Every hole begins the same way: a rapid to its centre at travel height, a rapid to the surface
// and a feed to cut depth.
TEST_P(Holes, PlungeOrBore) {
  PlaceTool(0, 0, MoveZ);
  Lines expected = {"G00 X10.00 Y10.00", "G00 Z0", "G01 Z-2.20"};
  expected.insert(expected.end(), GetParam().after.begin(), GetParam().after.end());
  EXPECT_EQ(Emitted([] { AddTogCode(tHole, tCut, 1000, 1000, 0, 0, GetParam().r); }), expected);
}

// With iDrill 100, r up to 100 is only plunged. 200 gives an offset of (200 - 100) / 2 = 50, so
// the tool feeds out to X9.50 and cuts a full G02 with I0.50. 201 truncates to the same 50, and
// 101 truncates to 0, which still emits a zero-size circle.
INSTANTIATE_TEST_SUITE_P(
    Tool1mm, Holes,
    testing::Values(HoleCase{"SmallerThanTool", 60, {}}, HoleCase{"EqualToTool", 100, {}},
                    HoleCase{"BoredRadius0", 101, {"G01 X10.00 Y10.00", "G02 X10.00 Y10.00 I0 J0"}},
                    HoleCase{"Bored", 200, {"G01 X9.50 Y10.00", "G02 X9.50 Y10.00 I0.50 J0"}},
                    HoleCase{
                        "BoredTruncated", 201, {"G01 X9.50 Y10.00", "G02 X9.50 Y10.00 I0.50 J0"}}),
    [](const testing::TestParamInfo<HoleCase> &info) { return std::string(info.param.name); });

TEST_F(Programs, CirclesAndMirroredHoles) {
  // A circle is cut at r / 2 from its centre, 150 here. The tool starts on that circle, so only
  // the G02 is emitted.
  PlaceTool(850, 1000, -220);
  EXPECT_EQ(Emitted([] { AddTogCode(tCircle, tCut, 1000, 1000, 0, 0, 300); }),
            Lines({"G02 X8.50 Y10.00 I1.50 J0"}));
  // Radius 0 and 1 both truncate to an offset of 0: a zero-size G02 at the centre.
  for (int32_t r : {0, 1}) {
    PlaceTool(1000, 1000, -220);
    EXPECT_EQ(Emitted([&] { AddTogCode(tCircle, tCut, 1000, 1000, 0, 0, r); }),
              Lines({"G02 X10.00 Y10.00 I0 J0"}));
  }
  // Full circles stay G02 whatever the mirroring; the offset is mirrored.
  SetgCodeFlopXY(true, false);
  PlaceTool(0, 0, -220);
  EXPECT_EQ(Emitted([] { AddTogCode(tHole, tCut, 1000, 1000, 0, 0, 200); }),
            Lines({"G00 Z5.00", "G00 X30.00 Y10.00", "G00 Z0", "G01 Z-2.20", "G01 X30.50 Y10.00",
                   "G02 X30.50 Y10.00 I-0.50 J0"}));
}

// A segment started with the tool already at its start at cut depth.
struct SegmentCase {
  const char *name;
  // Also sets the working depth through gcLayerToZ.
  uint8_t layer;
  int32_t x, y, toX, toY;
  Lines lines;
};

void PrintTo(const SegmentCase &c, std::ostream *os) { *os << c.name; }

class Tabs : public GCodeTest, public testing::WithParamInterface<SegmentCase> {};

TEST_P(Tabs, OnlyLongStraightContourEdges) {
  const SegmentCase &c = GetParam();
  gcLayerToZ(c.layer);
  // The tool is put at the segment start at the layer's own depth, so the lines show only the cut
  // itself and any tab.
  PlaceTool(c.x, c.y, GoToZ);
  // Only a contour edge that is parallel to an axis and longer than 500 units gets a tab. The tool
  // rises to copper depth, feeds 200 units from the start in the edge's direction, drops back to
  // cut depth and finishes the edge. Diagonal edges, other layers and a length of exactly 500 get
  // none.
  EXPECT_EQ(Emitted([&] { AddTogCode(tWay, c.layer, c.x, c.y, c.toX, c.toY, 0); }), c.lines);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Segments, Tabs,
    testing::Values(
        SegmentCase{"Exactly500", tContour, 0, 0, 500, 0, {"G01 X5.00 Y0"}},
        SegmentCase{"Length501", tContour, 0, 0, 501, 0,
                    {"G00 Z-0.70", "G01 X2.00 Y0", "G01 Z-2.20", "G01 X5.01 Y0"}},
        SegmentCase{"Leftward", tContour, 1000, 0, 0, 0,
                    {"G00 Z-0.70", "G01 X8.00 Y0", "G01 Z-2.20", "G01 X0 Y0"}},
        SegmentCase{"Vertical", tContour, 0, 0, 0, 501,
                    {"G00 Z-0.70", "G01 X0 Y2.00", "G01 Z-2.20", "G01 X0 Y5.01"}},
        SegmentCase{"Downward", tContour, 0, 1000, 0, 0,
                    {"G00 Z-0.70", "G01 X0 Y8.00", "G01 Z-2.20", "G01 X0 Y0"}},
        SegmentCase{"VerticalExactly500", tContour, 0, 0, 0, -500, {"G01 X0 Y-5.00"}},
        SegmentCase{"Diagonal", tContour, 0, 0, 3000, 10, {"G01 X30.00 Y0.10"}},
        SegmentCase{"TrackNeverGetsTab", tCopper, 0, 0, 3000, 0, {"G01 X30.00 Y0"}},
        SegmentCase{"CutLayerNeverGetsTab", tCut, 0, 0, 3000, 0, {"G01 X30.00 Y0"}}),
    [](const testing::TestParamInfo<SegmentCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST_F(Programs, ContourRectangleTabsOnBottomAndTopEdges) {
  PlaceTool(100, 0, CutZ);
  // Starting on the bottom edge at X 100, a rectangle contour gets tabs on its horizontal edges
  // only. Each of those edges is 601 units between the corner arcs, so the tabs end at X 3.00
  // going right and at X 5.01 going left. The 800-unit vertical edges get none.
  EXPECT_EQ(Emitted([] { AddTogCode(tRectangle, tContour, 0, 0, 801, 1000, 100); }),
            Lines({"G00 Z-0.70", "G01 X3.00 Y0", "G01 Z-2.20", "G01 X7.01 Y0",
                   "G03 X8.01 Y1.00 Z-2.20 I0 J1.00", "G01 X8.01 Y9.00",
                   "G03 X7.01 Y10.00 Z-2.20 I-1.00 J0", "G00 Z-0.70", "G01 X5.01 Y10.00",
                   "G01 Z-2.20", "G01 X1.00 Y10.00", "G03 X0 Y9.00 Z-2.20 I0 J-1.00",
                   "G01 X0 Y1.00", "G03 X1.00 Y0 Z-2.20 I1.00 J0"}));
  // Width less twice the radius of exactly 500: no tab.
  PlaceTool(100, 0, CutZ);
  // 700 - 2 * 100 leaves a 500-unit straight edge, which is not longer than 500, so only four
  // edges and four arcs remain.
  Lines lines = Emitted([] { AddTogCode(tRectangle, tContour, 0, 0, 700, 5000, 100); });
  EXPECT_FALSE(Contains(lines, "G00 Z-0.70"));
  EXPECT_EQ(lines.size(), 8u);
}

// Kinds that are not machined, layers the bottom side leaves out and unknown layers emit nothing
// and leave the tool level unchanged.
TEST_F(Programs, KindsAndLayersThatProduceNothing) {
  struct Case {
    uint8_t typ, layer;
  } cases[] = {{tText, tCopper},  {tComponent, tCut}, {tPosHan, tCopper}, {tBegin, tCut},
               {tHole, tMarker},  {tWay, tMarker},    {tWay, tBContour},  {tHole, 0},
               {tRectangle, 254}, {tCircle, 200}};
  for (const Case &c : cases) {
    PlaceTool(0, 0, 0);
    EXPECT_TRUE(Emitted([&] { AddTogCode(c.typ, c.layer, 500, 500, 900, 500, 300); }).empty())
        << int(c.typ) << "/" << int(c.layer);
    EXPECT_EQ(CurrentZ, 0);
  }
}

// One atom per layer, each marked by its own X so that its lines can be
// found in a program.
void OneTrackPerLayer() {
  // Each track's X is its layer value times ten, so whether that X appears tells which layers a
  // program took.
  const uint8_t layers[] = {tCopper, tBackCp, tCut, tMarker, tContour, tBContour};
  for (uint8_t layer : layers)
    Add(tWay, layer, layer * 10, 100, layer * 10, 200, 0);
  // The hole gets an X of its own, 3000, apart from the track markers.
  Add(tHole, tCut, 3000, 3000, 0, 0, 100);
}

bool HasX(const Lines &lines, int32_t X) {
  // Blanks on both sides make the match a whole X word rather than part of a longer number.
  const std::string x = " X" + iNumToStr(X) + " ";
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string &l) { return l.find(x) != std::string::npos; });
}

TEST_F(Programs, BottomSideLeavesTopLayersOut) {
  // The bottom program holds the copper, cut and contour tracks and the hole; the top-copper,
  // back-contour and marker tracks are absent.
  OneTrackPerLayer();
  Lines lines = Emitted(DrawToGcode);
  EXPECT_TRUE(HasX(lines, 1000));
  EXPECT_TRUE(HasX(lines, 1100));
  EXPECT_TRUE(HasX(lines, 1300));
  EXPECT_TRUE(HasX(lines, 3000));
  EXPECT_FALSE(HasX(lines, 1010));
  EXPECT_FALSE(HasX(lines, 1200));
  EXPECT_FALSE(HasX(lines, 1400));
}

TEST_F(Programs, TopSideSelection) {
  // Top-side mirroring is switched off so that the marker X values print unchanged.
  SetgCodeBackSideFlopXY(false, false);
  OneTrackPerLayer();
  struct Case {
    bool drill, cut, contour;
    bool cutTrack, hole, contourTrack;
  } cases[] = {{false, false, false, false, false, false},
               {false, true, false, true, true, false},
               {false, false, true, false, false, true},
               {true, false, false, false, true, false},
               {true, true, true, true, true, true}};
  // Top copper and back contour are always taken. The three flags of SetgCodeBackSideLayer
  // separately add the cut-layer track, the contour track and the hole, and the hole comes with
  // either drilling or cutting.
  for (const Case &c : cases) {
    SetgCodeBackSideLayer(c.drill, c.cut, c.contour);
    Lines lines = Emitted(DrawBackSideToGcode);
    SCOPED_TRACE(testing::Message() << c.drill << c.cut << c.contour);
    EXPECT_TRUE(HasX(lines, 1010));
    EXPECT_TRUE(HasX(lines, 1400));
    EXPECT_FALSE(HasX(lines, 1000));
    EXPECT_FALSE(HasX(lines, 1200));
    EXPECT_EQ(HasX(lines, 1100), c.cutTrack);
    EXPECT_EQ(HasX(lines, 3000), c.hole);
    EXPECT_EQ(HasX(lines, 1300), c.contourTrack);
  }
}

TEST_F(Programs, TopSideIsMirroredInListOrderAndRestoresTheMainSide) {
  SetgCodeFlopXY(false, true); // main side mirrored in Y
  Add(tWay, tBContour, 0, 0, 0, 1000, 0);
  Add(tWay, tBackCp, 1000, 1000, 3000, 1000, 0);
  // The atoms come in list order, so the back contour is first. It is cut at X40.00 because the
  // top side mirrors X and not Y, and the main side's Y mirroring is not applied. It gets a tab on
  // its 10 mm edge, and the top-copper track follows.
  Lines lines = Emitted(DrawBackSideToGcode);
  EXPECT_EQ(lines,
            Lines({"; --- Begin of generate gCode ---", "G00 Z0", "G01 Z-2.20", "G00 Z-0.70",
                   "G01 X40.00 Y2.00", "G01 Z-2.20", "G01 X40.00 Y10.00", "G00 Z5.00",
                   "G00 X30.00 Y10.00", "G00 Z0", "G01 Z-0.70", "G01 X10.00 Y10.00", "G00 Z5.00",
                   "G00 X40.00 Y0", "G00 Z0", "; --- End of generate gCode ---"}));
  // Afterwards the main side's mirroring and its arc word are back.
  EXPECT_FALSE(FlopX);
  EXPECT_TRUE(FlopY);
  EXPECT_EQ(G2, "G02");
  // A top-copper rectangle gets its corners with the top side's arc word.
  aAllDelete();
  Add(tRectangle, tBackCp, 1000, 1000, 2000, 1500, 100);
  // The top side mirrors one axis, so its rectangle corners are G02 as well.
  EXPECT_TRUE(Contains(Emitted(DrawBackSideToGcode), "G02 X20.00 Y11.00 Z-0.70 I0 J1.00"));
  EXPECT_EQ(G2, "G02");
  EXPECT_TRUE(FlopY);
}

TEST_F(Programs, EmptyBoard) {
  // With begin and end both at their defaults, an empty board yields only the two comment lines.
  EXPECT_EQ(Emitted(DrawToGcode),
            Lines({"; --- Begin of generate gCode ---", "; --- End of generate gCode ---"}));
  EXPECT_EQ(Emitted(DrawBackSideToGcode),
            Lines({"; --- Begin of generate gCode ---", "; --- End of generate gCode ---"}));
  // The tool is taken to be at the begin point; the end move starts there.
  SetgCodeBegin(1.0, 2.0, 3.0);
  SetgCodeFinish(-1.0, 0.0, -0.5);
  // The end move lifts from the begin level of 3.00 mm and rapids to the end XY. Since -0.50 is
  // below the surface, it then rapids to Z0 and feeds down.
  EXPECT_EQ(Emitted(DrawToGcode),
            Lines({"; --- Begin of generate gCode ---", "G00 Z5.00", "G00 X-1.00 Y0", "G00 Z0",
                   "G01 Z-0.50", "; --- End of generate gCode ---"}));
}

// A varied board: generated atom by atom between the begin and end steps, it
// gives the whole-board program without its two comment lines.
void VariedBoard() {
  Add(tWay, tContour, 0, 0, 4000, 0, 0);
  Add(tHole, tCut, 1000, 1000, 0, 0, 300);
  Add(tWay, tCopper, 1000, 1000, 1000, 3000, 0);
  Add(tRectangle, tBackCp, 500, 500, 1500, 900, 50);
  Add(tCircle, tCut, 2000, 2000, 0, 0, 400);
  Add(tText, tMarker, 10, 10, 0, 0, 0);
  Add(tWay, tBContour, 4000, 0, 4000, 4000, 0);
  // This contour rectangle comes after other atoms, so it checks that contour atoms of both kinds
  // are held back to the bottom side's last pass.
  Add(tRectangle, tContour, 0, 0, 4000, 4000, 100);
}

TEST_F(Programs, AtomByAtomJobMatchesWholeBoard) {
  VariedBoard();
  SetgCodeBegin(5.0, 5.0, 10.0);
  SetgCodeFinish(0.0, 30.0, 20.0);
  SetgCodeFlopXY(true, true);
  SetgCodeBackSideLayer(false, true, true);
  for (bool back : {false, true}) {
    SCOPED_TRACE(back ? "top side" : "bottom side");
    Lines whole = Emitted(back ? DrawBackSideToGcode : DrawToGcode);
    // Drop the Begin and End comment lines, which only the whole-board functions write.
    whole = Lines(whole.begin() + 1, whole.end() - 1);
    gCodeText.clear();
    back ? gCode_GoToBackBegin() : gCode_GoToBegin();
    // The bottom side takes two passes, non-contour atoms and then contour atoms, to match the
    // whole program's order; the top side takes the list once.
    for (int pass = 0; pass < (back ? 1 : 2); pass++) {
      for (pAtom p = aBase; p; p = p->Next) {
        if (back)
          AddBackLayerTogCode(p);
        else if ((p->Layer == tContour) == (pass == 1))
          AddTogCode(p);
      }
    }
    back ? gCode_GotoBackEnd() : gCode_GotoEnd();
    EXPECT_EQ(gCodeText, whole);
    // Both paths leave the main side's mirroring in place.
    EXPECT_TRUE(FlopX);
    EXPECT_TRUE(FlopY);
  }
}

TEST_F(Programs, BackBeginWithoutEndKeepsTopMirroring) {
  SetgCodeFlopXY(false, false);
  // Beginning the top side installs its mirroring (X only by default) and arc word. They stay
  // until the back end step restores the main side.
  gCode_GoToBackBegin();
  EXPECT_TRUE(FlopX);
  EXPECT_EQ(G2, "G02");
  gCode_GotoBackEnd();
  EXPECT_FALSE(FlopX);
  EXPECT_EQ(G2, "G03");
}

} // namespace
