// The operation list: row texts, one row per atom, checking with group
// spreading, the bulk filter, marking between, grouping, the quarter turn,
// deleting with undo and toggling rows by sweeping the mouse.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include "app/operation_list.h"
#include "render/zk3graphics_bitmap.h"
#include "tests/app/editor_driver.h"

namespace {

// One row of the text table: the test name, the atom, and the exact text ComponentName must return
// for it.
struct RowCase {
  const char *name;
  tAtom atom;
  const char *text;
};

// Builds an atom from plain fields: r goes to R and g to Group, and name is copied into Name.
tAtom Make(uint8_t typ, uint8_t layer, int32_t x, int32_t y, int32_t tx, int32_t ty, int32_t r, int32_t g,
           const char *name = "") {
  tAtom a;
  a.Typ = typ;
  a.Layer = layer;
  a.X = x;
  a.Y = y;
  a.ToX = tx;
  a.ToY = ty;
  a.R = r;
  a.Group = g;
  a.Name = name;
  return a;
}

class RowTexts : public testing::TestWithParam<RowCase> {};

// The text is compared whole, so the group mark, the layer glyph, the spacing and the two-decimal
// millimetres must all match.
TEST_P(RowTexts, AreMarkGlyphAndKind) {
  tAtom a = GetParam().atom;
  EXPECT_EQ(ComponentName(&a), GetParam().text);
}

// Worked readings of the table: R 80 shows as 0.80 mm and a path from X 1000 to 1500 as 5.00 x 0,
// so 100 board units make one millimetre. A rectangle drawn backwards keeps its minus signs
// (-10.00 x -5.00). A nonzero group puts "▌ " in front. A layer without a glyph leaves the glyph's
// place blank. Kind 0, component, select and metadata atoms give an empty text.
INSTANTIATE_TEST_SUITE_P(
    Table, RowTexts,
    testing::Values(
        RowCase{"Hole", Make(tHole, tCut, 0, 0, 0, 0, 80, 0), "   ↕ Diera: 0.80 [mm]"},
        RowCase{"GroupedPath", Make(tWay, tCopper, 1000, 500, 1500, 500, 0, 3), "▌ ▼ Cesta: 5.00 x 0 [mm]"},
        RowCase{"Circle", Make(tCircle, tBackCp, 0, 0, 0, 0, 300, 0), "   ▲ Kruh: 3.00 [mm]"},
        RowCase{"RectangleBackwards", Make(tRectangle, tContour, 2000, 1000, 1000, 500, 500, 0),
                "   ↨ Obdlžník: -10.00 x -5.00 [mm]"},
        RowCase{"Text", Make(tText, tMarker, 0, 0, 0, 0, 1, 0, "AB"), "   ▒ Text: AB"},
        RowCase{"Handle", Make(tPosHan, tMarker, 0, 0, 0, 0, 0, 2, "Uchop"), "▌ ▒ Data: Uchop"},
        RowCase{"OtherLayerNoGlyph", Make(tHole, tBContour, 0, 0, 0, 0, 100, 0), "    Diera: 1.00 [mm]"},
        RowCase{"Kind0", Make(0, tCopper, 0, 0, 0, 0, 0, 1), ""},
        RowCase{"Component", Make(tComponent, tMarker, 0, 0, 0, 0, 0, 1), ""},
        RowCase{"Select", Make(tSelect, tMarker, 0, 0, 0, 0, 0, 0), ""},
        RowCase{"MetaData", Make(tMetaData, 0, 0, 0, 0, 0, 0, 0), ""}),
    [](const testing::TestParamInfo<RowCase> &i) { return std::string(i.param.name); });

class OperationList : public testing::Test {
protected:
  // The tests index atoms and rows by these eight positions. gReconstruct runs after the appends,
  // and from then on the list holds one row per atom.
  void SetUp() override {
    // 0 hole, 1 circle (group 5), 2 path (group 5), 3 empty-row kind,
    // 4 hole top copper, 5 text, 6 rectangle contour, 7 path top copper
    aAppend(tHole, tCut, 1000, 1000, 0, 0, 100, 0, "");
    // Atoms 1 and 2 share group 5, which both group spreading and the Grouped filter depend on.
    aAppend(tCircle, tCopper, 2000, 1000, 0, 0, 300, 5, "");
    aAppend(tWay, tCopper, 2000, 1000, 3000, 1000, 0, 5, "");
    // This kind has an empty row text, but it still takes row 3, so row and atom indices stay
    // equal.
    aAppend(tComponent, tMarker, 0, 0, 0, 0, 0, 0, "");
    aAppend(tHole, tBackCp, 1500, 1500, 0, 0, 100, 0, "");
    aAppend(tText, tMarker, 500, 500, 0, 0, 0, 0, "T");
    aAppend(tRectangle, tContour, 0, 0, 6000, 4000, 100, 0, "");
    aAppend(tWay, tBackCp, 100, 100, 200, 100, 0, 0, "");
    f.gReconstruct();
  }
  // Selected reads each atom's Select flag in board order, and Checks reads the rows' checkboxes.
  // Comparing the two shows that the list mirrors the board.
  std::vector<bool> Selected() {
    std::vector<bool> v;
    for (pAtom a : EditorWindow::Atoms())
      v.push_back(a->Select);
    return v;
  }
  std::vector<bool> Checks() {
    std::vector<bool> v;
    for (int i = 0; i < rows()->Count(); i++)
      v.push_back(rows()->Checked(i));
    return v;
  }
  TOperationListModel *rows() { return f.List->Rows(); }
  // Goes through setData with CheckStateRole, the same path a user's click takes, so the model's
  // handlers run (group spreading among them). Setting Select directly would skip them.
  void UserChecks(int row, bool on) {
    rows()->setData(rows()->index(row), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
  }
  // e_ is declared before f, so it is built first and f can bind to its form.
  EditorWindow e_;
  TForm1 &f = e_.f;
};

TEST_F(OperationList, OneRowPerAtomAlsoForEmptyRows) {
  ASSERT_EQ(rows()->rowCount(), 8);
  EXPECT_EQ(rows()->Text(3), "");
  EXPECT_EQ(rows()->Text(7), "   ▲ Cesta: 1.00 x 0 [mm]");
  EXPECT_EQ(rows()->data(rows()->index(0), Qt::DisplayRole).toString(), QString::fromUtf8("   ↕ Diera: 1.00 [mm]"));
}

// Checking row 1 also marks atom 2 through the shared group 5, and unchecking clears both. With
// ChNotGroup on, only the checked row's atom changes.
TEST_F(OperationList, CheckingSpreadsToTheGroupUnlessSplitMarking) {
  UserChecks(1, true);
  EXPECT_EQ(Selected(), (std::vector<bool>{false, true, true, false, false, false, false, false}));
  EXPECT_EQ(Checks(), Selected());
  UserChecks(1, false);
  EXPECT_EQ(Selected(), std::vector<bool>(8, false));
  f.ChNotGroup->setChecked(true);
  UserChecks(2, true);
  EXPECT_EQ(Selected(), (std::vector<bool>{false, false, true, false, false, false, false, false}));
}

// SetCurrentRow and ListClick light (Lighed) only atom 4 and copy its row text, padded, to panel
// 3.
TEST_F(OperationList, HighlightedRowLightsItsAtomAndShowsItsText) {
  f.List->SetCurrentRow(4);
  f.ListClick();
  EXPECT_TRUE(EditorWindow::Atoms()[4]->Lighed);
  EXPECT_FALSE(EditorWindow::Atoms()[0]->Lighed);
  EXPECT_EQ(f.panelText(3), QString::fromUtf8("   ▲ Diera: 1.00 [mm]       "));
  f.CreateList(); // a rebuild keeps the highlight
  EXPECT_EQ(f.List->CurrentRow(), 4);
}

// A selector index and the expected Select of each of the eight SetUp atoms.
struct FilterCase {
  const char *name;
  int item;
  std::vector<bool> selected;
};

class OperationListFilter : public OperationList, public testing::WithParamInterface<FilterCase> {};

// The test marks with the filter, marks everything through item 0, then unmarks with the filter.
// Afterwards every matched atom is off and every other atom is still on, so each atom must differ
// from its expected mark.
TEST_P(OperationListFilter, MarksAndUnmarksTheMatchingAtoms) {
  f.lSelector->setCurrentIndex(GetParam().item);
  f.lSelAll->click();
  EXPECT_EQ(Selected(), GetParam().selected);
  EXPECT_EQ(Checks(), Selected());
  f.lSelector->setCurrentIndex(0);
  f.lSelAll->click();
  f.lSelector->setCurrentIndex(GetParam().item);
  f.lUnSelAll->click();
  for (size_t i = 0; i < 8; i++)
    EXPECT_NE(Selected()[i], GetParam().selected[i]) << i;
}

// For example, item 1 matches atoms 1 and 2 while item 2 matches atoms 4 and 7. Item 5 includes
// the empty-row atom 3, and item 11 takes the two group-5 atoms.
INSTANTIATE_TEST_SUITE_P(
    Table, OperationListFilter,
    testing::Values(FilterCase{"All", 0, {1, 1, 1, 1, 1, 1, 1, 1}},
                    FilterCase{"BottomCopper", 1, {0, 1, 1, 0, 0, 0, 0, 0}},
                    FilterCase{"TopCopper", 2, {0, 0, 0, 0, 1, 0, 0, 1}},
                    FilterCase{"Cut", 3, {1, 0, 0, 0, 0, 0, 0, 0}},
                    FilterCase{"Contour", 4, {0, 0, 0, 0, 0, 0, 1, 0}},
                    FilterCase{"Marker", 5, {0, 0, 0, 1, 0, 1, 0, 0}},
                    FilterCase{"Holes", 6, {1, 0, 0, 0, 1, 0, 0, 0}},
                    FilterCase{"Circles", 7, {0, 1, 0, 0, 0, 0, 0, 0}},
                    FilterCase{"Rectangles", 8, {0, 0, 0, 0, 0, 0, 1, 0}},
                    FilterCase{"Lines", 9, {0, 0, 1, 0, 0, 0, 0, 1}},
                    FilterCase{"Texts", 10, {0, 0, 0, 0, 0, 1, 0, 0}},
                    FilterCase{"Grouped", 11, {0, 1, 1, 0, 0, 0, 0, 0}}),
    [](const testing::TestParamInfo<FilterCase> &i) { return std::string(i.param.name); });

// Checked atoms 0 and 5 mark everything from 0 to 5. With three checked atoms, 0 pairs with 5 and
// the odd one, 6, runs to the end. Under the holes filter, only holes between them (atom 4) are
// added, and path 7 after atom 6 stays unmarked.
TEST_F(OperationList, MarkBetweenPairsTheCheckedAtoms) {
  const auto atoms = EditorWindow::Atoms();
  atoms[0]->Select = atoms[5]->Select = true;
  f.mMedzi->trigger();
  EXPECT_EQ(Selected(), (std::vector<bool>{1, 1, 1, 1, 1, 1, 0, 0}));

  aSelectAllAtom(false);
  atoms[0]->Select = atoms[5]->Select = atoms[6]->Select = true; // the odd one runs to the end
  f.lSelector->setCurrentIndex(6); // holes only
  f.mMedzi->trigger();
  EXPECT_EQ(Selected(), (std::vector<bool>{1, 0, 0, 0, 1, 1, 1, 0}));
  EXPECT_EQ(Checks(), Selected());
}

// Grouping gives atoms 0 and 4 one shared positive group that differs from group 5, and row 0
// gains the group mark. aBaseIndex stays 0 here, as it does for the empty delete, while the
// quarter turn raises it to 1.
TEST_F(OperationList, GroupAndUngroupTheCheckedAtoms) {
  const auto atoms = EditorWindow::Atoms();
  atoms[0]->Select = atoms[4]->Select = true;
  f.lGroupIn->click();
  EXPECT_EQ(atoms[0]->Group, atoms[4]->Group);
  EXPECT_GT(atoms[0]->Group, 0);
  EXPECT_NE(atoms[0]->Group, 5);
  EXPECT_EQ(rows()->Text(0).rfind("▌ ", 0), 0u);

  aSelectAllAtom(false);
  atoms[1]->Select = atoms[4]->Select = true; // only the last checked atom's group dissolves
  f.lGroupOut->click();
  EXPECT_EQ(atoms[0]->Group, 0);
  EXPECT_EQ(atoms[4]->Group, 0);
  EXPECT_EQ(atoms[1]->Group, 5);
  EXPECT_EQ(atoms[2]->Group, 5);
  EXPECT_EQ(aBaseIndex, 0);
}

// With nothing checked, delete keeps all eight rows and leaves the tips panel blank. The rows only
// come back after aGoBack when gReconstruct runs.
TEST_F(OperationList, DeleteTakesAnUndoStepAndNothingCheckedDoesNothing) {
  Disp("");
  DispTips("");
  f.mDel->trigger();
  EXPECT_EQ(rows()->rowCount(), 8);
  EXPECT_EQ(f.panelText(3), "       ");
  EXPECT_EQ(aBaseIndex, 0);

  UserChecks(0, true);
  UserChecks(6, true);
  f.mDel->trigger();
  EXPECT_EQ(rows()->rowCount(), 6);
  EXPECT_EQ(EditorWindow::Atoms().size(), 6u);
  EXPECT_EQ(f.panelText(3), QString::fromUtf8("Zmazané..       "));
  aGoBack();
  f.gReconstruct();
  EXPECT_EQ(rows()->rowCount(), 8);
}

// The turn centres on the pixel point for board position (100, 100). Path 7, running from
// (100,100) to (200,100), ends with X and ToX both 100 and ToY changed. The text's R steps from 0
// to 1 and wraps from 3 to 0. Row 7 still shows the old 1.00 x 0.
TEST_F(OperationList, QuarterTurnKeepsTheRowTextsUntilTheNextRebuild) {
  const auto atoms = EditorWindow::Atoms();
  atoms[7]->Select = atoms[5]->Select = true;
  mrX = iNumToPix(100);
  mrY = iNumToPix(100);
  f.SelectedRotate();
  EXPECT_EQ(atoms[7]->X, 100);
  EXPECT_EQ(atoms[7]->ToX, 100);
  EXPECT_NE(atoms[7]->ToY, 100);
  EXPECT_EQ(atoms[5]->R, 1);
  EXPECT_EQ(rows()->Text(7), "   ▲ Cesta: 1.00 x 0 [mm]");
  EXPECT_EQ(aBaseIndex, 1);
  atoms[5]->R = 3;
  f.SelectedRotate();
  EXPECT_EQ(atoms[5]->R, 0);
}

// Points lie 20 pixels right of each row's centre. Pressing on row 4 leaves it alone; only rows
// the sweep reaches (5 and 6) toggle, and releasing clears MousePushed.
TEST_F(OperationList, SweepingTheMouseTogglesEachRowReached) {
  f.PageControl->setCurrentIndex(3);
  QWidget *vp = f.List->viewport();
  const auto at = [&](int row) { return f.List->visualRect(rows()->index(row)).center() + QPoint(20, 0); };
  QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, at(4));
  QTest::mouseMove(vp, at(5));
  QTest::mouseMove(vp, at(6));
  QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, at(6));
  EXPECT_FALSE(MousePushed);
  EXPECT_EQ(Selected(), (std::vector<bool>{0, 0, 0, 0, 0, 1, 1, 0}));
  EXPECT_TRUE(EditorWindow::Atoms()[6]->Lighed);
  EXPECT_TRUE(rows()->Checked(5));
  EXPECT_TRUE(rows()->Checked(6));
  EXPECT_FALSE(rows()->Checked(4));
}

} // namespace

namespace {

// A click redraws only the changed atoms' part of the board picture: the
// picture is the same as one drawn whole.
TEST_F(OperationList, ClickLeavesTheSamePictureAsAFullRedraw) {
  // Atom 8 is a wide text, so the partly redrawn area must cover it. After checking rows 8 and 4,
  // the picture is copied before RebuildBitmap redraws it whole.
  aAppend(tText, tMarker, 2500, 2500, 0, 1, 2, 0, "Wide text");
  f.gReconstruct();
  f.List->SetCurrentRow(2);
  UserChecks(8, true);
  UserChecks(4, true);
  const QImage partial = MyBitmap.copy();
  RebuildBitmap();
  EXPECT_TRUE(partial == MyBitmap);
}

} // namespace

namespace {

// Between a change of the board and the next rebuild the list and the board
// may differ in length: the handlers walk the shorter of the two.
TEST_F(OperationList, HandlersWalkTheShorterOfListAndBoard) {
  // Atom 8 is appended and selected without gReconstruct, so the board has nine atoms and the list
  // eight rows. ReCheckList leaves atom 8's Select untouched.
  aAppend(tHole, tCut, 100, 100, 0, 0, 100, 0, "")->Select = true; // no row yet
  UserChecks(0, true);
  f.ReCheckList();
  EXPECT_EQ(rows()->rowCount(), 8);
  EXPECT_TRUE(EditorWindow::Atoms()[8]->Select);

  // Removing atoms 5 and 6 leaves seven atoms behind eight rows. Row 7 then has no atom, and the
  // click, filter and mouse handlers must not reach past the board.
  aDeleteWhere([](const tAtom &a) { return a.Typ == tText || a.Typ == tRectangle; }); // rows left over
  UserChecks(7, true);
  f.lSelAll->click();
  f.ListMouseDown();
  f.List->SetCurrentRow(7);
  f.ListMouseMove();
  f.ListMouseUp();
  EXPECT_EQ(EditorWindow::Atoms().size(), 7u);
  f.gReconstruct();
  EXPECT_EQ(rows()->rowCount(), 7);
}

} // namespace
