/*
 * Tests the hit test aSearchComponentInAtom and the edits on selected atoms: end points taking
 * priority over segment bodies, body hits banded by iCursorStep, layer filters, hover, handles
 * that stand for their group, Ctrl toggling, Shift cycling kept in ooIndex, dragging, rectangle
 * selection, group numbering, shifting and rotating. Hit results come back as asNone, asPoint or
 * asWay, and the counts asPoints and asWays are read afterwards. The fixture saves iCursorStep and
 * restores it on teardown.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "model/zk3atom.h"
#include "render/zk3graphics.h"

namespace {

// Arguments of a hit test besides the point; the defaults are a plain mouse
// press with every layer enabled.
struct Press {
  // Field order matches the hit test's arguments after the point. checked false means hover, and
  // onlyHandle limits grouped atoms to their handle.
  bool shift = false, ctrl = false, checked = true, group = true, onlyHandle = false;
  bool copper = true, back = true, marker = true;
};

class HitTest : public testing::Test {
protected:
  void SetUp() override {
    AtomSystemInit();
    savedStep = iCursorStep;
    // A step of 1 makes a body hit need the exact line. Clearing ooIndex starts every test at the
    // beginning of the Shift cycle.
    iCursorStep = 1;
    ooIndex = 0;
  }
  void TearDown() override {
    iCursorStep = savedStep;
    aAllDelete();
    AtomFree();
  }

  static pAtom Seg(int32_t x, int32_t y, int32_t tx, int32_t ty, uint8_t layer = tCopper,
                   int32_t group = 0) {
    return aAppend(tWay, layer, x, y, tx, ty, 0, group, "");
  }
  static pAtom Handle(int32_t x, int32_t y, int32_t group) {
    // A handle is a tPosHan atom on the marker layer whose two points coincide.
    return aAppend(tPosHan, tMarker, x, y, x, y, 1, group, "Uchop");
  }
  static uint8_t Hit(int32_t x, int32_t y, const Press &p = {}) {
    return aSearchComponentInAtom(x, y, p.shift, p.ctrl, p.checked, p.group, p.onlyHandle, p.copper,
                                  p.back, p.marker);
  }
  // Positions (in list order) of the selected atoms.
  static std::vector<int> Selected() {
    std::vector<int> s;
    int i = 0;
    // Positions are counted from aBase in list order, not by atom index.
    for (pAtom a = aBase; a; a = a->Next, i++)
      if (a->Select)
        s.push_back(i);
    return s;
  }

  // Holds the global step across a test so that teardown can put it back.
  int32_t savedStep = 0;
};

TEST_F(HitTest, EmptyBoardHitsNothing) {
  EXPECT_EQ(Hit(0, 0), asNone);
  EXPECT_EQ(asPoints, 0);
  EXPECT_EQ(asWays, 0);
}

TEST_F(HitTest, PointBeatsSegmentBodyAnywhereOnTheBoard) {
  // The second segment starts at (200,100), which lies on the first one's body.
  Seg(100, 100, 300, 100);
  Seg(200, 100, 200, 400);
  EXPECT_EQ(Hit(100, 100), asPoint);
  EXPECT_EQ(Selected(), (std::vector<int>{0}));
  // (200, 100) is on the first segment's body and the second one's start.
  EXPECT_EQ(Hit(200, 100), asPoint);
  EXPECT_EQ(Selected(), (std::vector<int>{1}));
  EXPECT_EQ(asPoints, 1);
  EXPECT_EQ(asWays, 0);
  // (250,100) lies only on the first segment's body, so it is a way hit and the earlier selection
  // is replaced.
  EXPECT_EQ(Hit(250, 100), asWay);
  EXPECT_EQ(Selected(), (std::vector<int>{0}));
  EXPECT_EQ(asWays, 1);
  // One unit off the line misses at step 1, and a miss clears the selection.
  EXPECT_EQ(Hit(250, 101), asNone);
  EXPECT_EQ(Selected(), std::vector<int>{});
}

struct BodyCase {
  const char *name;
  int32_t x, y, tx, ty, px, py;
  bool hit;
};
// Gives gtest the case name when printing a failing parameter.
void PrintTo(const BodyCase &c, std::ostream *os) { *os << c.name; }

class SegmentBody : public HitTest, public testing::WithParamInterface<BodyCase> {};

TEST_P(SegmentBody, ComparesYAtTheCursorStep) {
  // With step 50, a body hit needs the cursor X within the segment's X range. The line's Y at that
  // X and the cursor Y must also fall in the same band of 50. On (0,0)-(10,1230) at X 3 the line
  // is at 369, band 7, so Y 399 hits and Y 400, band 8, misses.
  iCursorStep = 50;
  const BodyCase &c = GetParam();
  Seg(c.x, c.y, c.tx, c.ty);
  EXPECT_EQ(Hit(c.px, c.py), c.hit ? asWay : asNone);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentBody,
    testing::Values(BodyCase{"FallingHitNearTop", 0, 100, 100, 0, 10, 90, true},
                    BodyCase{"FallingMissNearBottom", 0, 100, 100, 0, 10, 10, false},
                    BodyCase{"FallingReversedHit", 100, 0, 0, 100, 10, 90, true},
                    BodyCase{"RisingHitNearBottom", 0, 0, 100, 100, 10, 10, true},
                    BodyCase{"RisingMissNearTop", 0, 0, 100, 100, 10, 90, false},
                    BodyCase{"SameStepAbove", 0, 0, 100, 100, 60, 99, true},
                    BodyCase{"StepBelow", 0, 0, 100, 100, 60, 40, false},
                    BodyCase{"OutsideTheExtents", 0, 0, 100, 100, 101, 100, false},
                    BodyCase{"HorizontalAnyY", 0, 500, 400, 500, 200, 500, true},
                    BodyCase{"Vertical", 300, 0, 300, 400, 300, 222, true},
                    BodyCase{"VerticalBeside", 300, 0, 300, 400, 301, 222, false},
                    BodyCase{"SteepSameStep", 0, 0, 10, 1230, 3, 399, true},
                    BodyCase{"SteepNextStep", 0, 0, 10, 1230, 3, 400, false}),
    [](const testing::TestParamInfo<BodyCase> &i) { return std::string(i.param.name); });

TEST_F(HitTest, EndPointNeedsPositiveCoordinates) {
  // This rectangle's second point is (0,500).
  aAppend(tRectangle, tCut, 100, 100, 0, 500, 0, 0, "");
  // A second point with X of 0 is not found as a point, while the same spot given as the first
  // point is.
  EXPECT_EQ(Hit(0, 500), asNone);
  EXPECT_EQ(Hit(100, 100), asPoint);
  aAllDelete();
  aAppend(tRectangle, tCut, 0, 500, 100, 100, 0, 0, "");
  EXPECT_EQ(Hit(0, 500), asPoint);
  aAllDelete();
  // A segment ending at X = 0 is still hit there, through its body.
  Seg(100, 500, 0, 500);
  EXPECT_EQ(Hit(0, 500), asWay);
}

struct LayerCase {
  const char *name;
  uint8_t layer;
  bool copper, back, marker, hit;
};
void PrintTo(const LayerCase &c, std::ostream *os) { *os << c.name; }

class LayerRule : public HitTest, public testing::WithParamInterface<LayerCase> {};

TEST_P(LayerRule, DecidesWhetherAnAtomIsHit) {
  const LayerCase &c = GetParam();
  // A hole at (50,50) on the layer under test, with R 80.
  aAppend(tHole, c.layer, 50, 50, 0, 0, 80, 0, "");
  Press p;
  p.copper = c.copper;
  p.back = c.back;
  p.marker = c.marker;
  EXPECT_EQ(Hit(50, 50, p), c.hit ? asPoint : asNone);
  EXPECT_EQ(aBase->Select, c.hit);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayerRule,
    testing::Values(LayerCase{"CopperOn", tCopper, true, false, false, true},
                    LayerCase{"CopperOff", tCopper, false, true, true, false},
                    LayerCase{"BackOn", tBackCp, false, true, false, true},
                    LayerCase{"BackOff", tBackCp, true, false, true, false},
                    LayerCase{"MarkerOn", tMarker, false, false, true, true},
                    LayerCase{"MarkerOff", tMarker, true, true, false, false},
                    LayerCase{"CutAlways", tCut, false, false, false, true},
                    LayerCase{"ContourAlways", tContour, false, false, false, true},
                    LayerCase{"Layer254Always", 254, false, false, false, true},
                    LayerCase{"SecondContourNever", tBContour, true, true, true, false},
                    LayerCase{"LayerZeroNever", 0, true, true, true, false}),
    [](const testing::TestParamInfo<LayerCase> &i) { return std::string(i.param.name); });

TEST_F(HitTest, HoverCountsButSelectsNothing) {
  Seg(10, 10, 20, 20)->Select = true;
  Seg(10, 10, 30, 30);
  Press hover;
  hover.checked = false;
  // Hover counts both coincident end points but leaves the selection as it was.
  EXPECT_EQ(Hit(10, 10, hover), asPoint);
  EXPECT_EQ(asPoints, 2);
  EXPECT_EQ(Selected(), (std::vector<int>{0}));
}

TEST_F(HitTest, ComponentOnlyThroughItsHandle) {
  Handle(200, 200, 5);
  Seg(300, 300, 400, 300, tCopper, 5);
  Seg(600, 600, 700, 600);
  Press p;
  p.onlyHandle = true;
  // With onlyHandle, a grouped atom is not hit at its end or on its body. Ungrouped atoms still
  // are.
  EXPECT_EQ(Hit(300, 300, p), asNone);
  EXPECT_EQ(Hit(350, 300, p), asNone);
  EXPECT_EQ(Hit(600, 600, p), asPoint); // ungrouped atoms stay pickable
  // Hitting the handle selects all of group 5. Turning group off selects the handle alone.
  EXPECT_EQ(Hit(200, 200, p), asPoint);
  EXPECT_EQ(Selected(), (std::vector<int>{0, 1})); // the group follows its handle
  p.group = false;
  EXPECT_EQ(Hit(200, 200, p), asPoint);
  EXPECT_EQ(Selected(), (std::vector<int>{0}));
  p.onlyHandle = false;
  p.group = true;
  EXPECT_EQ(Hit(300, 300, p), asPoint); // body atoms pick the whole group
  EXPECT_EQ(Selected(), (std::vector<int>{0, 1}));
}

TEST_F(HitTest, CtrlTogglesAndAHandleIsOfferedTwice) {
  pAtom h = Handle(200, 200, 0);
  pAtom s = Seg(100, 100, 300, 300);
  h->Select = s->Select = true;
  Press ctrl;
  ctrl.ctrl = true;
  // Both of the handle's points are at (200,200), so it is hit twice and asPoints is 2.
  EXPECT_EQ(Hit(200, 200, ctrl), asPoint);
  EXPECT_EQ(asPoints, 2);
  EXPECT_TRUE(h->Select); // toggled twice
  EXPECT_TRUE(s->Select); // no segment test after a point hit
  EXPECT_EQ(Hit(300, 300, ctrl), asPoint);
  EXPECT_FALSE(s->Select); // an end point toggles once
  EXPECT_EQ(Hit(100, 100, ctrl), asPoint);
  EXPECT_TRUE(s->Select);
  EXPECT_TRUE(h->Select); // Ctrl keeps the rest of the selection
}

TEST_F(HitTest, ShiftCyclesThroughCoincidentEnds) {
  Seg(100, 100, 500, 500);
  Seg(900, 100, 500, 500);
  Seg(100, 900, 500, 500);
  Press shift;
  shift.shift = true;
  // Each press at the shared end keeps one of the three hits in list order, then one press keeps
  // none, then the cycle starts again.
  const std::vector<std::vector<int>> expected = {{0}, {1}, {2}, {}, {0}, {1}};
  for (const auto &e : expected) {
    EXPECT_EQ(Hit(500, 500, shift), asPoint);
    EXPECT_EQ(asPoints, 3);
    EXPECT_EQ(Selected(), e);
  }
  // Shift and Ctrl together reset the position.
  shift.ctrl = true;
  // Pressing Shift with Ctrl sets ooIndex back to 0.
  Hit(500, 500, shift);
  EXPECT_EQ(ooIndex, 0);
}

TEST_F(HitTest, ShiftOnALoneBodyAlternates) {
  Seg(100, 100, 500, 100);
  Press shift;
  shift.shift = true;
  for (int i = 0; i < 4; i++) {
    // With a single body hit, the cycle has two states: selected and none.
    EXPECT_EQ(Hit(300, 100, shift), asWay);
    EXPECT_EQ(Selected(), i % 2 == 0 ? std::vector<int>{0} : std::vector<int>{});
  }
}

TEST_F(HitTest, ShiftCycleSpreadsOnlyTheGroupOfTheKeptHit) {
  Seg(100, 100, 500, 500);
  Handle(500, 500, 4);
  Seg(600, 600, 700, 700, tCopper, 4);
  Press shift;
  shift.shift = true;
  Hit(500, 500, shift); // the lone segment stays, the component's group is not spread
  EXPECT_EQ(Selected(), (std::vector<int>{0}));
  Hit(500, 500, shift); // the handle stays and brings its group
  EXPECT_EQ(Selected(), (std::vector<int>{1, 2}));
  Hit(500, 500, shift);
  EXPECT_EQ(Selected(), std::vector<int>{});
}

TEST_F(HitTest, DragMovesPickedPointsOrWholeAtoms) {
  pAtom a = Seg(100, 100, 200, 200);
  pAtom b = Seg(200, 200, 300, 100);
  pAtom c = Seg(200, 200, 400, 400); // not selected: stays
  pAtom g = Seg(200, 200, 250, 250, tCopper, 3);
  a->Select = b->Select = g->Select = true;
  // Moving from (200,200) to (210,190) in point mode moves only the matching end of each selected
  // ungrouped atom, by (+10,-10). The selected grouped atom moves whole, so g becomes
  // (210,190)-(260,240). The unselected c stays.
  aReMoveComponentInAtom(200, 200, 210, 190, asPoint);
  EXPECT_EQ(a->ToX, 210);
  EXPECT_EQ(a->ToY, 190);
  EXPECT_EQ(b->X, 210);
  EXPECT_EQ(b->Y, 190);
  EXPECT_EQ(b->ToX, 300); // the other end stays
  EXPECT_EQ(c->X, 200);
  EXPECT_EQ(g->X, 210); // a grouped atom moves whole
  EXPECT_EQ(g->ToY, 240);

  // In none mode only the selected grouped atom moves, by (5,-5), to start at (215,185).
  aReMoveComponentInAtom(0, 0, 5, -5, asNone); // only grouped atoms move
  EXPECT_EQ(a->X, 100);
  EXPECT_EQ(g->X, 215);
  EXPECT_EQ(g->Y, 185);

  // In way mode every selected atom moves whole by (1,2): a goes from X 100 to 101 and ToY 190 to
  // 192.
  aReMoveComponentInAtom(0, 0, 1, 2, asWay);
  EXPECT_EQ(a->X, 101);
  EXPECT_EQ(a->ToY, 192);
  EXPECT_EQ(c->X, 200);
}

TEST_F(HitTest, RectangleSelection) {
  Seg(0, 0, 50, 50);                                 // end inside
  aAppend(tRectangle, tCut, 0, 0, 50, 50, 0, 0, ""); // only the first point counts
  aAppend(tHole, tCut, 100, 100, 0, 0, 80, 0, "");   // on the corner
  Seg(500, 500, 600, 600)->Select = true;            // outside
  // The corners may come in either order, and edges count: the hole on (100,100) is inside. The
  // fifth argument true picks atoms inside, and the sixth false keeps the old selection, so 3
  // stays.
  EXPECT_TRUE(aSelectInRage(100, 100, 40, 40, true, false));
  EXPECT_EQ(Selected(), (std::vector<int>{0, 2, 3}));
  // With the sixth argument true the old selection is cleared first.
  EXPECT_TRUE(aSelectInRage(100, 100, 40, 40, true, true));
  EXPECT_EQ(Selected(), (std::vector<int>{0, 2}));
  // A range with no atoms inside returns false.
  EXPECT_FALSE(aSelectInRage(1000, 1000, 2000, 2000, true, false));
  // The fifth argument false picks the atoms outside the range: the rectangle, judged by its first
  // point (0,0), and the far segment.
  EXPECT_TRUE(aSelectInRage(40, 40, 100, 100, false, true));
  EXPECT_EQ(Selected(), (std::vector<int>{1, 3}));
}

TEST_F(HitTest, GroupNumbers) {
  // The new group number is the smallest positive one not in use: 1 on an empty board, 2 with
  // groups 1 and 3.
  EXPECT_EQ(aGetNewGroupIndex(), 1);
  Seg(0, 0, 1, 1, tCopper, 1);
  Seg(0, 0, 1, 1, tCopper, 3);
  EXPECT_EQ(aGetNewGroupIndex(), 2);
  Seg(0, 0, 1, 1, tCopper, 2);
  // A gDxf group does not stop the answer from being 4 once 1 to 3 are used, and the result is
  // also stored in asNewGroupIndex.
  Seg(0, 0, 1, 1, tCopper, gDxf);
  EXPECT_EQ(aGetNewGroupIndex(), 4);
  EXPECT_EQ(asNewGroupIndex, 4);
  aDeleteGroup(3);
  EXPECT_EQ(aGetNewGroupIndex(), 3);
}

TEST_F(HitTest, GroupingAndUngrouping) {
  pAtom a = Seg(0, 0, 1, 1, tCopper, 1);
  pAtom b = Seg(0, 0, 1, 1, tCopper, 0);
  pAtom c = Seg(0, 0, 1, 1, tCopper, 2);
  // Group 0 means ungrouped, so selecting it picks nothing, although b is in it.
  aSelectGroup(0, true);
  EXPECT_EQ(Selected(), std::vector<int>{});
  a->Select = b->Select = true;
  aSelectIsNewGroup(); // groups 1 and 2 in use: the new one is 3
  EXPECT_EQ(a->Group, 3);
  EXPECT_EQ(b->Group, 3);
  EXPECT_EQ(c->Group, 2);
  aSelectAllAtom(false);
  aSelectGroup(3, true);
  EXPECT_EQ(Selected(), (std::vector<int>{0, 1}));
  // Ungrouping sets the members back to 0 and leaves 1 as the free number, since only group 2 is
  // in use.
  aUnGroup(3);
  EXPECT_EQ(asNewGroupIndex, 1);
  EXPECT_EQ(a->Group, 0);
  EXPECT_EQ(b->Group, 0);
  EXPECT_EQ(c->Group, 2);
}

TEST_F(HitTest, ShiftingTheWholeBoard) {
  pAtom a = Seg(1, 2, 3, 4);
  a->Select = false;
  // The whole board shifts, whether or not an atom is selected.
  aMoveAllAtom(-10, 20);
  EXPECT_EQ(a->X, -9);
  EXPECT_EQ(a->Y, 22);
  EXPECT_EQ(a->ToX, -7);
  EXPECT_EQ(a->ToY, 24);
}

TEST_F(HitTest, QuarterAndHalfTurnAboutThePivot) {
  pAtom s = Seg(110, 100, 100, 130);
  pAtom h = aAppend(tHole, tCut, 120, 100, 100, 110, 80, 0, "");
  pAtom t = aAppend(tText, tMarker, 100, 90, 0, 0, 1, 0, "X");
  Seg(500, 500, 600, 600); // not selected: stays
  aSelectAllAtom(true);
  // The fourth atom is deselected so that it stays put.
  aBase->Next->Next->Next->Select = false;
  // false turns a quarter about (100,100), (dx,dy) to (-dy,dx). s's start (110,100) is offset
  // (10,0), which becomes (0,10), giving (100,110). Radii stay.
  aRotateSelected(100, 100, false);
  EXPECT_EQ(s->X, 100);
  EXPECT_EQ(s->Y, 110);
  EXPECT_EQ(s->ToX, 70);
  EXPECT_EQ(s->ToY, 100);
  EXPECT_EQ(h->X, 100);
  EXPECT_EQ(h->Y, 120);
  EXPECT_EQ(h->ToX, 90); // the second point of every kind turns too
  EXPECT_EQ(h->ToY, 100);
  EXPECT_EQ(h->R, 80);
  EXPECT_EQ(t->X, 110);
  EXPECT_EQ(t->Y, 100);
  EXPECT_EQ(t->R, 1);
  EXPECT_EQ(aBase->Next->Next->Next->X, 500);
  // true turns a half turn about the same pivot: the offset (0,10) becomes (0,-10), giving
  // (100,90).
  aRotateSelected(100, 100, true);
  EXPECT_EQ(s->X, 100);
  EXPECT_EQ(s->Y, 90);
  EXPECT_EQ(s->ToX, 130);
  EXPECT_EQ(s->ToY, 100);
}

TEST_F(HitTest, ComponentTurnsAboutItsHandle) {
  pAtom before = Seg(10, 0, 10, 10, tCopper, 7); // user group ahead of the component
  pAtom h = aAppend(tPosHan, tMarker, 990, 990, 1000, 1000, 1, 3, "Uchop");
  pAtom body = Seg(1100, 1000, 1100, 1100, tCopper, 3);
  pAtom after = Seg(1010, 1000, 1020, 1000, tCopper, 8); // user group behind it
  aSelectAllAtom(true);
  // Atoms behind the handle in the list turn about the handle's second point (1000,1000), even in
  // another group. The body start (1100,1000) becomes (1000,1100). The atom ahead of the handle
  // turns about the given pivot (0,0).
  aRotateSelected(0, 0, false);
  EXPECT_EQ(h->X, 990); // the handle does not move
  EXPECT_EQ(h->ToX, 1000);
  EXPECT_EQ(body->X, 1000);
  EXPECT_EQ(body->Y, 1100);
  EXPECT_EQ(body->ToX, 900);
  EXPECT_EQ(body->ToY, 1100);
  EXPECT_EQ(after->X, 1000);
  EXPECT_EQ(after->Y, 1010);
  EXPECT_EQ(after->ToX, 1000);
  EXPECT_EQ(after->ToY, 1020);
  EXPECT_EQ(before->X, 0); // about (0, 0)
  EXPECT_EQ(before->Y, 10);
  EXPECT_EQ(before->ToX, -10);
  EXPECT_EQ(before->ToY, 10);
}

} // namespace
