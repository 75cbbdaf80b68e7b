// The Excellon sheet driven through its controls in the main window.
#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "files/textfile.h"
#include "import/importlist.h"
#include "model/zk3atom.h"
#include "tests/import/board_atoms.h"
#include "tests/app/window_fixture.h"

namespace {

std::string Holes(int32_t g = gExc) {
  std::string s;
  for (const tAtom *a : GroupAtoms(g))
    s += std::to_string(a->Typ) + "/" + std::to_string(a->Layer) + ":" + std::to_string(a->X) + "," +
         std::to_string(a->Y) + " R" + std::to_string(a->R) + " ";
  return s;
}

class ExcellonSheet : public testing::Test {
protected:
  void SetUp() override { f_ = &w_.start(); }
  std::string write(const std::string &name, const std::vector<std::string> &lines) {
    const std::string path = (w_.dir().path() / name).string();
    EXPECT_TRUE(WriteTextLines(path, lines));
    return path;
  }
  // Opens `path` through the sheet's open button, typing it into the
  // dialog (its folder model may not know a file made a moment ago).
  void open(const std::string &path) {
    QTimer::singleShot(0, f_->OpenExc, [this, path] {
      f_->OpenExc->findChild<QLineEdit *>("fileNameEdit")->setText(QString::fromStdString(path));
      static_cast<QDialog *>(f_->OpenExc)->accept();
    });
    f_->excOpen->click();
  }
  // Opens `path` without the dialog, as the layer set does.
  void openDirect(const std::string &path) {
    excSetFileName(*f_, path);
    f_->excOpenClick(f_->imfRefresh);
  }
  QString item(int row) { return f_->excList->model()->index(row, 0).data().toString(); }
  void check(int row, bool on) {
    f_->excList->model()->setData(f_->excList->model()->index(row, 0), on ? Qt::Checked : Qt::Unchecked,
                                  Qt::CheckStateRole);
  }
  void select(int row) { f_->excList->setCurrentIndex(f_->excList->model()->index(row, 0)); }
  QString panel(int i) { return f_->panelText(i); }

  WindowFixture w_;
  TForm1 *f_ = nullptr;
};

const std::vector<std::string> SevenLines = {"M48", "METRIC,TZ", "T1C0.800", "%",
                                             "T1",  "X012345Y006789", "X015000"};

TEST_F(ExcellonSheet, SevenLineExampleAtThreeAndSixDecimals) {
  f_->excExponent->setValue(3);
  const int undo = aBaseIndex;
  open(write("board.drl", SevenLines));
  ASSERT_EQ(f_->excList->model()->rowCount(), 2);
  EXPECT_EQ(item(0), "1. [12.34x6.78] R:0.80");
  EXPECT_EQ(item(1), "2. [15.00x6.78] R:0.80");
  EXPECT_EQ(Holes(), "1/110:1234,678 R80 1/110:1500,678 R80 ");
  EXPECT_EQ(panel(0), QString::fromUtf8("Načítaných 2 položiek z 2"));
  EXPECT_EQ(aBaseIndex, undo + 1);

  f_->excExponent->setValue(6);
  f_->excRefresh->click();
  EXPECT_EQ(item(0), "1. [12.34x6.78] R:0.80"); // the list keeps three decimals
  EXPECT_EQ(Holes(), "1/110:1,0 R80 1/110:1,0 R80 ");
}

TEST_F(ExcellonSheet, CheckMarksTakeEffectAtTheNextRebuild) {
  f_->excExponent->setValue(3);
  open(write("board.drl", SevenLines));
  check(1, false);
  EXPECT_EQ(GroupAtoms(gExc).size(), 2u); // a check mark alone rebuilds nothing
  select(0);
  EXPECT_EQ(Holes(), "1/110:1234,678 R80 ");
  EXPECT_EQ(panel(0), QString::fromUtf8("Načítaných 1 položiek z 2"));
  // A click shows the item's text as a tip.
  f_->excListClick(f_->excList);
  EXPECT_TRUE(panel(3).startsWith("1. [12.34x6.78] R:0.80"));
}

TEST_F(ExcellonSheet, AppendKeepsEarlierHolesAndUndoRestoresThem) {
  f_->excExponent->setValue(3);
  open(write("board.drl", SevenLines));
  f_->excAppend->setChecked(true);
  f_->excRefresh->click();
  EXPECT_EQ(GroupAtoms(gExc).size(), 4u);
  f_->excAppend->setChecked(false);
  f_->excRefresh->click();
  EXPECT_EQ(GroupAtoms(gExc).size(), 2u);
  ASSERT_TRUE(aGoBack());
  EXPECT_EQ(GroupAtoms(gExc).size(), 4u);
}

TEST_F(ExcellonSheet, UnitStatementsSetTheGerberSheetsBoxes) {
  f_->excExponent->setValue(3);
  f_->im1000->setChecked(true);
  openDirect(write("inch.drl", {"M48", "INCH,LZ", "T1C0.04", "%", "T1", "X1000Y2000"}));
  EXPECT_TRUE(f_->imInch->isChecked());
  EXPECT_FALSE(f_->im1000->isChecked());
  EXPECT_EQ(Holes(), "1/110:2540,5080 R101 ");
  openDirect(write("mm.drl", {"M71", "T1C0.8", "T1", "X1000Y2000"}));
  EXPECT_FALSE(f_->imInch->isChecked());
  EXPECT_EQ(Holes(), "1/110:100,200 R80 ");
}

TEST_F(ExcellonSheet, CancelMissingFileAndRebuildBeforeAnyOpen) {
  aAppend(tHole, tCut, 100, 100, 0, 0, 50, gExc, "");
  Disp("x");
  QTimer::singleShot(0, f_->OpenExc, &QDialog::reject);
  f_->excOpen->click();
  EXPECT_EQ(GroupAtoms(gExc).size(), 1u);
  EXPECT_EQ(panel(0), "x");
  // Without its dialog (as the layer set calls it) a missing file, or a
  // folder where the file should be, is passed over silently.
  std::filesystem::create_directory(w_.dir().path() / "folder.drl");
  for (const char *name : {"missing.drl", "folder.drl"}) {
    openDirect((w_.dir().path() / name).string());
    EXPECT_EQ(GroupAtoms(gExc).size(), 1u);
    EXPECT_EQ(panel(0), "x");
  }
  const int undo = aBaseIndex;
  f_->excRefresh->click();
  EXPECT_TRUE(GroupAtoms(gExc).empty());
  EXPECT_EQ(aBaseIndex, undo + 1);
  EXPECT_EQ(panel(0), QString::fromUtf8("Načítaných 0 položiek z 0"));
}

TEST_F(ExcellonSheet, MenuCommandShowsTheSheetAndOpens) {
  f_->excExponent->setValue(3);
  const std::string path = write("menu.drl", SevenLines);
  QTimer::singleShot(0, f_->OpenExc, [this, path] {
    f_->OpenExc->selectFile(QString::fromStdString(path));
    static_cast<QDialog *>(f_->OpenExc)->accept();
  });
  f_->mExc->trigger();
  EXPECT_TRUE(f_->PageControl->currentWidget()->isAncestorOf(f_->pcImport));
  EXPECT_EQ(f_->pcImport->currentIndex(), 1);
  EXPECT_EQ(GroupAtoms(gExc).size(), 2u);
}

// A coordinate line far longer than any drill file writes refuses the file
// at once, with the line's number; the holes and the list stay.
TEST_F(ExcellonSheet, AFileWithATooLongLineIsRefused) {
  f_->excExponent->setValue(3);
  open(write("a.drl", SevenLines));
  EXPECT_EQ(f_->excList->model()->rowCount(), 2);
  const std::string holes = Holes();
  std::vector<std::string> lines = SevenLines;
  lines.push_back("X" + std::string(1000000, '1') + "Y1");
  open(write("long.drl", lines));
  EXPECT_EQ(panel(0).toStdString(), "Súbor sa nepodarilo otvoriť: riadok 8 je dlhší ako 1000000 znakov.");
  EXPECT_EQ(Holes(), holes);
  EXPECT_EQ(f_->excList->model()->rowCount(), 2);
  f_->excRefresh->click(); // the earlier file is still the one read
  EXPECT_EQ(panel(0).toStdString(), "Načítaných 2 položiek z 2");
}

// Drill files of other writers open without harm: every listed position
// becomes a hole; coordinates with a sign or a point (EasyEDA, KiCad), lines
// that begin with "Y" and routed slots (Altium) are not read, and the
// closing message counts them with the rest.
TEST_F(ExcellonSheet, FixtureDrillFilesOpen) {
  struct {
    const char *name;
    const char *message;
  } cases[] = {
      {"tracespace-arduino-uno/arduino-uno.drd", "Načítaných 169 položiek z 169"},
      {"pcbtools-spec-examples/ncdrill.DRD", "Načítaných 36 položiek z 36"},
      {"pcbtoolsext-sonopi-eagle9/sonopi-digi.TXT", "Načítaných 72 položiek z 72"},
      {"simplefoc-mini-easyeda/Drill_PTH_Through.DRL", "Načítaných 0 položiek z 70"},
      {"simplefoc-mini-easyeda/Drill_PTH_Through_Via.DRL", "Načítaných 0 položiek z 50"},
      {"gerbonara-altium-limesdr/LimeSDR-QPCIe_1v2-RoundHoles.TXT", "Načítaných 3421 položiek z 4255"},
      {"simpleboards-jst2dupont-kicad/JST2DUPONT-PTH.drl", "Načítaných 0 položiek z 8"},
      {"gerbonara-altium-limesdr/LimeSDR-QPCIe_1v2-SlotHoles.TXT", "Načítaných 0 položiek z 6"},
  };
  for (const auto &c : cases) {
    const std::string path = std::string(TF_TEST_DATA) + "/" + c.name;
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextLines(path, lines));
    size_t plain = 0; // coordinate lines without sign or point
    for (const std::string &l : lines)
      plain += !l.empty() && l[0] == 'X' && l.find_first_of("+-.") == std::string::npos;
    f_->imbMM->click();
    f_->excExponent->setValue(4);
    openDirect(path);
    const size_t rows = static_cast<size_t>(f_->excList->model()->rowCount());
    EXPECT_EQ(rows, plain) << c.name;
    EXPECT_EQ(GroupAtoms(gExc).size(), rows) << c.name;
    EXPECT_EQ(panel(0).toStdString(), c.message) << c.name;
  }
}

} // namespace

namespace {

// The sheet's mirror buttons move the Excellon holes only, with one undo step.
TEST_F(ExcellonSheet, MirrorButtonsMoveTheHolesOnly) {
  f_->sHeight->setValue(50);
  f_->sWidth->setValue(80);
  aAppend(tWay, tCopper, 100, 100, 200, 100, 0, 0, "");
  const int undo = aBaseIndex;
  f_->ExcOsX->click();
  EXPECT_EQ(aBaseIndex, undo + 1);
  aAppend(tHole, tCut, 1000, 1000, 0, 0, 80, gExc, "");
  f_->ExcOsX->click();
  f_->ExcOsY->click();
  EXPECT_EQ(Holes(), "1/110:7000,4000 R80 ");
  EXPECT_EQ(aBase->Y, 100);
}

} // namespace
