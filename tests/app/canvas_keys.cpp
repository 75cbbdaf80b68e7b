// The keyboard of the board editor: the tool keys, Esc, undo and redo, the
// cursor steps with Alt, the manual jog keys of the machine page, and that
// the focused control still gets every key.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include "app/editor_tools.h"
#include "app/operation_list.h"
#include "tests/app/editor_driver.h"
#include "tests/support/modal.h"
#include "tests/support/tempdir.h"

namespace {

struct ToolKeyCase {
  const char *name;
  char key;
  uint8_t typ, layer;
};

class ToolKeys : public testing::TestWithParam<ToolKeyCase> {};

TEST_P(ToolKeys, ChooseTheirPresetInEitherCase) {
  const ToolKeyCase &c = GetParam();
  EditorWindow e;
  for (const char k : {c.key, static_cast<char>(c.key - 'A' + 'a')}) {
    e.f.msbEdit->trigger(); // back to the mouse tool
    if (MyTyp != tBegin)
      e.f.msbEdit->trigger();
    ASSERT_EQ(MyTyp, tBegin);
    e.Type(QString(QChar(k)));
    EXPECT_EQ(MyTyp, c.typ) << k;
    EXPECT_EQ(MyLayer, c.layer) << k;
  }
  e.f.mChKeyEn->setChecked(false); // without keyboard control nothing changes
  e.f.msbEdit->trigger();
  if (MyTyp != tBegin)
    e.f.msbEdit->trigger();
  e.Type(QString(QChar(c.key)));
  EXPECT_EQ(MyTyp, tBegin);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ToolKeys,
    testing::Values(ToolKeyCase{"Q", 'Q', tWay, tCopper}, ToolKeyCase{"X", 'X', tWay, tCopper},
                    ToolKeyCase{"W", 'W', tCircle, tCopper}, ToolKeyCase{"E", 'E', tWay, tBackCp},
                    ToolKeyCase{"R", 'R', tCircle, tBackCp}, ToolKeyCase{"A", 'A', tWay, tMarker},
                    ToolKeyCase{"B", 'B', tWay, tMarker}, ToolKeyCase{"S", 'S', tCircle, tMarker},
                    ToolKeyCase{"D", 'D', tText, tMarker}, ToolKeyCase{"V", 'V', tText, tMarker},
                    ToolKeyCase{"C", 'C', tComponent, tMarker}, ToolKeyCase{"Y", 'Y', tHole, tCut},
                    ToolKeyCase{"Z", 'Z', tHole, tCut}),
    [](const testing::TestParamInfo<ToolKeyCase> &i) { return std::string(i.param.name); });

TEST(EditorKeys, EscLeavesThePathThenTheToolThenTheMouseTool) {
  EditorWindow e;
  pAtom h = aAppend(tHole, tCut, 1000, 1000, 0, 0, 100, 0, "");
  e.f.sbUpWay->click();
  e.Click(1000, 1000);
  ASSERT_NE(FromX, -1);
  e.Key(Qt::Key_Escape); // a path in progress only ends
  EXPECT_EQ(FromX, -1);
  EXPECT_EQ(MyTyp, tWay);
  e.Key(Qt::Key_Escape); // no path: the mouse tool
  EXPECT_EQ(MyTyp, tBegin);
  h->Select = true;
  e.Key(Qt::Key_Escape); // the mouse tool becomes the select tool
  EXPECT_EQ(MyTyp, tSelect);
  EXPECT_FALSE(h->Select);
}

TEST(EditorKeys, CtrlZUndoesAndCtrlShiftZRedoesThroughTheMenu) {
  EditorWindow e;
  QSignalSpy back(e.f.mBack, &QAction::triggered), forward(e.f.mFoward, &QAction::triggered);
  e.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(back.count(), 1);
  EXPECT_EQ(forward.count(), 0);
  e.Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(back.count(), 1);
  EXPECT_EQ(forward.count(), 1);
}

TEST(EditorKeys, AltArrowsStepTheCursorByTheGridButNotOverTheEdge) {
  EditorWindow e;
  e.f.sbUpCircle->click();
  e.Move(1000, 50); // less than one grid step from the top edge
  const int y = mrY;
  e.Key(Qt::Key_Up, Qt::AltModifier);
  EXPECT_EQ(mrY, y);
  e.Key(Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(mrY, y + iNumToPix(iGridStep));
  e.Key(Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(MyX, 1100);
  e.Key(Qt::Key_Return); // a left release at the cursor
  ASSERT_EQ(EditorWindow::Atoms().size(), 1u);
  EXPECT_EQ(EditorWindow::Atoms()[0]->X, 1100);
  EXPECT_EQ(EditorWindow::Atoms()[0]->Y, 150);
}

TEST(EditorKeys, WithoutAMousePositionEnterAndSpaceDoNothing) {
  EditorWindow e;
  aAppend(tHole, tCut, 1000, 1000, 0, 0, 100, 0, "")->Select = true;
  mrX = -1;
  mrY = -10;
  e.Key(Qt::Key_Space);
  EXPECT_EQ(EditorWindow::Atoms()[0]->X, 1000);
  EXPECT_EQ(aBaseIndex, 0);
  e.f.sbMyHole->click();
  e.Key(Qt::Key_Return);
  EXPECT_EQ(EditorWindow::Atoms().size(), 1u);
}

TEST(EditorKeys, TheFocusedControlStillGetsTheKey) {
  EditorWindow e;
  e.f.sbMyLabel->click();
  e.f.ECut_Text->setFocus();
  e.Type("ab"); // typed by the field itself, not doubled by the text tool
  EXPECT_EQ(e.f.ECut_Text->text(), "ab");
  e.Key(Qt::Key_Backspace);
  EXPECT_EQ(e.f.ECut_Text->text(), "a");
  e.f.tCompName->setFocus();
  e.Type("xy");
  EXPECT_EQ(e.f.tCompName->text(), "xy");
  EXPECT_EQ(e.f.ECut_Text->text(), "a");
}

// Brings the pages that hold the control to the front and gives it the
// focus, as a click into it does.
void ShowAndFocus(QWidget *w) {
  EditorWindow::ShowPages(w);
  w->setFocus();
}

// A text field with the focus keeps Enter, Space, Delete, Backspace and the
// letters typed into it: no tool key, no turn or deletion of the selection.
class FieldKeys : public testing::TestWithParam<const char *> {};

TEST_P(FieldKeys, StayWithTheFocusedField) {
  EditorWindow e;
  aAppend(tHole, tCut, 1000, 1000, 0, 0, 100, 0, "")->Select = true;
  e.Move(1500, 1500);
  auto *field = e.f.findChild<QWidget *>(GetParam());
  ASSERT_NE(field, nullptr);
  ShowAndFocus(field);
  ASSERT_TRUE(field->hasFocus());
  const int page = e.f.PageControl->currentIndex();
  ASSERT_EQ(MyTyp, tBegin);
  e.Type("knc x"); // c: component tool, x: path tool, space: turn the selection
  for (Qt::Key k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Delete, Qt::Key_Backspace})
    e.Key(k);
  EXPECT_EQ(e.f.PageControl->currentIndex(), page);
  EXPECT_EQ(MyTyp, tBegin);
  ASSERT_EQ(EditorWindow::Atoms().size(), 1u);
  EXPECT_EQ(EditorWindow::Atoms()[0]->X, 1000);
  EXPECT_EQ(aBaseIndex, 0);
  if (auto *edit = qobject_cast<QLineEdit *>(field)) {
    EXPECT_TRUE(edit->text().endsWith("knc ")) << edit->text().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Fields, FieldKeys,
                         testing::Values("sDrill", "sCut_FromX", "egCodeExt", "dxfLCooper", "mPrecode"),
                         [](const testing::TestParamInfo<const char *> &i) { return std::string(i.param); });

// The board, the lists and the buttons keep the key rules: Enter places the
// tool's object at the cursor, Delete deletes the checked atoms.
TEST(EditorKeys, OutsideTextFieldsTheKeysActOnTheBoard) {
  EditorWindow e;
  e.f.sbMyHole->click();
  e.Move(1500, 1500);
  ShowAndFocus(e.f.sDrill);
  e.Key(Qt::Key_Return); // "Priemer frézy" keeps its Enter
  EXPECT_TRUE(EditorWindow::Atoms().empty());
  e.f.sDrill->clearFocus();
  e.Key(Qt::Key_Return);
  ASSERT_EQ(EditorWindow::Atoms().size(), 1u);

  e.f.sbMyLabel->click();
  e.f.ECut_Text->setText("T");
  ShowAndFocus(e.f.sWidth);
  e.Type("5");
  e.Key(Qt::Key_Backspace);
  EXPECT_EQ(e.f.ECut_Text->text(), "T"); // the text tool does not type along

  e.f.msbEdit->trigger(); // back to the mouse tool
  if (MyTyp != tBegin)
    e.f.msbEdit->trigger();
  ASSERT_EQ(MyTyp, tBegin);
  EditorWindow::Atoms()[0]->Select = true;
  ShowAndFocus(e.f.List);
  ASSERT_TRUE(e.f.List->hasFocus());
  e.Key(Qt::Key_Delete);
  EXPECT_TRUE(EditorWindow::Atoms().empty());
}

TEST(EditorKeys, ManualJogKeysClickTheJogButtonsOnTheManualSheetOnly) {
  EditorWindow e;
  QSignalSpy up(e.f.spBtnUp, &QToolButton::clicked), zDown(e.f.spBtnZDown, &QToolButton::clicked),
      save(e.f.spSave, &QPushButton::clicked);
  e.Key(Qt::Key_Up);
  EXPECT_EQ(up.count(), 0);
  e.f.PageControl->setCurrentIndex(7);
  e.f.pcSender->setCurrentIndex(3);
  if (QWidget *focus = QApplication::focusWidget())
    focus->clearFocus();
  e.Key(Qt::Key_Up);
  e.Key(Qt::Key_PageDown);
  e.Key(Qt::Key_Return);
  EXPECT_EQ(up.count(), 1);
  EXPECT_EQ(zDown.count(), 1);
  EXPECT_EQ(save.count(), 1);
  e.f.spLength->setFocus(); // typing into a jog field moves nothing
  e.Key(Qt::Key_Up);
  EXPECT_EQ(up.count(), 1);
}

} // namespace

namespace {

std::string FieldText(QWidget *w) {
  if (auto *edit = qobject_cast<QLineEdit *>(w))
    return edit->text().toStdString();
  if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
    return spin->text().toStdString();
  if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
    return memo->toPlainText().toStdString();
  return {};
}

// The control that has the keyboard focus, by name.
std::string Focused() {
  const QWidget *w = QApplication::focusWidget();
  return w ? w->objectName().toStdString() : "(none)";
}

// A click on the board takes the keys back from the field typed in last:
// the tool key, Enter and Esc that follow act on the board.
class ClickOnTheBoard : public testing::TestWithParam<const char *> {};

TEST_P(ClickOnTheBoard, TakesTheKeysBackFromTheField) {
  EditorWindow e;
  auto *field = e.f.findChild<QWidget *>(GetParam());
  ASSERT_NE(field, nullptr);
  EditorWindow::ClickInto(field);
  ASSERT_EQ(Focused(), GetParam());
  e.Type("7");
  const std::string typed = FieldText(field);
  e.Click(1500, 1500); // the mouse tool finds nothing there
  EXPECT_EQ(Focused(), "PaintBox");
  e.Type("y"); // hole tool
  EXPECT_EQ(MyTyp, tHole);
  e.Key(Qt::Key_Return); // a hole at the cursor
  e.Key(Qt::Key_Escape); // back to the mouse tool
  EXPECT_EQ(MyTyp, tBegin);
  EXPECT_EQ(FieldText(field), typed);
  ASSERT_EQ(EditorWindow::Atoms().size(), 1u);
  EXPECT_EQ(EditorWindow::Atoms()[0]->Typ, tHole);
  EXPECT_EQ(EditorWindow::Atoms()[0]->X, 1500);
}

INSTANTIATE_TEST_SUITE_P(Fields, ClickOnTheBoard,
                         testing::Values("egCodeExt", "sCut_Hole", "sDrill", "tCompName", "mPrecode"),
                         [](const testing::TestParamInfo<const char *> &i) { return std::string(i.param); });

// Ways of choosing a tool after "Diera Ø" was used and then the file
// extension typed in: none leaves the keys in a field, so what is typed
// next goes to the tool.
struct ToolChoiceCase {
  const char *name;
  void (*choose)(EditorWindow &);
  const char *typed; // then Enter
  uint8_t kind;      // of the one atom placed
  const char *text;  // its name
};

void PrintTo(const ToolChoiceCase &c, std::ostream *os) { *os << c.name; }

class ChoosingATool : public testing::TestWithParam<ToolChoiceCase> {};

TEST_P(ChoosingATool, LeavesNoFieldWithTheKeys) {
  const ToolChoiceCase &c = GetParam();
  EditorWindow e;
  EditorWindow::ClickInto(e.f.sCut_Hole);
  e.Type("2");
  EditorWindow::ClickInto(e.f.egCodeExt);
  e.Type("x");
  const std::string extension = FieldText(e.f.egCodeExt);
  e.Move(1500, 1500);
  c.choose(e);
  EXPECT_EQ(Focused(), "PaintBox");
  e.Type(c.typed);
  e.Key(Qt::Key_Return);
  EXPECT_EQ(FieldText(e.f.egCodeExt), extension);
  ASSERT_EQ(EditorWindow::Atoms().size(), 1u);
  EXPECT_EQ(EditorWindow::Atoms()[0]->Typ, c.kind);
  EXPECT_EQ(EditorWindow::Atoms()[0]->Name, std::string(c.text));
  EXPECT_EQ(EditorWindow::Atoms()[0]->X, 1500);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ChoosingATool,
    testing::Values(
        ToolChoiceCase{"TextPreset",
                       [](EditorWindow &e) { QTest::mouseClick(e.f.sbMyLabel, Qt::LeftButton); }, "TEST1",
                       tText, "TEST1"},
        ToolChoiceCase{"LayerButton",
                       [](EditorWindow &e) { QTest::mouseClick(e.f.sbCut, Qt::LeftButton); }, "y", tHole, ""},
        ToolChoiceCase{"EditMenu", [](EditorWindow &e) { e.f.msbEdit->trigger(); }, "y", tHole, ""},
        ToolChoiceCase{"MarkMenu", [](EditorWindow &e) { e.f.mSetTo254->trigger(); }, "y", tHole, ""},
        // A tool key typed while a check box of another page has the focus.
        ToolChoiceCase{"ToolKey",
                       [](EditorWindow &e) {
                         EditorWindow::ClickInto(e.f.chAddName);
                         e.Type("d");
                       },
                       "TEST1", tText, "TEST1"}),
    [](const testing::TestParamInfo<ToolChoiceCase> &i) { return std::string(i.param.name); });

// The text tool's own field keeps Backspace and the characters typed into
// it; Enter places the text and Esc returns to the mouse tool.
struct TextFieldKeyCase {
  const char *name;
  Qt::Key key;
  size_t atoms;
  uint8_t tool;
  const char *focus; // afterwards
};

void PrintTo(const TextFieldKeyCase &c, std::ostream *os) { *os << c.name; }

class TextToolField : public testing::TestWithParam<TextFieldKeyCase> {};

TEST_P(TextToolField, EnterAndEscAct) {
  const TextFieldKeyCase &c = GetParam();
  EditorWindow e;
  QTest::mouseClick(e.f.sbMyLabel, Qt::LeftButton);
  e.Move(1500, 1500);
  EditorWindow::ClickInto(e.f.ECut_Text);
  ASSERT_EQ(Focused(), "ECut_Text");
  e.Type("ABC");
  e.Key(Qt::Key_Backspace);
  EXPECT_EQ(FieldText(e.f.ECut_Text), "AB"); // typed once, by the field
  e.Key(c.key);
  EXPECT_EQ(MyTyp, c.tool);
  EXPECT_EQ(Focused(), c.focus);
  ASSERT_EQ(EditorWindow::Atoms().size(), c.atoms);
  if (c.atoms) {
    EXPECT_EQ(EditorWindow::Atoms()[0]->Typ, tText);
    EXPECT_EQ(EditorWindow::Atoms()[0]->Name, "AB");
    EXPECT_EQ(EditorWindow::Atoms()[0]->X, 1500);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TextToolField,
    testing::Values(TextFieldKeyCase{"Return", Qt::Key_Return, 1, tText, "ECut_Text"},
                    TextFieldKeyCase{"KeypadEnter", Qt::Key_Enter, 1, tText, "ECut_Text"},
                    TextFieldKeyCase{"Escape", Qt::Key_Escape, 0, tBegin, "PaintBox"}),
    [](const testing::TestParamInfo<TextFieldKeyCase> &i) { return std::string(i.param.name); });

// The program starts with the mouse tool chosen: the keys go to the board.
TEST(EditorKeys, AtStartTheBoardHasTheKeys) {
  EditorWindow e;
  EXPECT_EQ(Focused(), "PaintBox");
  e.Move(1500, 1500);
  e.Type("y");
  e.Key(Qt::Key_Return);
  ASSERT_EQ(EditorWindow::Atoms().size(), 1u);
  EXPECT_EQ(EditorWindow::Atoms()[0]->Typ, tHole);
}

} // namespace

namespace {

// Tab where the user types moves on to the next control and leaves the
// chosen tool alone; only while the board has the keys does it set the
// neutral tool, after which a click on the board places nothing.
struct TabCase {
  const char *name;
  const char *field; // clicked into after the tool is chosen; none: the board keeps the keys
  const char *focus; // afterwards, where it is known
  uint8_t tool;
};

void PrintTo(const TabCase &c, std::ostream *os) { *os << c.name; }

class TabKey : public testing::TestWithParam<TabCase> {};

TEST_P(TabKey, SetsTheNeutralToolOnlyOnTheBoard) {
  const TabCase &c = GetParam();
  EditorWindow e;
  QTest::mouseClick(e.f.sbUpCircle, Qt::LeftButton);
  if (c.field)
    EditorWindow::ClickInto(e.f.findChild<QWidget *>(c.field));
  ASSERT_EQ(Focused(), c.field ? c.field : "PaintBox");
  e.Key(Qt::Key_Tab);
  EXPECT_EQ(MyTyp, c.tool);
  if (c.focus) {
    EXPECT_EQ(Focused(), c.focus);
  }
  e.Click(1500, 1500);
  EXPECT_EQ(EditorWindow::Atoms().size(), c.tool == tCircle ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Where, TabKey,
    testing::Values(TabCase{"Board", nullptr, nullptr, tPosHan},
                    TabCase{"SpinField", "sCut_Hole", "sCut_Circle", tCircle},
                    TabCase{"TextField", "tCompName", nullptr, tCircle},
                    TabCase{"Memo", "mPrecode", "mPrecode", tCircle}, // a memo types the Tab
                    TabCase{"CheckBox", "chSaveGCode", "chSaveGCode_Bk", tCircle}),
    [](const testing::TestParamInfo<TabCase> &i) { return std::string(i.param.name); });

// A new user's steps: a new file, the tool bar's "Dolný kruh", the
// "Projekt" page, the board's width typed in and Tab on to its height; the
// next click on the board places the circle.
TEST(EditorKeys, TabFromTheBoardWidthToItsHeightKeepsTheCircleTool) {
  EditorWindow e;
  aAppend(tHole, tCut, 1000, 1000, 0, 0, 100, 0, "");
  e.ChooseMenu("Súbor", "Nový súbor");
  EXPECT_TRUE(EditorWindow::Atoms().empty());
  QTest::mouseClick(e.f.sbUpCircle, Qt::LeftButton);
  EditorWindow::ClickTab(e.f.PageControl, "Projekt");
  ASSERT_EQ(e.f.PageControl->currentIndex(), 0);
  EditorWindow::ClickInto(e.f.sWidth);
  ASSERT_EQ(Focused(), "sWidth");
  e.Type("5");
  e.Key(Qt::Key_Tab);
  EXPECT_EQ(Focused(), "sHeight");
  EXPECT_EQ(MyTyp, tCircle);
  e.Click(1500, 1500);
  ASSERT_EQ(EditorWindow::Atoms().size(), 1u);
  EXPECT_EQ(EditorWindow::Atoms()[0]->Typ, tCircle);
  EXPECT_EQ(EditorWindow::Atoms()[0]->Layer, tCopper);
  EXPECT_EQ(EditorWindow::Atoms()[0]->X, 1500);
}

size_t Contours() {
  size_t n = 0;
  for (const pAtom a : EditorWindow::Atoms())
    n += a->Typ == tRectangle && a->Layer == tContour;
  return n;
}

// After "Kontúra na celú plochu" the board has the keys: Space turns the
// selection about the cursor instead of adding a second contour.
TEST(EditorKeys, SpaceAfterTheFullBoardContourTurnsTheSelection) {
  EditorWindow e;
  aAppend(tHole, tCut, 1000, 1000, 0, 0, 100, 0, "");
  e.f.gReconstruct();
  e.Click(1000, 1000); // the mouse tool selects the hole
  ASSERT_TRUE(EditorWindow::Atoms()[0]->Select);
  e.Move(1500, 1500); // the pivot of the turn
  EditorWindow::ClickTab(e.f.PageControl, "Parameter");
  QSignalSpy pressed(e.f.bCut_FullRect, &QPushButton::clicked);
  QTest::mouseClick(e.f.bCut_FullRect, Qt::LeftButton);
  EXPECT_EQ(Focused(), "PaintBox");
  EXPECT_EQ(Contours(), 1u);
  const int undo = aBaseIndex;
  e.Key(Qt::Key_Space);
  EXPECT_EQ(pressed.count(), 1);
  EXPECT_EQ(Contours(), 1u);
  const pAtom hole = EditorWindow::Atoms()[0];
  EXPECT_EQ(hole->Typ, tHole);
  EXPECT_EQ(hole->X, 2000);
  EXPECT_EQ(hole->Y, 1000);
  EXPECT_EQ(aBaseIndex, undo + 1);
}

// Every page button that changes the board gives the board the keys once
// it has acted, also from a field the user typed in last and after a file
// dialog: Space does not press it again and a tool key chooses a tool.
struct BoardButtonCase {
  const char *button;
  const char *field; // clicked into first, or none
  const char *file;  // chosen in the dialog the button opens, or none
};

void PrintTo(const BoardButtonCase &c, std::ostream *os) { *os << c.button; }

class BoardButton : public testing::TestWithParam<BoardButtonCase> {
protected:
  // A small layer set: a bottom copper track and a drill file beside it,
  // and a DXF drawing.
  std::string Path(const char *file) {
    WriteBytes(dir_.file("board.GBL"), "G75*\n%MOMM*%\n%FSLAX24Y24*%\n%ADD10C,0.5000*%\nD10*\n"
                                       "X100000Y100000D02*\nX200000Y100000D01*\nM02*\n");
    WriteBytes(dir_.file("board.drl"), "M48\nMETRIC\nT1C0.8\n%\nT1\nX015000Y010000\n");
    return std::string(file) == "dxf" ? std::string(TF_TEST_DATA) + "/dxf-pcbtoolsext/ref_dxf_metric.dxf"
                                      : dir_.file(file);
  }
  TempDir dir_;
};

TEST_P(BoardButton, GivesTheBoardTheKeys) {
  const BoardButtonCase &c = GetParam();
  EditorWindow e;
  auto *button = e.f.findChild<QAbstractButton *>(c.button);
  ASSERT_NE(button, nullptr);
  if (c.field)
    EditorWindow::ClickInto(e.f.findChild<QWidget *>(c.field));
  EditorWindow::ShowPages(button);
  if (c.file)
    OnNextModal([path = QString::fromStdString(Path(c.file))](QWidget *w) {
      auto *dialog = qobject_cast<QFileDialog *>(w);
      ASSERT_NE(dialog, nullptr);
      dialog->findChild<QLineEdit *>("fileNameEdit")->setText(path);
      static_cast<QDialog *>(dialog)->accept();
    });
  QSignalSpy pressed(button, &QAbstractButton::clicked);
  QTest::mouseClick(button, Qt::LeftButton);
  if (c.file) {
    EXPECT_FALSE(EditorWindow::Atoms().empty()); // the file was read
    e.Activate(); // the window system gives the window back after the dialog
  }
  EXPECT_EQ(Focused(), "PaintBox");
  e.Key(Qt::Key_Space);
  EXPECT_EQ(pressed.count(), 1);
  e.Type("y");
  EXPECT_EQ(MyTyp, tHole);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, BoardButton,
    testing::Values(
        BoardButtonCase{"bCut_FullRect", "sCut_Hole", nullptr}, BoardButtonCase{"bCut_GoTo", "sCut_FromX", nullptr},
        BoardButtonCase{"bCut_PutTo", "sCut_ToX", nullptr}, BoardButtonCase{"lSelAll", "List", nullptr},
        BoardButtonCase{"lUnSelAll", "List", nullptr}, BoardButtonCase{"lGroupIn", "List", nullptr},
        BoardButtonCase{"lGroupOut", "List", nullptr}, BoardButtonCase{"imfOpenFile", nullptr, "board.GBL"},
        BoardButtonCase{"imfOsX", nullptr, nullptr}, BoardButtonCase{"imfOsY", nullptr, nullptr},
        BoardButtonCase{"excOpen", "excExponent", "board.drl"}, BoardButtonCase{"excRefresh", "excExponent", nullptr},
        BoardButtonCase{"ExcOsX", "excExponent", nullptr}, BoardButtonCase{"ExcOsY", "excExponent", nullptr},
        BoardButtonCase{"clpOpen", "clpDrill", "board.GBL"}, BoardButtonCase{"clpRefresh", "clpDrill", nullptr},
        BoardButtonCase{"clpOsX", "clpDrill", nullptr}, BoardButtonCase{"clpOsY", "clpDrill", nullptr},
        BoardButtonCase{"dxfOpen", "dxfLCooper", "dxf"}, BoardButtonCase{"dxfRefresh", "dxfLCooper", nullptr},
        BoardButtonCase{"dxfOsX", "dxfLCooper", nullptr}, BoardButtonCase{"dxfOsY", "dxfLCooper", nullptr},
        BoardButtonCase{"imgOsX", "imgDPI", nullptr}, BoardButtonCase{"imgOsY", "imgDPI", nullptr},
        BoardButtonCase{"ImgMetod1", "imgDPI", nullptr}, BoardButtonCase{"ImgMetod2", "imgDPI", nullptr},
        BoardButtonCase{"imgMetod3", "imgDPI", nullptr}),
    [](const testing::TestParamInfo<BoardButtonCase> &i) { return std::string(i.param.button); });

} // namespace
