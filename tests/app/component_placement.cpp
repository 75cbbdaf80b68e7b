// Placing a library component with the mouse on the shown window: chosen in
// the list, turned by the right button, placed by a click, undone by Ctrl+Z
// exactly once per key press.
#include <QCheckBox>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "model/zk3atom_database.h"
#include "tests/app/editor_driver.h"

namespace {

TEST(ComponentTool, ChosenComponentIsTurnedPlacedAndUndoneOnce) {
  EditorWindow e;
  TForm1 &f = e.f;
  std::filesystem::create_directories("TarnLib");
  WriteBytes("TarnLib/pin.tnf", ProjectText(6000, 4000, 1000, 500, "1|110|1200|500|1200|500|80|0|p|\r\n"));
  f.cCreateList();
  ASSERT_EQ(f.ComponentList->count(), 1);
  QTest::mouseClick(f.ComponentList->viewport(), Qt::LeftButton, {},
                    f.ComponentList->visualItemRect(f.ComponentList->item(0)).center());
  ASSERT_EQ(MyTyp, tComponent);

  e.Click(3000, 3000);
  std::vector<pAtom> atoms = EditorWindow::Atoms();
  ASSERT_EQ(atoms.size(), 2u);
  EXPECT_EQ(atoms[0]->Typ, tPosHan);
  EXPECT_EQ(atoms[0]->Name, "Uchop");
  EXPECT_EQ(atoms[1]->X, 3200);
  EXPECT_EQ(atoms[1]->Y, 3000);

  // The right button turns the component a quarter: the next one lands above.
  e.Click(3000, 3000, Qt::NoModifier, Qt::RightButton);
  EXPECT_TRUE(f.ComponentRotate->isChecked());
  e.Click(2000, 2000);
  atoms = EditorWindow::Atoms();
  ASSERT_EQ(atoms.size(), 4u);
  EXPECT_EQ(atoms[2]->Group, 2);
  EXPECT_EQ(atoms[3]->X, 2000);
  EXPECT_EQ(atoms[3]->Y, 1800);

  // One Ctrl+Z takes back one placement, not two.
  e.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(EditorWindow::Atoms().size(), 2u);
  e.Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(EditorWindow::Atoms().size(), 4u);
}

} // namespace
