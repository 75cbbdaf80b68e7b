// Board commands: the field handlers and their messages, the grid presets,
// fitting the board to its content, splitting long paths, the full-board
// contour and placing from the typed coordinates.
#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <gtest/gtest.h>

#include "app/busy.h"
#include "app/editor_tools.h"
#include "tests/app/editor_driver.h"

namespace {

// An atom's kind and both points, compared as a whole so that a failing test prints the whole
// board.
struct Box {
  uint8_t typ;
  int32_t x, y, tx, ty;
  bool operator==(const Box &) const = default;
};

// gtest finds this by argument lookup and prints a Box as typ:(x,y)->(tx,ty) in failure messages.
void PrintTo(const Box &b, std::ostream *os) {
  *os << int(b.typ) << ":(" << b.x << "," << b.y << ")->(" << b.tx << "," << b.ty << ")";
}

// The board in list order. Layer, radius and name are left out and checked separately where a test
// needs them.
std::vector<Box> Board() {
  std::vector<Box> v;
  for (pAtom a : EditorWindow::Atoms())
    v.push_back({a->Typ, a->X, a->Y, a->ToX, a->ToY});
  return v;
}

class BoardCommands : public testing::Test {
protected:
  EditorWindow e_;
  TForm1 &f = e_.f;
};

// iDrill is in hundredths of a millimetre, so 0.8 gives 80. The 2.54 preset sets the cursor step
// to half the grid: 254 / 2 = 127.
TEST_F(BoardCommands, FieldsPushTheirValuesAndReport) {
  f.sDrill->setValue(0.8);
  EXPECT_EQ(iDrill, 80);
  EXPECT_EQ(f.panelText(0), QString::fromUtf8("Zmena rozmeru frézy: 0.80mm"));
  f.Btn254->click();
  EXPECT_EQ(iGridStep, 254);
  EXPECT_EQ(iCursorStep, 127);
  EXPECT_EQ(f.panelText(0), "Zmena krokovania X=2.54, Y=1.27 [mm]");
  f.btn1mm->click();
  EXPECT_EQ(iGridStep, 100);
  EXPECT_EQ(iCursorStep, 50);
  f.sGridStep->setValue(0.001); // below the limit: the nearer limit
  EXPECT_EQ(iGridStep, 1);

  // The panel is cleared first so the unchanged setValue can be seen to report nothing.
  Disp("");
  f.sWidth->setValue(f.sWidth->value()); // the same value fires nothing
  EXPECT_EQ(f.panelText(0), "");
}

TEST_F(BoardCommands, AutoSetSizeFitsHolesAndLines) {
  aAppend(tHole, tCut, 1000, 1000, 0, 0, 100, 0, "");
  f.mAutoSize->trigger();
  EXPECT_EQ(iWidth, 2000); // 900 + 1100
  EXPECT_EQ(iHeight, 2000);
  EXPECT_EQ(aBaseIndex, 0); // nothing deleted or moved: no undo step

  aAllDelete();
  // The path starts at x = -500, so x is shifted by 500: the path becomes (0,200)-(2000,800) and
  // the text's X and ToX both move, to 600 and 500; y stays.
  aAppend(tWay, tCopper, -500, 200, 1500, 800, 0, 0, "");
  aAppend(tText, tMarker, 100, 100, 0, 0, 0, 0, "T");
  f.AutoSetSize();
  EXPECT_EQ(Board(), (std::vector<Box>{{tWay, 0, 200, 2000, 800}, {tText, 600, 100, 500, 0}}));
  EXPECT_EQ(iWidth, 2000);
  EXPECT_EQ(iHeight, 1000);
  EXPECT_EQ(aBaseIndex, 1); // the move is one undo step

  aAllDelete();
  aAppend(tWay, tCopper, 1000, -500, 1000, 2000, 0, 0, ""); // no width: the size stays
  f.AutoSetSize();
  // Shifted by 500 in y so the path starts at 0, while the 2000 by 1000 size from the previous fit
  // stays.
  EXPECT_EQ(Board(), (std::vector<Box>{{tWay, 1000, 0, 1000, 2500}}));
  EXPECT_EQ(iWidth, 2000);
  EXPECT_EQ(iHeight, 1000);
}

// Only the coordinates an atom's kind uses put it beyond the largest board:
// a hole's, circle's or text's end point is not looked at.
TEST_F(BoardCommands, AutoSetSizeDropsAtomsBeyondTheLargestBoardAndKeepsTheTail) {
  aAppend(tHole, tCut, 1000, 1000, 0, 0, 100, 0, "stays");
  aAppend(tHole, tCut, 1500, 1500, 30001, 30001, 100, 0, "stays");
  aAppend(tCircle, tCopper, 2000, 2000, 0, 30001, 200, 0, "stays");
  aAppend(tText, tMarker, 100, 100, 30001, 0, 0, 0, "stays");
  aAppend(tText, tMarker, 30001, 0, 0, 0, 0, 0, "goes");
  aAppend(tHole, tCut, 1000, 30001, 0, 0, 100, 0, "goes");
  aAppend(tWay, tCopper, 0, 0, 30001, 0, 0, 0, "goes");
  aAppend(tRectangle, tContour, 0, 0, 100, 30001, 0, 0, "goes");
  aAppend(tPosHan, tMarker, 0, 0, 0, 30001, 0, 1, "goes");
  f.AutoSetSize();
  std::vector<std::string> names;
  for (pAtom a : EditorWindow::Atoms())
    names.push_back(a->Name);
  EXPECT_EQ(names, std::vector<std::string>(4, "stays"));
  aAppend(tHole, tCut, 1500, 1500, 0, 0, 100, 0, ""); // appends after the last atom left
  EXPECT_EQ(Board().size(), 5u);
  // After aAllDelete, a single undo brings back all nine atoms the fit started from, not only the
  // four it kept.
  aAllDelete();
  f.mBack->trigger(); // the deleting fit is one undo step
  EXPECT_EQ(Board().size(), 9u);
}

// One stray atom far below the origin: the first fit moves everything past
// the largest board, the second deletes what lies there. Both steps undo.
TEST_F(BoardCommands, AutoSetSizeThatMovesOrDeletesCanBeUndone) {
  // The stray hole's left edge is -40000 - 100 = -40100, so the first fit shifts everything by
  // 40100: the stray hole lands at 100 and the first hole at 41100, beyond the largest board.
  aAppend(tHole, tCut, 1000, 1000, 0, 0, 100, 0, "");
  aAppend(tWay, tCopper, 1000, 1000, 5100, 4000, 0, 0, "");
  aAppend(tHole, tCut, -40000, 2000, 0, 0, 100, 0, "stray");
  const std::vector<Box> drawn = Board();
  f.mAutoSize->trigger();
  const std::vector<Box> moved = Board();
  EXPECT_EQ(moved[0], (Box{tHole, 41100, 1000, 40100, 0}));
  f.mAutoSize->trigger();
  ASSERT_EQ(Board().size(), 1u); // the stray hole stays: its end point is not used
  EXPECT_EQ(aBase->Name, "stray");
  // The first Ctrl+Z undoes the deleting fit, the second the moving one.
  e_.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Board(), moved);
  e_.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Board(), drawn);
}

// name becomes the test's name through the lambda given to INSTANTIATE_TEST_SUITE_P.
struct SplitCase {
  const char *name;
  int32_t length;
  Box segment;
  std::vector<Box> pieces;
};

class BrakeLineTable : public testing::TestWithParam<SplitCase> {};

TEST_P(BrakeLineTable, SplitsIntoPiecesInListOrder) {
  EditorWindow e;
  const SplitCase &c = GetParam();
  // Group 7, the name and the selection are set so the loop below can check that each piece keeps
  // them. The unselected hole after the segment must stay last, which shows the pieces take the
  // segment's place in the list.
  pAtom a = aAppend(tWay, tBackCp, c.segment.x, c.segment.y, c.segment.tx, c.segment.ty, 0, 7, "n");
  a->Select = true;
  aAppend(tHole, tCut, 10, 10, 0, 0, 100, 0, "");
  e.f.BrakeLine(c.length);
  std::vector<Box> pieces = Board();
  // Drops the hole, leaving only the pieces.
  pieces.pop_back();
  EXPECT_EQ(pieces, c.pieces);
  for (pAtom p : EditorWindow::Atoms()) {
    if (p->Typ == tWay) {
      EXPECT_TRUE(p->Layer == tBackCp && p->Group == 7 && p->Name == "n" && p->Select);
    }
  }
}

// For example, Horizontal: 3500 long with length 1000 gives three full pieces and a last one of
// 500. A zero or negative length leaves the segment whole. The far ends span 4000000000, more than
// an int32 holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrakeLineTable,
    testing::Values(
        SplitCase{"Horizontal", 1000, {tWay, 0, 0, 3500, 0},
                  {{tWay, 0, 0, 1000, 0}, {tWay, 1000, 0, 2000, 0}, {tWay, 2000, 0, 3000, 0}, {tWay, 3000, 0, 3500, 0}}},
        SplitCase{"Diagonal", 1000, {tWay, 0, 0, 2000, 5000},
                  {{tWay, 0, 0, 1000, 2500}, {tWay, 1000, 2500, 1400, 3500}, {tWay, 1400, 3500, 1800, 4500},
                   {tWay, 1800, 4500, 2000, 5000}}},
        SplitCase{"UpAndLeft", 1000, {tWay, 0, 0, -1500, -1500},
                  {{tWay, 0, 0, -1000, -1000}, {tWay, -1000, -1000, -1500, -1500}}},
        SplitCase{"ExactlyLength", 1000, {tWay, 0, 0, 1000, -1000}, {{tWay, 0, 0, 1000, -1000}}},
        SplitCase{"ZeroLengthSegment", 1000, {tWay, 5, 5, 5, 5}, {{tWay, 5, 5, 5, 5}}},
        SplitCase{"ZeroSplitLengthDoesNothing", 0, {tWay, 0, 0, 3500, 0}, {{tWay, 0, 0, 3500, 0}}},
        SplitCase{"NegativeSplitLength", -5, {tWay, 0, 0, 3500, 0}, {{tWay, 0, 0, 3500, 0}}},
        SplitCase{"FarEndsDoNotOverflow", 1000000000, {tWay, -2000000000, 0, 2000000000, 0},
                  {{tWay, -2000000000, 0, -1000000000, 0}, {tWay, -1000000000, 0, 0, 0},
                   {tWay, 0, 0, 1000000000, 0}, {tWay, 1000000000, 0, 2000000000, 0}}}),
    [](const testing::TestParamInfo<SplitCase> &i) { return std::string(i.param.name); });

TEST_F(BoardCommands, BrakeLineReportsItsWork) {
  // The menu command takes its length from spProbeStep; with 10 there, the 2500-long path becomes
  // three pieces.
  f.spProbeStep->setValue(10);
  aAppend(tWay, tCopper, 0, 0, 2500, 0, 0, 0, "");
  f.mBrakeLine->trigger();
  EXPECT_EQ(Board().size(), 3u);
  EXPECT_EQ(f.panelText(0), "Hotovo.");
}

TEST_F(BoardCommands, FullBoardContourWithHolesIsOneUndoStep) {
  f.sWidth->setValue(60);
  f.sHeight->setValue(40);
  f.chCut_RectAndHole->setChecked(true);
  // A 60 by 40 field gives a 6000 by 4000 rectangle. Four holes of radius 300 follow, starting at
  // (500,500) and going round 500 in from each corner, then four copper circles of radius 600 at
  // the same points.
  f.bCut_FullRect->click();
  const std::vector<Box> holes = {{tHole, 500, 500, 0, 0}, {tHole, 5500, 500, 0, 0},
                                  {tHole, 5500, 3500, 0, 0}, {tHole, 500, 3500, 0, 0}};
  std::vector<Box> expected = {{tRectangle, 0, 0, 6000, 4000}};
  expected.insert(expected.end(), holes.begin(), holes.end());
  for (Box b : holes) {
    b.typ = tCircle;
    expected.push_back(b);
  }
  EXPECT_EQ(Board(), expected);
  const std::vector<pAtom> atoms = EditorWindow::Atoms();
  EXPECT_EQ(atoms[0]->Layer, tContour);
  EXPECT_EQ(atoms[0]->R, CurrentParameter().Rectangle);
  EXPECT_EQ(atoms[1]->Layer, tCut);
  EXPECT_EQ(atoms[1]->R, 300);
  EXPECT_EQ(atoms[5]->Layer, tCopper);
  EXPECT_EQ(atoms[5]->R, 600);
  // One aGoBack removes all nine atoms, so the command made a single undo step.
  aGoBack();
  EXPECT_TRUE(Board().empty());
}

TEST_F(BoardCommands, PutToPlacesTheToolsObjectFromTheTypedPoints) {
  f.sbMyConture->click();
  f.sCut_FromX->setValue(5);
  f.sCut_FromY->setValue(6);
  f.sCut_ToX->setValue(25.3);
  f.sCut_ToY->setValue(16);
  // The typed millimetres become hundredths, so 25.3 is 2530. The stored rectangle ends at 2500,
  // and that snapped value is written back to the field as 25.0.
  f.bCut_PutTo->click();
  EXPECT_EQ(Board(), (std::vector<Box>{{tRectangle, 500, 600, 2500, 1600}}));
  EXPECT_DOUBLE_EQ(f.sCut_ToX->value(), 25.0); // the snapped release point
  // GoTo moves the cursor to the typed From point, (500,600).
  f.bCut_GoTo->click();
  EXPECT_EQ(MyX, 500);
  EXPECT_EQ(MyY, 600);
}

TEST_F(BoardCommands, RefusedWhileTheMachineWorks) {
  aAppend(tWay, tCopper, 0, 0, 2500, 0, 0, 0, "")->Select = true;
  f.sbMyHole->click();
  QSignalSpy back(f.mBack, &QAction::triggered);
  // While BusyTask is set every command below is refused. The board, the group, the undo position,
  // the undo action and the tool (still the hole tool chosen before) all stay as they were.
  BusyTask = MachineTask::Probing;
  f.bCut_FullRect->click();
  f.BrakeLine(1000);
  f.AutoSetSize();
  f.ListDelete();
  f.lGroupIn->click();
  e_.Click(1000, 1000);
  e_.Key(Qt::Key_Z, Qt::ControlModifier);
  f.sbUpWay->click();
  // Cleared before the checks, so that a failing expectation does not leave the busy state set for
  // later tests.
  BusyTask = MachineTask::None;
  EXPECT_EQ(Board().size(), 1u);
  EXPECT_EQ(EditorWindow::Atoms()[0]->Group, 0);
  EXPECT_EQ(aBaseIndex, 0);
  EXPECT_EQ(back.count(), 0);
  EXPECT_EQ(MyTyp, tHole);
  EXPECT_EQ(f.panelText(0).left(13), QString::fromUtf8("Fréza pracuje"));
}

} // namespace
