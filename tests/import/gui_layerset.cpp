// The Gerber layer set on the GERBER sheet, driven through its buttons.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>
#include <map>

#include "app/busy.h"
#include "files/textfile.h"
#include "model/zk3atom.h"
#include "tests/import/board_atoms.h"
#include "render/zk3graphics.h"
#include "tests/app/editor_driver.h"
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

// A click on "Otvor súbor" and `path` chosen in its dialog: the set is
// imported at once.
void ChooseSet(TForm1 &f, const std::string &path, std::function<void()> beforeAccept = {}) {
  QTimer::singleShot(0, f.OpenClp, [&f, path, beforeAccept] {
    f.OpenClp->setDirectory(QString::fromStdString(fs::path(path).parent_path().string()));
    f.OpenClp->selectFile(QString::fromStdString(path));
    if (beforeAccept)
      beforeAccept();
    static_cast<QDialog *>(f.OpenClp)->accept();
  });
  QTest::mouseClick(f.imfOpenFile, Qt::LeftButton);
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
  void choose(const std::string &path) { ChooseSet(*f_, path); }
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
  EXPECT_EQ(panel(0).toStdString(),
            "Hotovo. Nenačítané vrstvy: 2 z 3. Nepodporovaný formát súboru: c.GTL, c.GBL.");
}

// A real copper layer of another CAD program (EasyEDA: comments before any
// "G75*") is named for its format; a Gerber file that cannot be read (a
// line longer than the readers take) only counts as not read.
TEST_F(LayerSet, LayersOfOtherFormatsAreNamed) {
  fs::copy_file(fs::path(TF_TEST_DATA) / "simplefoc-mini-easyeda/Gerber_BottomLayer.GBL", folder_ / "mini.GBL");
  write("mini.DRL", Drill("015000"));
  choose((folder_ / "mini.DRL").string());
  EXPECT_TRUE(GroupAtoms(gClpC).empty());
  EXPECT_EQ(GroupAtoms(gExc).size(), 1u);
  EXPECT_EQ(panel(0).toStdString(), "Hotovo. Nenačítané vrstvy: 1 z 2. Nepodporovaný formát súboru: mini.GBL.");
  write("mini.GBL", {"G75*", "%MOMM*%", "%FSLAX24Y24*%", "X" + std::string(1000001, '1') + "Y0D01*", "M02*"});
  f_->imfRefresh->click();
  EXPECT_EQ(panel(0).toStdString(), "Hotovo. Nenačítané vrstvy: 1 z 2.");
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

namespace {

// Every field of every atom, in list order.
std::vector<std::vector<int32_t>> Board() {
  std::vector<std::vector<int32_t>> b;
  for (pAtom a = aBase; a; a = a->Next)
    b.push_back({a->Typ, a->Layer, a->Group, a->X, a->Y, a->ToX, a->ToY, a->R});
  return b;
}

// What a layer set does to the board and its undo history, by what it
// reads: a set that puts anything on the board is one undo step, however
// many of its layers failed; a set that reads nothing, or has no layer
// chosen, leaves board and history as they were.
struct SetCase {
  const char *name;
  std::vector<std::pair<const char *, const char *>> files; // name, content
  bool boxes;                                               // as they start, or all off
  const char *status;
  bool replaced;
};

void PrintTo(const SetCase &c, std::ostream *os) { *os << c.name; }

class LayerSetOutcome : public testing::TestWithParam<SetCase> {
protected:
  EditorWindow e_;
  TempDir dir_;
};

TEST_P(LayerSetOutcome, IsOneUndoStepOrNone) {
  const SetCase &c = GetParam();
  TForm1 &f = e_.f;
  std::vector<std::string> kicad = Copper;
  kicad[0] = "%TF.GenerationSoftware,KiCad,Pcbnew,7.0*%";
  const std::map<std::string, std::vector<std::string>> content = {
      {"copper", Copper},
      {"kicad", kicad},
      {"drill", Drill("015000")},
      {"no holes", {"G21", "G0 Z2", "M30"}}};
  for (const auto &[name, what] : c.files)
    ASSERT_TRUE(WriteTextLines(dir_.file(name), content.at(what)));
  f.excExponent->setValue(3);
  for (QCheckBox *b : {f.imfGTL, f.imfGBL, f.imfGTO, f.imfMIL, f.imfDRL, f.imfDRH})
    b->setChecked(c.boxes && (b == f.imfGBL || b == f.imfDRL || b == f.imfDRH));
  f.PageControl->setCurrentIndex(8);

  aAppend(tHole, tCut, 500, 500, 0, 0, 100, 0, "");
  const auto first = Board();
  aPush();
  aAppend(tWay, tCopper, 100, 200, 900, 200, 0, 0, "");
  const auto before = Board();
  const int32_t undo = aBaseIndex;
  const int64_t pushes = aPushCount;
  const double width = f.sWidth->value();

  ChooseSet(f, dir_.file(c.files[0].first));
  e_.Activate();
  EXPECT_EQ(f.panelText(0).toStdString(), c.status);
  EXPECT_TRUE(f.imfOpenFile->isEnabled());
  EXPECT_EQ(aBaseIndex, undo + c.replaced);
  EXPECT_EQ(aBaseLast, aBaseIndex); // nothing to redo
  const auto after = Board();
  if (!c.replaced) {
    EXPECT_EQ(after, before);
    EXPECT_DOUBLE_EQ(f.sWidth->value(), width);
  }
  if (!c.boxes) {
    EXPECT_EQ(aPushCount, pushes); // not even a snapshot taken
  }

  e_.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Board(), c.replaced ? before : first);
  if (c.replaced) {
    e_.Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Board(), after);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sets, LayerSetOutcome,
    testing::Values(
        SetCase{"AllRead", {{"t.GBL", "copper"}, {"t.DRL", "drill"}}, true, "Hotovo.", true},
        SetCase{"PartlyRead",
                {{"t.sol", "copper"}, {"t.DRL", "no holes"}},
                true,
                "Hotovo. Nenačítané vrstvy: 1 z 2.",
                true},
        SetCase{"NoneRead",
                {{"t.GBL", "kicad"}, {"t.DRL", "no holes"}},
                true,
                "Nepodarilo sa načítať žiadnu vrstvu. Nepodporovaný formát súboru: t.GBL.",
                false},
        SetCase{"NoLayerChosen",
                {{"t.GBL", "copper"}, {"t.DRL", "drill"}},
                false,
                "Nebola vybraná žiadna vrstva.",
                false}),
    [](const testing::TestParamInfo<SetCase> &i) { return std::string(i.param.name); });

// The completion list of the dialog's name field is left open when the
// dialog closes, or opens again after it has closed (Qt does both when the
// folder listing comes late): it takes no key from the main window, so one
// Ctrl+Z brings back the board the set replaced.
class StrayCompletionList : public testing::TestWithParam<bool> {};

TEST_P(StrayCompletionList, TakesNoKey) {
  const bool whileOpen = GetParam();
  EditorWindow e;
  TempDir dir;
  ASSERT_TRUE(WriteTextLines(dir.file("t.sol"), Copper));
  ASSERT_TRUE(WriteTextLines(dir.file("t.DRL"), {"G21", "G0 Z2", "M30"}));
  e.f.PageControl->setCurrentIndex(8);
  aAppend(tHole, tCut, 500, 500, 0, 0, 100, 0, "");
  const auto before = Board();
  auto *name = e.f.OpenClp->findChild<QLineEdit *>("fileNameEdit");
  ASSERT_TRUE(name && name->completer());
  QWidget *list = name->completer()->popup();

  ChooseSet(e.f, dir.file("t.sol"), [list, whileOpen] {
    if (whileOpen)
      list->show();
  });
  if (!whileOpen)
    list->show();
  QCoreApplication::processEvents(); // the user's key comes after that
  e.Activate();
  EXPECT_EQ(e.f.panelText(0).toStdString(), "Hotovo. Nenačítané vrstvy: 1 z 2.");
  e.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(Board(), before);
}

INSTANTIATE_TEST_SUITE_P(Lists, StrayCompletionList, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &i) {
                           return std::string(i.param ? "OpenWhenTheDialogCloses" : "OpenedAfterItClosed");
                         });

} // namespace
