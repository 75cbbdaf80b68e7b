// The component library page: list and tree, loading a component, its
// orientation, and saving the board as a component.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "app/formbuild.h"
#include "files/textfile.h"
#include "files/zk3loadsave.h"
#include "files/zk3loadsave_library.h"
#include "model/zk3atom.h"
#include "render/zk3graphics.h"
#include "tests/app/window_fixture.h"

namespace fs = std::filesystem;

namespace {

// Collects the text of each row of ComponentList in display order, so a test can compare the whole
// list at once, sort order included.
QStringList ListRows(TForm1 &f) {
  QStringList rows;
  for (int i = 0; i < f.ComponentList->count(); i++)
    rows << f.ComponentList->item(i)->text();
  return rows;
}

// Reads column 0 of each direct child of one tree node, which gives the components filed under one
// category node.
QStringList Children(QTreeWidgetItem *node) {
  QStringList names;
  for (int i = 0; i < node->childCount(); i++)
    names << node->child(i)->text(0);
  return names;
}

// Counts the atoms chained from adbComponent->bAtom through Next; a file from Component() with a
// category loads as 2, the metadata row and the hole, and an emptied component gives 0.
int ContainerSize() {
  int n = 0;
  for (pAtom a = adbComponent->bAtom; a; a = a->Next)
    n++;
  return n;
}

// A component file with category `cat` (no metadata row when cat < 0).
void Component(const TempDir &dir, const std::string &file, int cat) {
  // Every file goes into TarnLib under the given directory, created here when it is missing: a
  // header row, an optional row starting with 255 whose seventh field is the category, then one
  // atom row.
  fs::create_directories(dir.path() / "TarnLib");
  std::string text = "Type |Layer|  X  |  Y  | ToX | ToY |  R  | Name|\r\n";
  if (cat >= 0)
    text += "255|0|1000|1000|100|100|" + std::to_string(cat) + "|0|" + file + "|\r\n";
  text += "1|110|300|100|300|100|80|0||\r\n";
  WriteBytes(dir.file("TarnLib/" + file), text);
}

// No component file is written before start, so the list is empty while the tree still shows its
// 20 category nodes, each with an icon, and the status text does not report loaded components.
TEST(ComponentLibrary, WithoutTheFolderTheTreeHoldsTheTwentyCategories) {
  WindowFixture w;
  TForm1 &f = w.start();
  EXPECT_EQ(f.ComponentList->count(), 0);
  ASSERT_EQ(f.ComponentTree->topLevelItemCount(), 20);
  EXPECT_EQ(f.ComponentTree->topLevelItem(0)->text(0), "Rezistor");
  EXPECT_EQ(f.ComponentTree->topLevelItem(19)->text(0), QString::fromUtf8("Iné"));
  EXPECT_FALSE(f.ComponentTree->topLevelItem(0)->icon(0).isNull());
  EXPECT_FALSE(f.panelText(0).startsWith(QString::fromUtf8("Načítané")));
}

TEST(ComponentLibrary, ListIsSortedAndTheTreeGroupsByCategory) {
  WindowFixture w;
  Component(w.dir(), "b.tnf", 1);
  Component(w.dir(), "A.tnf", 3);
  Component(w.dir(), "a.tnf", -1);
  Component(w.dir(), "Foo.TNF", 19);
  Component(w.dir(), "zz.tnf", 25);
  // A directory named like a component and a .txt file sit beside the five files; neither may
  // appear, so the list must have exactly five rows.
  fs::create_directories(w.dir().path() / "TarnLib" / "dir.tnf");
  WriteBytes(w.dir().file("TarnLib/notes.txt"), "x");
  TForm1 &f = w.start();
  // Extensions are dropped and the order ignores case: "a" and "A" both come before "b", and
  // "Foo.TNF" still counts as a component.
  EXPECT_EQ(ListRows(f), (QStringList{"a", "A", "b", "Foo", "zz"}));
  EXPECT_TRUE(f.ComponentList->item(0)->icon().isNull()); // no metadata row
  EXPECT_TRUE(f.ComponentList->item(4)->icon().isNull()); // category 25 has no picture
  EXPECT_FALSE(f.ComponentList->item(1)->icon().isNull());
  // Category 1 lands in node 0, 3 in node 5 and 19 in node 18, so the node index is not the
  // category number; "a" (no category) and "zz" (category 25) get no node, which leaves 3 leaves.
  EXPECT_EQ(Children(f.ComponentTree->topLevelItem(0)), QStringList{"b"});   // "Rezistor", 1
  EXPECT_EQ(Children(f.ComponentTree->topLevelItem(5)), QStringList{"A"});   // category 3
  EXPECT_EQ(Children(f.ComponentTree->topLevelItem(18)), QStringList{"Foo"}); // category 19
  int leaves = 0;
  for (int i = 0; i < 20; i++)
    leaves += f.ComponentTree->topLevelItem(i)->childCount();
  EXPECT_EQ(leaves, 3);
  EXPECT_EQ(f.panelText(0), QString::fromUtf8("Načítané 5 komponenty."));
}

TEST(ComponentLibrary, ClickingARowLoadsItsFileEvenWithAnUpperCaseExtension) {
  WindowFixture w;
  Component(w.dir(), "Foo.TNF", 19);
  TForm1 &f = w.start();
  QListWidgetItem *row = f.ComponentList->item(0);
  // The click goes to the centre of the row's rectangle in the viewport, so the row's click
  // handling runs as it does for a user.
  QTest::mouseClick(f.ComponentList->viewport(), Qt::LeftButton, {},
                    f.ComponentList->visualItemRect(row).center());
  EXPECT_EQ(ContainerSize(), 2); // metadata row and the hole
  EXPECT_EQ(MyTyp, tComponent);
  EXPECT_EQ(MyLayer, tMarker);
  EXPECT_EQ(f.PageControl->currentIndex(), 2);

  // A category node has no file: the component is emptied.
  f.ComponentTree->setCurrentItem(f.ComponentTree->topLevelItem(0));
  f.ComponentTreeClick(f.ComponentTree);
  EXPECT_EQ(ContainerSize(), 0);
  f.ComponentTree->setCurrentItem(f.ComponentTree->topLevelItem(18)->child(0));
  f.ComponentTreeClick(f.ComponentTree);
  EXPECT_EQ(ContainerSize(), 2);
}

TEST(ComponentLibrary, SavingTheBoardAsAComponent) {
  WindowFixture w;
  TForm1 &f = w.start();
  aAppend(tHole, tCut, 1000, 1000, 0, 0, 80, 0, "");
  f.PageControl->setCurrentIndex(3);
  f.sbSaveComponent->click();
  EXPECT_EQ(f.panelText(3).trimmed(), QString::fromUtf8("Zadaj názov komponentu."));
  EXPECT_EQ(f.PageControl->currentIndex(), 0);
  EXPECT_TRUE(fs::is_empty(w.dir().path() / "TarnLib"));

  // Each name holds a path separator, is a dot name or holds a tab; all are refused, TarnLib stays
  // empty and no up.tnf appears in the parent folder.
  for (const char *bad : {"../up", "a/b", "a\\b", ".", "..", "tab\there"}) {
    f.tCompName->setText(bad);
    f.sbSaveComponent->click();
    EXPECT_TRUE(f.panelText(3).startsWith(QString::fromUtf8("Názov komponentu nie je platný"))) << bad;
  }
  EXPECT_TRUE(fs::is_empty(w.dir().path() / "TarnLib"));
  EXPECT_FALSE(fs::exists(w.dir().path() / "up.tnf"));

  f.tCompName->setText("cap");
  // Index 1 of the type box is category 9, which the tree files under node 1.
  f.cComponentType->box()->setCurrentIndex(1); // "Kondenzátor", category 9
  f.sbSaveComponent->click();
  EXPECT_EQ(f.panelText(3).trimmed(), QString::fromUtf8("Komponent bol uložený ako súbor: TarnLib/cap.tnf"));
  EXPECT_TRUE(f.tCompName->text().isEmpty());
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadTextLines(w.dir().file("TarnLib/cap.tnf"), lines));
  ASSERT_GE(lines.size(), 3u);
  // lines[1] is the metadata row after the header; it must carry category 9 followed by 0 and the
  // file name.
  EXPECT_EQ(lines[1].substr(0, 4), "255|");
  EXPECT_NE(lines[1].find("|9|0|cap.tnf|"), std::string::npos) << lines[1];
  EXPECT_EQ(ListRows(f), QStringList{"cap"});
  EXPECT_EQ(Children(f.ComponentTree->topLevelItem(1)), QStringList{"cap"});
}

TEST(ComponentLibrary, RotateStepsThroughFourQuarterTurns) {
  WindowFixture w;
  TForm1 &f = w.start();
  struct State {
    bool rotate, flopX, flopY;
  } const expect[] = {{true, true, false}, {false, true, true}, {true, false, true}, {false, false, false}};
  for (const State &s : expect) {
    f.cComponentRotate();
    EXPECT_EQ(f.ComponentRotate->isChecked(), s.rotate);
    EXPECT_EQ(f.ComponentFlopX->isChecked(), s.flopX);
    EXPECT_EQ(f.ComponentFlopY->isChecked(), s.flopY);
    EXPECT_EQ(comRotate, s.rotate);
    EXPECT_EQ(comFlopX, s.flopX);
    EXPECT_EQ(comFlopY, s.flopY);
  }
}

} // namespace
