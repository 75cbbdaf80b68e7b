// The single Gerber file sheet driven through its buttons, its file dialog
// and the File menu.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>

#include "app/busy.h"
#include "import/zk3dxf.h"
#include "model/zk3atom.h"
#include "tests/app/window_fixture.h"
#include "tests/support/copper_patterns.h"
#include "tests/support/long_aperture.h"
#include "tests/support/memory_limit.h"

namespace {

const std::string Board = "G75*\n%MOMM*%\n%FSLAX24Y24*%\n%ADD10C,0.2*%\n%ADD11C,0*%\n%ADD12R,1X1*%\n"
                          "D11*\nX0Y0D02*\nX400000Y0D01*\nX400000Y300000D01*\nX0Y300000D01*\nX0Y0D01*\n"
                          "D10*\nX50000Y50000D02*\nX150000Y50000D01*\nD12*\nX150000Y50000D03*\nM02*\n";

class GerberSheet : public testing::Test {
protected:
  void SetUp() override { f_ = &w_.start(); }
  std::string Write(const std::string &name, const std::string &text) {
    WriteBytes(w_.dir().file(name), text);
    return w_.dir().file(name);
  }
  // Types the file into the sheet's dialog and confirms it (empty: cancels
  // the dialog), through the menu item or the open button.
  void Open(const std::string &file, QAction *through = nullptr) {
    QFileDialog *d = f_->OpenClp;
    QTimer::singleShot(0, d, [d, file] {
      if (file.empty()) {
        d->reject();
        return;
      }
      d->findChild<QLineEdit *>("fileNameEdit")->setText(QString::fromStdString(file));
      static_cast<QDialog *>(d)->accept();
    });
    if (through)
      through->trigger();
    else
      f_->clpOpen->click();
  }
  std::string Status() { return f_->panelText(0).toStdString(); }
  static std::vector<pAtom> Group(int32_t g) {
    std::vector<pAtom> v;
    for (pAtom a = aBase; a; a = a->Next)
      if (a->Group == g)
        v.push_back(a);
    return v;
  }
  static size_t Count() { return Group(gClpC).size() + Group(gClpB).size() + Group(gClpM).size() +
                                 Group(gClpF).size() + Group(0).size(); }
  WindowFixture w_;
  TForm1 *f_ = nullptr;
};

TEST_F(GerberSheet, MenuCommandOpensTheSheetAndItsDialog) {
  TForm1 &f = *f_;
  Open("", f.mGER); // cancelled: nothing happens
  EXPECT_EQ(f.PageControl->currentIndex(), 8);
  EXPECT_EQ(f.pcImport->currentIndex(), 2);
  EXPECT_EQ(aBase, nullptr);
  f.pcImport->setCurrentIndex(4);
  f.mImport->trigger();
  EXPECT_EQ(f.pcImport->currentIndex(), 0);
  Open(Write("a.gbr", Board), f.mGER);
  EXPECT_EQ(Status(), "Hotovo.");
  EXPECT_FALSE(Group(gClpC).empty());
}

TEST_F(GerberSheet, CopperIsUnitedAndGrownOtherLayersArePlainLines) {
  TForm1 &f = *f_;
  const std::string file = Write("a.gbr", Board);
  Open(file); // item 0, cutter 0.1 mm, polygon mode
  EXPECT_EQ(Status(), "Hotovo.");
  const auto copper = Group(gClpC);
  ASSERT_FALSE(copper.empty());
  for (pAtom a : copper) {
    EXPECT_EQ(a->Typ, tWay);
    EXPECT_EQ(a->Layer, tCopper);
    EXPECT_EQ(a->R, 10);
  }
  // Silkscreen: plain atoms of the file in their own group; copper stays.
  f.clpLayer->setCurrentIndex(2);
  f.clpRefresh->click();
  const auto marks = Group(gClpM);
  ASSERT_EQ(marks.size(), 5u); // the track and the flash's four sides
  EXPECT_EQ(marks[0]->Layer, tMarker);
  EXPECT_EQ(marks[0]->R, 23); // 0.2 mm plus the round error of 3
  EXPECT_EQ(Group(gClpC).size(), copper.size());
  // The silkscreen's union box makes it grown outlines too.
  f.clpLayer_3->setChecked(true);
  f.clpRefresh->click();
  const auto united = Group(gClpM);
  ASSERT_GE(united.size(), 8u);
  EXPECT_EQ(united.front()->R, 10);
  EXPECT_EQ(united.back()->ToX, united.front()->X);
  EXPECT_EQ(united.back()->ToY, united.front()->Y);
  // Without the cutter the copper outlines are the plain union.
  f.clpLayer->setCurrentIndex(0);
  f.clpDrillEnable->setChecked(false);
  f.clpRefresh->click();
  for (pAtom a : Group(gClpC))
    EXPECT_EQ(a->R, 0);
  EXPECT_EQ(Group(gClpM).size(), united.size());
}

TEST_F(GerberSheet, RefreshReplacesItsGroupWithOneUndoStep) {
  TForm1 &f = *f_;
  Open(Write("a.gbr", Board));
  const size_t atoms = Count();
  const int32_t undo = aBaseIndex;
  f.clpRefresh->click();
  EXPECT_EQ(Count(), atoms);
  EXPECT_EQ(aBaseIndex, undo + 1);
  ASSERT_TRUE(aGoBack());
  EXPECT_EQ(Count(), atoms);
  ASSERT_TRUE(aGoBack()); // before the first import
  EXPECT_EQ(Count(), 0u);
}

TEST_F(GerberSheet, BoardSizeFromTheZeroSizeOutline) {
  TForm1 &f = *f_;
  f.clpSetSize->setChecked(true);
  Open(Write("a.gbr", Board));
  EXPECT_DOUBLE_EQ(f.sWidth->value(), 40.0);
  EXPECT_DOUBLE_EQ(f.sHeight->value(), 30.0);
}

TEST_F(GerberSheet, BoardFittedToTheContentWithoutAnOutline) {
  TForm1 &f = *f_;
  f.clpSetSize->setChecked(true);
  f.clpDrillEnable->setChecked(false);
  f.clpLayer->setCurrentIndex(2); // plain lines
  Open(Write("a.gbr", "G75*\n%MOMM*%\n%FSLAX24Y24*%\n%ADD10C,0.2*%\nD10*\nX100000Y50000D02*\n"
                      "X300000Y150000D01*\nM02*\n"));
  // As the board command fits it: the margin left of the content repeats
  // on the right.
  EXPECT_DOUBLE_EQ(f.sWidth->value(), 40.0);
  EXPECT_DOUBLE_EQ(f.sHeight->value(), 20.0);
}

TEST_F(GerberSheet, UnitStatementShowsOnTheGerberSheet) {
  TForm1 &f = *f_;
  Open(Write("in.gbr", "G75*\n%MOIN*%\n%FSLAX24Y24*%\n%ADD10C,0.01*%\nD10*\nX10000Y10000D03*\n"));
  EXPECT_TRUE(f.imInch->isChecked());
  f.imbMM->click();
}

TEST_F(GerberSheet, NothingLoadedOrNotGerberKeepsTheLayer) {
  TForm1 &f = *f_;
  aAppend(tWay, tCopper, 0, 0, 100, 100, 10, gClpC, ""); // an earlier import
  const int32_t undo = aBaseIndex;
  f.clpRefresh->click(); // no file yet
  EXPECT_EQ(Status(), "Nepodarilo sa spracovat subor");
  EXPECT_EQ(Group(gClpC).size(), 1u);
  // A DXF file is recognised but not read here.
  Open(Write("a.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n"));
  EXPECT_EQ(Status(), "Nepodarilo sa spracovat subor");
  EXPECT_EQ(Group(gClpC).size(), 1u);
  // A file that is not recognised: refresh does not run the earlier one.
  Open(Write("b.gbr", Board));
  const size_t atoms = Group(gClpC).size();
  Open(Write("c.gbr", "G04 a comment first*\n" + Board));
  EXPECT_EQ(Status(), dxfFormatRefusedText);
  f.clpRefresh->click();
  EXPECT_EQ(Status(), "Nepodarilo sa spracovat subor");
  EXPECT_EQ(Group(gClpC).size(), atoms);
  EXPECT_EQ(aBaseIndex, undo + 1); // only the one import that ran
}

// Gerber files of other CAD programs (the first line is not "G75*") are
// refused for their format; a file that cannot be read at all (a pipe
// nobody writes into) says so, with the reason in a message box. The board
// stays either way.
TEST_F(GerberSheet, OtherFormatsAreRefusedUnreadableFilesAreNotOpened) {
  const char *files[] = {"gerbonara-diptrace/mainboard_BoardOutline.gbr",
                         "simpleboards-jst2dupont-kicad/JST2DUPONT-Edge_Cuts.gko",
                         "simplefoc-mini-easyeda/Gerber_BottomLayer.GBL"};
  aAppend(tHole, tCut, 100, 100, 0, 0, 80, 0, "");
  for (const char *file : files) {
    Open(std::string(TF_TEST_DATA) + "/" + file);
    EXPECT_EQ(Status(), dxfFormatRefusedText) << file;
    EXPECT_EQ(f_->findChild<QMessageBox *>("ClpReadErrorBox"), nullptr) << file;
    EXPECT_EQ(Count(), 1u);
    EXPECT_EQ(aBaseIndex, 0);
  }
  const std::string pipe = w_.dir().file("pipe.gbr");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  Open(pipe);
  EXPECT_EQ(Status(), "Súbor sa nepodarilo otvoriť.");
  auto *box = f_->findChild<QMessageBox *>("ClpReadErrorBox");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->text().contains("pipe.gbr"));
  box->close();
  EXPECT_EQ(Count(), 1u);
  EXPECT_EQ(aBaseIndex, 0);
}

// A line far longer than any drawing writes refuses the file at once, with
// the line's number, and the board stays; a line of the largest length
// taken (an aperture list of 1,000,000 characters) is read.
TEST_F(GerberSheet, AFileWithATooLongLineIsRefused) {
  aAppend(tHole, tCut, 100, 100, 0, 0, 80, 0, "");
  const std::string coordinate = "X" + std::string(1000000, '1') + "Y0D01*";
  Open(Write("long.gbr", "G75*\n%MOMM*%\n%FSLAX24Y24*%\n%ADD10C,0.2*%\nD10*\n" + coordinate + "\nM02*\n"));
  EXPECT_EQ(Status(), "Súbor sa nepodarilo otvoriť: riadok 6 je dlhší ako 1000000 znakov.");
  EXPECT_EQ(Count(), 1u);
  EXPECT_EQ(aBaseIndex, 0);
  f_->clpRefresh->click(); // nothing of the file was kept
  EXPECT_EQ(Status(), "Nepodarilo sa spracovat subor");
  Open(Write("limit.gbr", LongApertureFile(1000000)));
  EXPECT_EQ(Status(), "Hotovo.");
}

// Memory running out in a run, for real: the process may take 200 MB more
// while the polygons of a million draws need some 600 MB. The run ends with
// a message, the board and its undo history are as they were, and the
// program goes on.
TEST_F(GerberSheet, RunningOutOfMemoryLeavesTheBoardAsItWas) {
  aAppend(tHole, tCut, 100, 100, 0, 0, 80, 0, "");
  Open(Write("small.gbr", Board));
  ASSERT_EQ(Status(), "Hotovo.");
  const size_t atoms = Count();
  const int32_t undo = aBaseIndex;
  std::string draws = "G75*\n%MOMM*%\n%FSLAX24Y24*%\n%ADD10C,0.2*%\nD10*\nX0Y0D02*\n";
  for (int i = 1; i <= 1000000; i++)
    draws += "X" + std::to_string(i % 1000 * 1000) + "Y" + std::to_string(i / 1000 * 1000) + "D01*\n";
  const std::string huge = Write("huge.gbr", draws);
  {
    const TMemoryLimit limit(200 << 20);
    Open(huge);
  }
  EXPECT_EQ(Status(), "Nedostatok pamäte: import sa nedokončil, doska zostala bez zmeny.");
  EXPECT_EQ(Count(), atoms);
  EXPECT_EQ(aBaseIndex, undo);
  Open(Write("again.gbr", Board));
  EXPECT_EQ(Status(), "Hotovo.");
  EXPECT_EQ(Count(), atoms);
}

// Memory running out inside the polygon library, for real: a grid of 150 by
// 150 crossing strokes and 1,000 pads (the library takes some 60 MB to unite
// and grow them) imported with ever more memory than the process holds, 10
// MB, 15 MB and so on, until the layer comes through whole. Memory thus runs
// out at every step of the run, also inside the library, which catches its
// own out-of-memory errors. Each time the import gives the whole layer, or
// the message with the layer's earlier import, the board and its undo
// history as they were.
TEST_F(GerberSheet, PolygonLibraryOutOfMemoryKeepsTheLayerAsItWas) {
  const auto lines = [](int32_t g) {
    std::vector<std::array<int32_t, 5>> v;
    for (pAtom a : Group(g))
      v.push_back({a->X, a->Y, a->ToX, a->ToY, a->R});
    return v;
  };
  const std::string grid =
      Write("grid.gbr", CopperPatternHead + StrokeGrid(150) + PadGrid(1000, 40, 100, 10) + "M02*\n");
  Open(grid);
  ASSERT_EQ(Status(), "Hotovo.");
  const auto whole = lines(gClpC);
  const std::string small = Write("small.gbr", Board);
  long long headroomMB = 10;
  for (;; headroomMB += 5) {
    ASSERT_LE(headroomMB, 300);
    Open(small);
    ASSERT_EQ(Status(), "Hotovo.");
    const auto earlier = lines(gClpC);
    const size_t atoms = Count();
    const int32_t undo = aBaseIndex;
    {
      const TMemoryLimit limit(headroomMB << 20);
      Open(grid);
    }
    if (Status() == "Hotovo.") {
      EXPECT_EQ(lines(gClpC), whole) << headroomMB << " MB";
      break;
    }
    EXPECT_EQ(Status(), "Nedostatok pamäte: import sa nedokončil, doska zostala bez zmeny.") << headroomMB;
    EXPECT_EQ(lines(gClpC), earlier) << headroomMB << " MB";
    EXPECT_EQ(Count(), atoms) << headroomMB << " MB";
    EXPECT_EQ(aBaseIndex, undo) << headroomMB << " MB";
  }
  EXPECT_GT(headroomMB, 10); // 10 MB is far too little
}

// Lines passed over end the status with their number, also after the size
// fields' own message; a file without them ends on "Hotovo.".
TEST_F(GerberSheet, TheStatusCountsTheLinesPassedOver) {
  TForm1 &f = *f_;
  const std::string skips = "G75*\n%MOMM*%\n%FSLAX24Y24*%\n%ADD10C,0.2*%\n%ADD11C,99999999999999*%\n"
                            "D10*\nX0Y0D02*\nX" + std::string(30, '1') + "Y0D01*\nX100000Y0D01*\n"
                            "X1234567Y0D01*\nD11*\nX100000Y100000D01*\nM02*\n";
  Open(Write("skips.gbr", skips));
  EXPECT_EQ(Status(), "Hotovo. Preskočené riadky: 2.");
  EXPECT_FALSE(Group(gClpC).empty());
  f.clpSetSize->setChecked(true);
  f.clpRefresh->click();
  EXPECT_EQ(Status(), "Hotovo. Preskočené riadky: 2.");
  Open(Write("a.gbr", Board));
  EXPECT_NE(Status().find("Zmena rozmeru"), std::string::npos);
}

TEST_F(GerberSheet, ArduinoOutlineAndCopper) {
  TForm1 &f = *f_;
  const std::string set = std::string(TF_TEST_DATA) + "/tracespace-arduino-uno/arduino-uno.";
  f.clpLayer->setCurrentIndex(3);
  f.clpSetSize->setChecked(true);
  Open(set + "gko");
  // "Hotovo.", then the size fields' own message.
  EXPECT_EQ(Status(), "Zmena rozmeru X=89.10, Y=77.03 [mm]");
  EXPECT_DOUBLE_EQ(f.sWidth->value(), 89.10); // 3.508 inch, the zero-size drawing
  EXPECT_DOUBLE_EQ(f.sHeight->value(), 77.03); // 3.033 inch
  for (pAtom a : Group(gClpF))
    EXPECT_EQ(a->Layer, tContour);
  f.clpLayer->setCurrentIndex(1);
  f.clpSetSize->setChecked(false);
  Open(set + "cmp");
  EXPECT_EQ(Status(), "Hotovo.");
  EXPECT_GT(Group(gClpB).size(), 50000u);
  f.imbMM->click();
}

TEST_F(GerberSheet, MirrorsMoveTheChosenLayerOnly) {
  TForm1 &f = *f_;
  f.sHeight->setValue(40);
  pAtom mill = aAppend(tWay, tContour, 0, 100, 0, 300, 0, gClpF, "");
  pAtom other = aAppend(tWay, tCopper, 0, 100, 0, 300, 0, gClpC, "");
  f.clpLayer->setCurrentIndex(3);
  const int32_t undo = aBaseIndex;
  f.clpOsX->click();
  EXPECT_EQ(mill->Y, 3900);
  EXPECT_EQ(mill->ToY, 3700);
  EXPECT_EQ(other->Y, 100);
  EXPECT_EQ(aBaseIndex, undo + 1);
  f.sWidth->setValue(50);
  f.clpOsY->click();
  EXPECT_EQ(mill->X, 5000);
  EXPECT_EQ(other->X, 0);
}

TEST_F(GerberSheet, RefusedWhileTheMachineWorks) {
  TForm1 &f = *f_;
  Open(Write("a.gbr", Board));
  const size_t atoms = Count();
  const int32_t undo = aBaseIndex;
  BusyTask = MachineTask::Job;
  f.clpLayer->setCurrentIndex(2);
  f.clpRefresh->click();
  f.clpOsX->click();
  f.mGER->trigger(); // no dialog: refused before it
  BusyTask = MachineTask::None;
  EXPECT_EQ(Count(), atoms);
  EXPECT_EQ(aBaseIndex, undo);
}

} // namespace
