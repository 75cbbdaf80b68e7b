// The keyboard of the board editor: the tool keys, Esc, undo and redo, the
// cursor steps with Alt, the manual jog keys of the machine page, and that
// the focused control still gets every key.
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include "app/editor_tools.h"
#include "app/operation_list.h"
#include "tests/app/editor_driver.h"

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
  for (QWidget *c = w; c && c->parentWidget(); c = c->parentWidget()) {
    auto *tabs = qobject_cast<QStackedWidget *>(c->parentWidget())
                     ? qobject_cast<QTabWidget *>(c->parentWidget()->parentWidget())
                     : nullptr;
    if (tabs)
      tabs->setCurrentWidget(c);
  }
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
