// Start-up with and without a project on the command line, the autosave at
// every exit, and the size and zero-point fields a loaded project fills.
#include <QCheckBox>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "files/zk3loadsave.h"
#include "gcode/zk3gcode.h"
#include "model/zk3atom.h"
#include "render/zk3graphics.h"
#include "render/zk3view.h"
#include "tests/app/window_fixture.h"

namespace {

int AtomCount() {
  int n = 0;
  for (pAtom a = aBase; a; a = a->Next)
    n++;
  return n;
}

TEST(Startup, FirstArgumentNamesTheProject) {
  WindowFixture w;
  TempDir other;
  const std::string project = other.file("board.tnf");
  WriteBytes(project, ProjectText(4530, 2900, 150, 250,
                                  "1|110|1000|1000|0|0|80|0||\r\n3|100|500|500|1500|500|40|7|net|\r\n"));
  WriteBytes(w.dir().file("MyWork.tnf"), ProjectText(6000, 4000, 0, 0, "2|100|1|1|0|0|300|0||\r\n"));

  TForm1 &f = w.start(project);
  EXPECT_EQ(MyFileName, project);
  EXPECT_EQ(MyName, "Projekt");
  EXPECT_EQ(AtomCount(), 2);
  EXPECT_EQ(aBase->Typ, 1);
  EXPECT_EQ(iWidth, 4530);
  EXPECT_EQ(iHeight, 2900);
  EXPECT_EQ(iOffsetX, 150);
  EXPECT_EQ(iOffsetY, 250);
  EXPECT_DOUBLE_EQ(f.sWidth->value(), 45.30);
  EXPECT_DOUBLE_EQ(f.sHeight->value(), 29.00);
  EXPECT_DOUBLE_EQ(f.sOffsetY->value(), 2.50);
  // The program folder became the current folder.
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(w.dir().path()));
  // Start-up ends on the first page with the mouse tool and no correction.
  EXPECT_EQ(f.PageControl->currentIndex(), 0);
  EXPECT_EQ(MyTyp, 0);
  EXPECT_EQ(MyLayer, 0);
  EXPECT_FALSE(f.spOffsetZEnable->isChecked());
  EXPECT_EQ(f.panelText(1), "Myš");
  // The viewer is created after the main window and stays hidden.
  ASSERT_NE(Form2, nullptr);
  EXPECT_FALSE(Form2->isVisible());
  w.close();
  EXPECT_EQ(Form2, nullptr);
}

TEST(Startup, RelativeArgumentIsTakenFromTheStartFolder) {
  WindowFixture w;
  TempDir other;
  WriteBytes(other.file("board.tnf"), ProjectText(4530, 2900, 0, 0, "1|110|1000|1000|0|0|80|0||\r\n"));
  WriteBytes(w.dir().file("MyWork.tnf"), ProjectText(6000, 4000, 0, 0, ""));
  std::filesystem::current_path(other.path());
  w.start("board.tnf");
  EXPECT_EQ(std::filesystem::path(MyFileName), std::filesystem::canonical(other.path()) / "board.tnf");
  EXPECT_EQ(AtomCount(), 1);
  EXPECT_EQ(iWidth, 4530);
  w.close();
}

// A first argument that is no project (a G-code program) is not taken: the
// autosaved board is loaded and the program keeps no file name that a save
// would overwrite.
TEST(Startup, AnArgumentThatIsNoProjectFallsBackToTheAutosave) {
  WindowFixture w;
  TempDir other;
  const std::string program = other.file("board.nc");
  WriteBytes(program, "G21\r\nG0 Z2\r\nM30\r\n");
  WriteBytes(w.dir().file("MyWork.tnf"), ProjectText(6000, 4000, 0, 0, "2|100|1|1|0|0|300|0||\r\n"));
  TForm1 &f = w.start(program);
  EXPECT_TRUE(MyFileName.empty());
  EXPECT_EQ(AtomCount(), 1);
  EXPECT_EQ(f.panelText(0).trimmed(), QString::fromStdString("Súbor nie je projekt: " + program));
  w.close();
  EXPECT_EQ(ReadBytes(program), "G21\r\nG0 Z2\r\nM30\r\n");
}

TEST(Startup, WithoutArgumentTheAutosavedBoardIsLoadedAndClosingWritesIt) {
  WindowFixture w;
  WriteBytes(w.dir().file("MyWork.tnf"), ProjectText(8000, 5000, 0, 0, "2|100|100|200|0|0|300|0||\r\n"));
  w.start();
  EXPECT_TRUE(MyFileName.empty());
  EXPECT_EQ(AtomCount(), 1);
  EXPECT_EQ(iWidth, 8000);
  EXPECT_EQ(iHeight, 5000);

  aAppend(1, 110, 700, 800, 0, 0, 100, 0, "");
  w.close();
  const std::string saved = ReadBytes(w.dir().file("MyWork.tnf"));
  EXPECT_EQ(saved, ProjectText(8000, 5000, 0, 0, "2|100|100|200|0|0|300|0||\r\n1|110|700|800|0|0|100|0||\r\n",
                               "MyWork.tnf"));
}

TEST(Startup, MissingArgumentFileFallsBackToTheAutosave) {
  WindowFixture w;
  WriteBytes(w.dir().file("MyWork.tnf"), ProjectText(6000, 4000, 0, 0, "2|100|1|1|0|0|300|0||\r\n"));
  w.start(w.dir().file("gone.tnf"));
  EXPECT_TRUE(MyFileName.empty());
  EXPECT_EQ(AtomCount(), 1);
}

TEST(Startup, WithNothingToLoadTheBoardIsEmptyAndTheExitStillSavesIt) {
  WindowFixture w;
  TForm1 &f = w.start();
  EXPECT_EQ(aBase, nullptr);
  // The view takes the size fields' board size at start.
  EXPECT_EQ(iWidth, 6000);
  EXPECT_EQ(iHeight, 4000);
  EXPECT_TRUE(f.comStatus->toPlainText().isEmpty());
  w.close();
  EXPECT_EQ(ReadBytes(w.dir().file("MyWork.tnf")), ProjectText(6000, 4000, 0, 0, {}, "MyWork.tnf"));
}

TEST(Startup, TheGeneratorTakesTheWindowsOptions) {
  BFlopX = false;
  BEnDrill = true;
  EndZ = 999;
  CutZ = 1;
  WindowFixture w;
  w.start();
  EXPECT_TRUE(BFlopX);
  EXPECT_FALSE(BFlopY);
  EXPECT_FALSE(BEnDrill);
  EXPECT_EQ(EndZ, 0);
  EXPECT_EQ(CutZ, -220);
  EXPECT_EQ(CopperZ, -70);
}

TEST(Startup, ActivationForgetsHeldModifierKeys) {
  WindowFixture w;
  TForm1 &f = w.start();
  AltPushed = ShiftPushed = CtrlPushed = true;
  QEvent activation(QEvent::ActivationChange);
  QCoreApplication::sendEvent(&f, &activation);
  EXPECT_FALSE(AltPushed);
  EXPECT_FALSE(ShiftPushed);
  EXPECT_FALSE(CtrlPushed);
}

TEST(Startup, ClosingRaisesTheStopFlagAndIsNeverRefused) {
  WindowFixture w;
  TForm1 &f = w.start();
  sStopBtn = false;
  QCloseEvent close;
  QCoreApplication::sendEvent(&f, &close);
  EXPECT_TRUE(close.isAccepted());
  EXPECT_TRUE(sStopBtn);
}

// Sizes and zero points of a loaded project: exact within the limits (also
// values that lose a unit when truncated), the nearer limit outside them.
struct LoadedSize {
  const char *name;
  int w, h, ox, oy;           // in the file
  int ew, eh, eox, eoy;       // in the view afterwards
};

class ProjectFields : public testing::TestWithParam<LoadedSize> {};

TEST_P(ProjectFields, ViewFollowsTheFields) {
  const LoadedSize &c = GetParam();
  WindowFixture w;
  WriteBytes(w.dir().file("p.tnf"), ProjectText(c.w, c.h, c.ox, c.oy));
  TForm1 &f = w.start(w.dir().file("p.tnf"));
  EXPECT_EQ(iWidth, c.ew);
  EXPECT_EQ(iHeight, c.eh);
  EXPECT_EQ(iOffsetX, c.eox);
  EXPECT_EQ(iOffsetY, c.eoy);
  EXPECT_EQ(SpinToiNum(f.sWidth->value()), c.ew);
  EXPECT_EQ(SpinToiNum(f.sOffsetX->value()), c.eox);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectFields,
    testing::Values(LoadedSize{"Exact", 2901, 1157, 29, 113, 2901, 1157, 29, 113},
                    LoadedSize{"SameAsFields", 6000, 4000, 0, 0, 6000, 4000, 0, 0},
                    LoadedSize{"TooSmall", 500, 50, -100, 0, 1000, 100, 0, 0},
                    LoadedSize{"TooLarge", 35000, 40000, 20000, 15001, 30000, 30000, 15000, 15000}),
    [](const testing::TestParamInfo<LoadedSize> &i) { return std::string(i.param.name); });

TEST(Startup, LoadingAgainKeepsTheViewOnTheFieldsAtTheirLimit) {
  // The field already shows 300 mm, so setting it again fires nothing; the
  // view must still come back from the oversized value the reader stored.
  WindowFixture w;
  WriteBytes(w.dir().file("p.tnf"), ProjectText(35000, 35000, 0, 0));
  TForm1 &f = w.start(w.dir().file("p.tnf"));
  ASSERT_DOUBLE_EQ(f.sWidth->value(), 300.0);
  ASSERT_TRUE(dbLoad(w.dir().file("p.tnf")));
  EXPECT_EQ(iWidth, 30000);
  EXPECT_EQ(iHeight, 30000);
}

} // namespace
