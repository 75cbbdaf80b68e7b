// Polygon building, union and cutter offset of the Gerber import, and the
// atoms of simple mode.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "import/clipper_adapter.h"
#include "tests/import/import_fixture.h"

namespace {

// Fixture for the Gerber import's geometry; each test starts from the board set up by ImportBoard
// and adds only its own shapes.
class Geometry : public ImportBoard {
protected:
  void SetUp() override {
    ImportBoard::SetUp();
    // Atoms drawn here carry tCopper and gClpC, which PathsBecomeChainsOfLineAtoms checks on every
    // atom.
    dxfSetParameter(tCopper, gClpC, 0, 32, 0, false);
  }
};

// Shoelace area: a positive result means counter-clockwise with Y up. For example,
// {0,0},{1,0},{1,1},{0,1} sums to 2 and gives 1.
double SignedArea(const TPath64 &p) {
  double a = 0;
  // j starts on the last vertex, so the closing edge back to p[0] is counted. On an empty path the
  // loop never runs, because i < 0 is false.
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
    a += static_cast<double>(p[j].X) * p[i].Y - static_cast<double>(p[i].X) * p[j].Y;
  return a / 2;
}

// The expected root is the floor, except that inputs below one yield 1 rather than 0.
TEST(IntegerSquareRoot, LargestRootAndOneBelowOne) {
  const std::pair<int64_t, int64_t> cases[] = {
      {-5, 1}, {0, 1}, {1, 1}, {2, 1}, {24, 4}, {25, 5}, {26, 5}, {250000, 500},
      {int64_t{1} << 62, int64_t{1} << 31}, {std::numeric_limits<int64_t>::max(), 3037000499}};
  for (auto [num, root] : cases)
    EXPECT_EQ(dxfIntSqrt(num), root) << num;
}

// A segment becomes a rectangle offset by half the width, using integer division, so width 25
// gives ±12.
TEST_F(Geometry, SegmentRectanglesTurnTheSameWay) {
  dxfAddLine(0, 0, 1000, 0, 25);
  dxfAddLine(0, 0, 300, 400, 20);
  dxfAddLine(50, 50, 50, 50, 20); // no length: four equal points
  ASSERT_EQ(dxfSubject.size(), 3u);
  EXPECT_EQ(dxfSubject[0], (TPath64{{0, -12}, {1000, -12}, {1000, 12}, {0, 12}}));
  // The segment has length 500 and half width 10, so its normal (-400,300)/500*10 is (-8,6). The
  // corners are start-normal, end-normal, end+normal and start+normal, in counter-clockwise order.
  EXPECT_EQ(dxfSubject[1], (TPath64{{8, -6}, {308, 394}, {292, 406}, {-8, 6}}));
  EXPECT_EQ(dxfSubject[2], (TPath64{{50, 50}, {50, 50}, {50, 50}, {50, 50}}));
  EXPECT_GT(SignedArea(dxfSubject[0]), 0);
  EXPECT_GT(SignedArea(dxfSubject[1]), 0);
}

TEST_F(Geometry, RectanglesCirclesAndCaps) {
  dxfAddRectangle(100, 200, 41, 20);
  ASSERT_EQ(dxfSubject.size(), 1u);
  // A width of 41 gives a half width of 20, so X spans 80..120; a height of 20 gives 10, so Y
  // spans 190..210.
  EXPECT_EQ(dxfSubject[0], (TPath64{{120, 190}, {120, 210}, {80, 210}, {80, 190}}));
  EXPECT_GT(SignedArea(dxfSubject[0]), 0);
  dxfAddCircle(1000, 2000, 50, 16);
  const TPath64 &c = dxfSubject[1];
  ASSERT_EQ(c.size(), 16u);
  EXPECT_EQ(c[0], (TPoint64{1050, 2000}));
  // With 16 vertices, index 4 lies 90 degrees on from the start.
  EXPECT_EQ(c[4], (TPoint64{1000, 2050})); // a quarter turn on: counter-clockwise
  EXPECT_GT(SignedArea(c), 0);
  for (const TPoint64 &p : c)
    EXPECT_LE(std::hypot(p.X - 1000.0, p.Y - 2000.0), 50.5);
  dxfAddBeginLine(0, 0, 21); // cap of radius 10 with the run's vertex count
  EXPECT_EQ(dxfSubject[2].size(), 32u);
  EXPECT_EQ(dxfSubject[2][0], (TPoint64{10, 0}));
  dxfAddNextLine(0, 0, 100, 0, 20); // segment, then the cap at its end
  // The subject now holds the rectangle, the circle, the begin cap, the segment and the end cap,
  // five paths in all.
  ASSERT_EQ(dxfSubject.size(), 5u);
  // The end cap starts one radius (10) past the segment's end at x 100.
  EXPECT_EQ(dxfSubject[4][0], (TPoint64{110, 0}));
}

TEST_F(Geometry, SizesOfZeroOrLessMakeNothing) {
  dxfAddLine(0, 0, 100, 0, 0);
  dxfAddLine(0, 0, 100, 0, -40);
  dxfAddRectangle(0, 0, -10, 10);
  dxfAddRectangle(0, 0, 10, 0);
  dxfAddCircle(0, 0, 0, 32);
  dxfAddCircle(0, 0, -5, 32);
  dxfAddBeginLine(0, 0, 1); // radius 1 div 2 = 0
  EXPECT_TRUE(dxfSubject.empty());
  dxfDrwLine(0, 0, 10, 10, 0);
  dxfDrwCircle(0, 0, 0, 32);
  dxfDrwRectangle(0, 0, 10, -1);
  // An empty board list shows that none of the simple-mode draws added an atom.
  EXPECT_EQ(aBase, nullptr);
}

TEST_F(Geometry, ExtremeCoordinatesDoNotOverflow) {
  const int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  dxfAddLine(lo, lo, hi, hi, hi);
  dxfAddRectangle(hi, lo, hi, hi);
  dxfAddCircle(hi, hi, hi, 8);
  ASSERT_EQ(dxfSubject.size(), 3u);
  dxfDrill = 40;
  dxfDrawUnion(); // the library takes or refuses them; atoms saturate
  for (pAtom a : Atoms()) {
    EXPECT_GE(int64_t{a->X}, lo);
    EXPECT_LE(int64_t{a->ToY}, hi);
  }
}

TEST_F(Geometry, PathsBecomeChainsOfLineAtoms) {
  dxfDrill = 10;
  // The closed path makes three atoms, including the closing edge (100,50)->(0,0). The one-point
  // and empty paths make none, and the open path makes one.
  dxfDrawPath64(TPath64{{0, 0}, {100, 0}, {100, 50}}, true);
  dxfDrawPath64(TPath64{{7, 7}}, true);
  dxfDrawPath64(TPath64{}, true);
  dxfDrawPath64(TPath64{{0, 0}, {5, 5}}, false);
  const auto atoms = Atoms();
  ASSERT_EQ(atoms.size(), 4u);
  const int32_t expect[4][4] = {{0, 0, 100, 0}, {100, 0, 100, 50}, {100, 50, 0, 0}, {0, 0, 5, 5}};
  for (size_t i = 0; i < 4; i++) {
    const pAtom a = atoms[i];
    EXPECT_EQ((std::vector<int32_t>{a->X, a->Y, a->ToX, a->ToY}),
              std::vector<int32_t>(expect[i], expect[i] + 4));
    EXPECT_EQ(a->Typ, tWay);
    EXPECT_EQ(a->Layer, tCopper);
    EXPECT_EQ(a->Group, gClpC);
    EXPECT_EQ(a->R, 10);
    EXPECT_TRUE(a->Name.empty());
  }
}

TEST_F(Geometry, OverlappingPadsAndTrackUniteIntoOneOutline) {
  dxfAddCircle(0, 0, 100, 32);
  dxfAddCircle(1000, 0, 100, 32);
  dxfAddNextLine(0, 0, 1000, 0, 40);
  dxfAddRectangle(3000, 3000, 100, 100); // apart: its own outline
  dxfDrawUnion();
  const auto chains = ClosedChains();
  ASSERT_EQ(chains.size(), 2u);
  // The two circles joined by the 40-wide track become one outline; the distant rectangle becomes
  // the second.
  for (pAtom a : Atoms())
    EXPECT_EQ(a->R, 0); // no cutter: the plain union
}

TEST_F(Geometry, CutterGrowsOutlinesOutAndHolesIn) {
  // A square ring of four 100-wide segments: outer edge 0..1000, hole
  // 100..900.
  const int32_t pts[5][2] = {{50, 50}, {950, 50}, {950, 950}, {50, 950}, {50, 50}};
  for (int i = 0; i < 4; i++)
    dxfAddLine(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], 100);
  for (int i = 0; i < 4; i++)
    dxfAddRectangle(pts[i][0], pts[i][1], 100, 100); // square corners
  // The outer edge grows outward to -7..1007, while the hole's 100..900 shrinks to 107..893.
  dxfDrill = 15; // grows by 15 div 2 = 7
  dxfDrawUnion();
  const auto chains = ClosedChains();
  ASSERT_EQ(chains.size(), 2u);
  int32_t minX[2], maxX[2];
  for (size_t c = 0; c < 2; c++) {
    minX[c] = std::numeric_limits<int32_t>::max();
    maxX[c] = std::numeric_limits<int32_t>::min();
    for (pAtom a : chains[c]) {
      minX[c] = std::min({minX[c], a->X, a->ToX});
      maxX[c] = std::max({maxX[c], a->X, a->ToX});
      EXPECT_EQ(a->R, 15);
    }
  }
  // The outline reaching further right is the outer one; the other chain is the hole.
  const size_t outer = maxX[0] > maxX[1] ? 0 : 1, hole = 1 - outer;
  EXPECT_EQ(minX[outer], -7);
  EXPECT_EQ(maxX[outer], 1007);
  EXPECT_EQ(minX[hole], 107);
  EXPECT_EQ(maxX[hole], 893);
}

TEST_F(Geometry, EmptyUnionAppendsNothing) {
  EXPECT_TRUE(dxfDrawUnion());
  // A zero-length line gives four equal points with no area, so the union is empty even with a
  // cutter set.
  dxfAddLine(0, 0, 0, 0, 30);
  dxfDrill = 10;
  EXPECT_TRUE(dxfDrawUnion()); // nothing to unite is no failure
  EXPECT_EQ(aBase, nullptr);
}

// Polygons the library refuses (a coordinate beyond its range): the run
// fails and appends nothing, not the part the library took.
TEST_F(Geometry, RefusedPolygonsAppendNothing) {
  dxfAddCircle(0, 0, 100, 32);
  const ClipperLib::cInt far = ClipperLib::cInt{1} << 62;
  AppendPath(dxfSubject, TPath64{{0, 0}, {far, 0}, {far, far}});
  EXPECT_FALSE(dxfDrawUnion());
  EXPECT_EQ(aBase, nullptr);
}

TEST_F(Geometry, SimpleModeAtoms) {
  dxfDrwLine(0, 0, 1000, 2000, 30);
  dxfDrwNextLine(1000, 2000, 0, 0, 30);
  // This adds no atom; the seven atoms are two lines, the circle and four rectangle edges.
  dxfDrwBeginLine(5, 5, 30);
  dxfDrwCircle(300, 400, 12, 32);
  dxfDrwRectangle(0, 0, 41, 21);
  const auto atoms = Atoms();
  ASSERT_EQ(atoms.size(), 7u);
  EXPECT_EQ(atoms[0]->Typ, tWay);
  EXPECT_EQ(atoms[0]->R, 30);
  EXPECT_EQ(atoms[1]->ToY, 0);
  EXPECT_EQ(atoms[2]->Typ, tCircle);
  EXPECT_EQ((std::vector<int32_t>{atoms[2]->X, atoms[2]->Y, atoms[2]->ToX, atoms[2]->ToY, atoms[2]->R}),
            (std::vector<int32_t>{300, 400, 0, 0, 24}));
  // Width 41 and height 21 give half sizes 20 and 10. The edges run counter-clockwise from the
  // lower-left corner and use R 0.
  const int32_t outline[4][4] = {{-20, -10, 20, -10}, {20, -10, 20, 10}, {20, 10, -20, 10}, {-20, 10, -20, -10}};
  for (int i = 0; i < 4; i++) {
    const pAtom a = atoms[3 + i];
    EXPECT_EQ((std::vector<int32_t>{a->X, a->Y, a->ToX, a->ToY}),
              std::vector<int32_t>(outline[i], outline[i] + 4));
    EXPECT_EQ(a->R, 0);
  }
}

} // namespace
