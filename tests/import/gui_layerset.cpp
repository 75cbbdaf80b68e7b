// The Gerber layer set on the GERBER sheet, driven through its buttons.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "app/busy.h"
#include "files/textfile.h"
#include "model/zk3atom.h"
#include "tests/import/board_atoms.h"
#include "render/zk3graphics.h"
#include "tests/app/window_fixture.h"

namespace fs = std::filesystem;

namespace {

size_t Count() {
  size_t n = 0;
  for (pAtom a = aBase; a; a = a->Next)
    n++;
  return n;
}

// A small copper layer: one 0.5 mm track from (10, 10) to (20, 10) mm.
const std::vector<std::string> Copper = {"G75*", "%MOMM*%", "%FSLAX24Y24*%", "%ADD10C,0.5000*%",
                                         "D10*", "X100000Y100000D02*", "X200000Y100000D01*", "M02*"};

std::vector<std::string> Drill(const std::string &x) {
  return {"M48", "METRIC", "T1C0.8", "%", "T1", "X" + x + "Y010000"};
}

class LayerSet : public testing::Test {
protected:
  void SetUp() override {
    f_ = &w_.start();
    f_->excExponent->setValue(3);
    folder_ = w_.dir().path() / "board";
    fs::create_directory(folder_);
  }
  std::string write(const std::string &name, const std::vector<std::string> &lines) {
    const std::string path = (folder_ / name).string();
    EXPECT_TRUE(WriteTextLines(path, lines));
    return path;
  }
  // Chooses `path` in the open dialog: the set is imported at once.
  void choose(const std::string &path) {
    QTimer::singleShot(0, f_->OpenClp, [this, path] {
      f_->OpenClp->setDirectory(QString::fromStdString(fs::path(path).parent_path().string()));
      f_->OpenClp->selectFile(QString::fromStdString(path));
      static_cast<QDialog *>(f_->OpenClp)->accept();
    });
    f_->imfOpenFile->click();
  }
  QString panel(int i) { return f_->panelText(i); }

  WindowFixture w_;
  TForm1 *f_ = nullptr;
  fs::path folder_;
};

TEST_F(LayerSet, BottomCopperAndDrillsFittedAndMirrored) {
  write("board.GBL", Copper);
  write("board.DRL", Drill("015000"));
  const std::string chosen = write("board.GTL", {"%"}); // only names the set: its box is off
  choose(chosen);
  EXPECT_FALSE(GroupAtoms(gClpC).empty());
  ASSERT_EQ(GroupAtoms(gExc).size(), 1u);
  EXPECT_EQ(Count(), GroupAtoms(gClpC).size() + 1);
  EXPECT_EQ(panel(0), "Hotovo.");
  EXPECT_TRUE(f_->imfOpenFile->isEnabled());
  EXPECT_TRUE(f_->imfRefresh->isEnabled());
  EXPECT_FALSE(f_->excAppend->isChecked());
  // Fitted to the content (margins as wide as the low side's repeat at the
  // high side), then mirrored across the board's horizontal axis.
  const tAtom *hole = GroupAtoms(gExc)[0];
  EXPECT_EQ(hole->X, 1500);
  EXPECT_EQ(hole->R, 80);
  EXPECT_GT(f_->sWidth->value(), 29.5);
  EXPECT_LT(f_->sWidth->value(), 30.5);
  EXPECT_EQ(hole->Y, SpinToiNum(f_->sHeight->value()) - 1000);
}

// The set's closing status counts the lines its Gerber layers passed over.
TEST_F(LayerSet, TheStatusCountsTheLinesPassedOver) {
  std::vector<std::string> bottom = Copper, top = Copper;
  bottom.insert(bottom.end() - 1, "X" + std::string(30, '9') + "Y100000D01*");
  top.insert(top.end() - 1, {"X300000D01*", "X300000Y100000D07*"});
  write("board.GBL", bottom);
  write("board.GTL", top);
  f_->imfGTL->setChecked(true);
  choose(write("board.DRL", Drill("015000")));
  EXPECT_EQ(panel(0).toStdString(), "Hotovo. Preskočené riadky: 3.");
  write("board.GBL", Copper);
  write("board.GTL", Copper);
  f_->imfRefresh->click();
  EXPECT_EQ(panel(0).toStdString(), "Hotovo.");
}

TEST_F(LayerSet, DrillFilesOnceEachWhateverTheCase) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> files; // name, X of its hole
    size_t holes;
  } cases[] = {
      {{{"b.drh", "015000"}}, 1},                        // row 5 falls back to it: not twice
      {{{"b.DRL", "015000"}, {"b.drh", "016000"}}, 2},   // both files
      {{{"b.drl", "015000"}, {"b.DRH", "016000"}}, 2},   // any letter case
      {{{"b.dpv", "015000"}, {"b.Drh", "016000"}}, 2},
  };
  for (const Case &c : cases) {
    fs::remove_all(folder_);
    fs::create_directory(folder_);
    for (const auto &[name, x] : c.files)
      write(name, Drill(x));
    choose(write("b.GBL", {"%"}));
    EXPECT_EQ(GroupAtoms(gExc).size(), c.holes) << c.files[0].first;
  }
  // Only the second drill box on: the .drh holes alone.
  f_->imfDRL->setChecked(false);
  f_->imfRefresh->click();
  ASSERT_EQ(GroupAtoms(gExc).size(), 1u);
  EXPECT_EQ(GroupAtoms(gExc)[0]->X, 1600);
}

// Layers that fail do not hide behind the final "Hotovo.": it names them.
TEST_F(LayerSet, GerberFilesBeginningWithACommentAreRefused) {
  std::vector<std::string> commented = Copper;
  commented.insert(commented.begin(), "G04 made by a CAD program*");
  write("c.GBL", commented);
  write("c.GTL", commented);
  write("c.DRL", Drill("015000"));
  f_->imfGTL->setChecked(true);
  choose((folder_ / "c.GBL").string());
  EXPECT_TRUE(GroupAtoms(gClpC).empty());
  EXPECT_TRUE(GroupAtoms(gClpB).empty());
  EXPECT_EQ(GroupAtoms(gExc).size(), 1u);
  EXPECT_EQ(panel(0), QString::fromUtf8("Hotovo. Nenačítané vrstvy: 2 z 3."));
}

// When no layer can be read (files of other CAD programs, or no box on) the
// board, its size and its undo history stay as they were, and the status
// ends on the failure.
TEST_F(LayerSet, ASetWithoutAReadableLayerLeavesTheBoardAsItWas) {
  std::vector<std::string> kicad = Copper;
  kicad[0] = "%TF.GenerationSoftware,KiCad,Pcbnew,7.0*%";
  write("k.GBL", kicad);
  write("k.GTL", kicad);
  write("k.DRL", {"G21", "G0 Z2", "M30"}); // no drill positions
  for (bool boxes : {true, false}) {
    aAllDelete();
    aHistoryClear();
    aAppend(tHole, tCut, 500, 500, 0, 0, 100, 0, "");
    aPush();
    aAppend(tWay, tCopper, 100, 200, 900, 200, 0, 0, "");
    const double width = f_->sWidth->value();
    for (QCheckBox *b : {f_->imfGTL, f_->imfGBL, f_->imfDRL, f_->imfDRH})
      b->setChecked(boxes);
    choose((folder_ / "k.GBL").string());
    ASSERT_EQ(Count(), 2u) << boxes;
    EXPECT_EQ(aBase->Y, 500) << boxes; // not mirrored
    EXPECT_DOUBLE_EQ(f_->sWidth->value(), width);
    EXPECT_EQ(panel(0), QString::fromUtf8("Nepodarilo sa načítať žiadnu vrstvu."));
    EXPECT_TRUE(f_->imfOpenFile->isEnabled());
    EXPECT_EQ(aBaseIndex, 1) << boxes;
    EXPECT_FALSE(aGoFoward()) << boxes;
    ASSERT_TRUE(aGoBack());
    EXPECT_EQ(Count(), 1u);
  }
}

TEST_F(LayerSet, SilkscreenAndMillingAreNeverOffset) {
  write("s.GTO", Copper);
  write("s.mil", Copper);
  write("s.GBL", Copper);
  f_->imfGTO->setChecked(true);
  f_->imfMIL->setChecked(true);
  f_->clpLayer_3->setChecked(true); // united like copper, but still not grown
  f_->clpLayer_4->setChecked(true);
  f_->clpSetSize->setChecked(true);
  choose((folder_ / "s.GBL").string());
  for (int32_t g : {gClpM, gClpF}) {
    ASSERT_FALSE(GroupAtoms(g).empty()) << g;
    for (const tAtom *a : GroupAtoms(g))
      EXPECT_EQ(a->R, 0) << g;
  }
  for (const tAtom *a : GroupAtoms(gClpC))
    EXPECT_EQ(a->R, 10);
  EXPECT_TRUE(f_->clpDrillEnable->isChecked());
  EXPECT_TRUE(f_->clpSetSize->isChecked());
  EXPECT_EQ(f_->clpLayer->currentIndex(), 3);
}

// Even-odd test of a point against the closed outlines of one group.
bool InsideOutlines(int32_t g, int32_t x, int32_t y) {
  bool inside = false;
  for (const tAtom *a : GroupAtoms(g)) {
    if ((a->Y > y) == (a->ToY > y))
      continue;
    const double cx = a->X + double(y - a->Y) * (a->ToX - a->X) / double(a->ToY - a->Y);
    if (cx > x)
      inside = !inside;
  }
  return inside;
}

// The classic arduino set in one run: both copper sides, silkscreen and the
// drill file (copied under a name the set looks for); every hole but the
// mounting holes lands on the copper of the bottom side.
TEST_F(LayerSet, ArduinoBoardInOneRun) {
  const fs::path data = fs::path(TF_TEST_DATA) / "tracespace-arduino-uno";
  for (const char *ext : {".cmp", ".sol", ".plc"})
    fs::copy_file(data / (std::string("arduino-uno") + ext), folder_ / (std::string("arduino-uno") + ext));
  fs::copy_file(data / "arduino-uno.drd", folder_ / "arduino-uno.drl");
  f_->imfGTL->setChecked(true);
  f_->imfGTO->setChecked(true);
  f_->excExponent->setValue(4);
  choose((folder_ / "arduino-uno.plc").string());
  for (int32_t g : {gClpB, gClpC, gClpM})
    EXPECT_FALSE(GroupAtoms(g).empty()) << g;
  const auto holes = GroupAtoms(gExc);
  ASSERT_EQ(holes.size(), 169u);
  EXPECT_TRUE(f_->imInch->isChecked());
  // The four mounting holes (tool 6, 0.126 inch) have no pads.
  size_t mounting = 0;
  for (const tAtom *h : holes) {
    if (h->R == 320)
      mounting++;
    else
      EXPECT_TRUE(InsideOutlines(gClpC, h->X, h->Y)) << h->X << "," << h->Y;
  }
  EXPECT_EQ(mounting, 4u);
  // Fitted: everything lies on the board.
  const int32_t w = SpinToiNum(f_->sWidth->value()), h = SpinToiNum(f_->sHeight->value());
  for (pAtom a = aBase; a; a = a->Next) {
    EXPECT_GE(std::min(a->X, a->ToX), 0);
    EXPECT_LE(std::max(a->X, a->ToX), w);
    EXPECT_GE(a->Y, 0);
    EXPECT_LE(a->Y, h);
  }
}

} // namespace

namespace {

// While the machine works the import sheets change nothing.
TEST_F(LayerSet, SheetsRefuseWhileTheMachineWorks) {
  choose(write("m.GBL", Copper));
  const size_t atoms = Count();
  const int undo = aBaseIndex;
  BusyTask = MachineTask::Job;
  f_->imfRefresh->click();
  f_->excRefresh->click();
  f_->dxfRefresh->click();
  f_->excOpenClick(f_->imfRefresh);
  BusyTask = MachineTask::None;
  EXPECT_EQ(aBaseIndex, undo);
  EXPECT_EQ(Count(), atoms);
  EXPECT_TRUE(f_->imfOpenFile->isEnabled());
}

} // namespace
