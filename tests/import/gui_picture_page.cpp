// The picture sheet driven through its controls: opening a picture, the
// pixel and board unit conversions, the three runs on small pictures and on
// a picture of a real board, the viewer, the halt button and the refusals.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <fstream>
#include <functional>

#include "app/busy.h"
#include "app/formbuild.h"
#include "import/picture_page.h"
#include "model/zk3atom.h"
#include "render/zk3view.h"
#include "tests/app/window_fixture.h"
#include "tests/support/gerber_picture.h"
#include "tests/support/memory_limit.h"

namespace {

struct Segment {
  int32_t x, y, toX, toY;
  bool operator==(const Segment &) const = default;
};
std::ostream &operator<<(std::ostream &os, const Segment &s) {
  return os << "(" << s.x << "," << s.y << ")-(" << s.toX << "," << s.toY << ")";
}

std::vector<pAtom> GroupAtoms(int32_t group) {
  std::vector<pAtom> atoms;
  for (pAtom a = aBase; a; a = a->Next)
    if (a->Group == group)
      atoms.push_back(a);
  return atoms;
}

std::vector<Segment> Segments() {
  std::vector<Segment> s;
  for (pAtom a : GroupAtoms(gImg))
    s.push_back({a->X, a->Y, a->ToX, a->ToY});
  return s;
}

int CountColour(const QImage &img, QRgb colour) {
  int n = 0;
  for (int y = 0; y < img.height(); y++)
    for (int x = 0; x < img.width(); x++)
      n += img.pixel(x, y) == colour;
  return n;
}

class PicturePage : public testing::Test {
protected:
  void SetUp() override { f_ = &w_.start(); }
  void TearDown() override {
    for (QWidget *w : QApplication::topLevelWidgets())
      if (auto *box = qobject_cast<QMessageBox *>(w))
        box->close();
    BusyTask = MachineTask::None;
  }
  // Opens the file through the sheet's open button and dialog.
  void Open(const std::string &file) {
    QFileDialog *dialog = OpenImgDialog();
    QTimer::singleShot(0, dialog, [dialog, file] {
      const QFileInfo info(QString::fromStdString(file));
      dialog->setDirectory(info.absolutePath());
      // The dialog's folder model may not know a file made a moment ago:
      // the name is typed, as a user would.
      dialog->findChild<QLineEdit *>("fileNameEdit")->setText(info.fileName());
      static_cast<QDialog *>(dialog)->accept();
    });
    f_->imgOpen->click();
  }
  std::string Save(const QImage &img, const std::string &name) {
    const std::string file = w_.dir().file(name);
    EXPECT_TRUE(img.save(QString::fromStdString(file)));
    return file;
  }
  // A white picture with black pixels where `black` says.
  std::string Drawn(int w, int h, const std::function<bool(int, int)> &black,
                    const std::string &name = "drawn.png") {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++)
        img.setPixel(x, y, black(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return Save(img, name);
  }
  bool RunButtonsEnabled() {
    return f_->ImgMetod1->isEnabled() && f_->ImgMetod2->isEnabled() && f_->imgMetod3->isEnabled() &&
           f_->imgOpen->isEnabled();
  }
  WindowFixture w_;
  TForm1 *f_ = nullptr;
};

TEST_F(PicturePage, OpenShowsThePictureAndItsSize) {
  Open(Drawn(64, 48, [](int, int) { return false; }));
  EXPECT_EQ(f_->imgPicture->picture().size(), QSize(64, 48));
  EXPECT_EQ(f_->panelText(0), QString::fromStdString("Súbor načitaný: " + w_.dir().file("drawn.png")));
  EXPECT_TRUE(f_->panelText(3).startsWith("Width:64 Height:48"));
  EXPECT_TRUE(GroupAtoms(gImg).empty()); // nothing traced yet
}

TEST_F(PicturePage, ConvertOnlyTracesALineIntoOneSegment) {
  aAppend(tWay, tCopper, 1, 2, 3, 4, 30, gImg, ""); // an earlier import of the group
  aAppend(tHole, tCut, 500, 500, 500, 500, 80, 0, "");
  f_->imgLayer->setCurrentIndex(2);
  Open(Drawn(40, 30, [](int x, int y) { return y == 10 && x >= 10 && x <= 19; }));
  f_->imgMetod3->click();
  EXPECT_EQ(Segments(), (std::vector<Segment>{{100, 100, 190, 100}}));
  const pAtom a = GroupAtoms(gImg).front();
  EXPECT_EQ(a->Typ, tWay);
  EXPECT_EQ(a->Layer, tCut);
  EXPECT_EQ(a->R, 30);
  EXPECT_EQ(a->Name, "");
  EXPECT_EQ(GroupAtoms(0).size(), 1u); // other atoms stay
  EXPECT_EQ(f_->panelText(0), "Hotovo");
  EXPECT_TRUE(RunButtonsEnabled());
  // One undo step brings back the earlier import.
  ASSERT_TRUE(aGoBack());
  EXPECT_EQ(Segments(), (std::vector<Segment>{{1, 2, 3, 4}}));
  // Inverted, the white pixels are the copper: many paths, none on the line.
  f_->imgInvert->setChecked(true);
  f_->imgMetod3->click();
  const std::vector<Segment> white = Segments();
  EXPECT_GT(white.size(), 20u);
  for (const Segment &s : white)
    EXPECT_FALSE(s.y == 100 && s.toY == 100 && s.x >= 100 && s.toX <= 190) << s;
}

TEST_F(PicturePage, BoardSizeAndPointsFollowTheResolution) {
  // At 254 DPI a pixel is 0.1 mm: 500 × 300 pixels make a 50 × 30 mm board.
  Open(Drawn(500, 300, [](int x, int y) { return x == 10 && y == 20; }));
  f_->imgSetSize->setChecked(true);
  f_->imgMetod3->click();
  EXPECT_DOUBLE_EQ(f_->sWidth->value(), 50.0);
  EXPECT_DOUBLE_EQ(f_->sHeight->value(), 30.0);
  // A single pixel is a path start without a run: no segment.
  EXPECT_TRUE(Segments().empty());
  // Pixel (10, 20) with its right neighbour is the board segment (100, 200)-(110, 200).
  Open(Drawn(500, 300, [](int x, int y) { return (x == 10 || x == 11) && y == 20; }, "two.png"));
  f_->imgMetod3->click();
  EXPECT_EQ(Segments(), (std::vector<Segment>{{100, 200, 110, 200}}));
  // At 100 DPI: 127 × 76.2 mm; the size fields keep their 300 mm limit.
  f_->imgDPI->setValue(100);
  f_->imgMetod3->click();
  EXPECT_DOUBLE_EQ(f_->sWidth->value(), 127.0);
  EXPECT_DOUBLE_EQ(f_->sHeight->value(), 76.2);
  EXPECT_EQ(Segments(), (std::vector<Segment>{{254, 508, 279, 508}}));
  f_->imgDPI->setValue(40);
  f_->imgMetod3->click();
  EXPECT_DOUBLE_EQ(f_->sWidth->value(), 300.0);
  // Without the size box the board keeps its size.
  f_->imgSetSize->setChecked(false);
  f_->sWidth->setValue(80);
  f_->imgDPI->setValue(254);
  f_->imgMetod3->click();
  EXPECT_DOUBLE_EQ(f_->sWidth->value(), 80.0);
}

TEST_F(PicturePage, ConversionsAndTheCutterInPixels) {
  struct Case {
    int dpi;
    int64_t pix;
    int32_t num, drillPix;
  } cases[] = {{254, 10, 100, 3}, {300, 7, 59, 3}, {1, 3, 7620, 0}, {2000, 1, 1, 23}};
  for (const Case &c : cases) {
    f_->imgDPI->setValue(c.dpi);
    EXPECT_EQ(imgPixToiNum(c.pix), c.num) << c.dpi;
    EXPECT_EQ(imgDrillToPix(), c.drillPix) << c.dpi;
    EXPECT_EQ(f_->panelText(1), "0.30mm");
    EXPECT_EQ(f_->panelText(2), QString::number(c.drillPix) + "pix");
  }
  f_->imgDPI->setValue(254);
  EXPECT_EQ(imgiNumToPix(1000), 100); // the longest segment of 10 mm
  EXPECT_EQ(imgiNumToPix(-25), -2);
  EXPECT_EQ(imgDrillToiNum(), 30);
  // Products beyond 32 bits are computed in 64 and kept in range.
  f_->imgDPI->setValue(1);
  EXPECT_EQ(imgPixToiNum(int64_t(1) << 40), std::numeric_limits<int32_t>::max());
}

TEST_F(PicturePage, ContourRunWithTheDefaults) {
  // A long copper bar: the contour runs one pixel off the copper (3 pixels
  // ÷ 2, one cycle), and long straight paths are cut every 100 pixels
  // (10 mm).
  Open(Drawn(300, 60, [](int x, int y) { return (y >= 20 && y < 40 && x >= 20 && x < 280); }));
  f_->ImgMetod2->click();
  EXPECT_EQ(f_->panelText(1), "0.30mm");
  EXPECT_EQ(f_->panelText(2), "3pix");
  const std::vector<Segment> segs = Segments();
  ASSERT_FALSE(segs.empty());
  for (const Segment &s : segs) {
    EXPECT_LE(std::abs(s.toX - s.x), 1000) << s;
    EXPECT_LE(std::abs(s.toY - s.y), 1000) << s;
  }
  // The path above the bar at y = 19 pixels runs from x = 19 to 280: three
  // segments of at most 100 pixels.
  int above = 0;
  for (const Segment &s : segs)
    above += s.y == 190 && s.toY == 190;
  EXPECT_EQ(above, 3);
  // The traced map shows the path green, copper black, the rest white.
  const QImage &shown = f_->imgPicture->picture();
  EXPECT_EQ(shown.pixel(50, 19), qRgb(0, 255, 0));
  EXPECT_EQ(shown.pixel(50, 30), qRgb(0, 0, 0));
  EXPECT_EQ(shown.pixel(50, 5), qRgb(255, 255, 255));
}

TEST_F(PicturePage, CleaningBoxFillsOnePixelGapsBeforeTheRun) {
  // Two copper blocks with a one-pixel gap between them.
  Open(Drawn(60, 40, [](int x, int y) { return y >= 10 && y < 30 && x >= 10 && x < 50 && x != 30; }));
  f_->ImgMetod1->click();
  // The centre line runs through the gap and on between the blocks' fronts.
  EXPECT_EQ(Segments(), (std::vector<Segment>{{300, 10, 300, 380}}));
  // Cleaned, the blocks are one: no centre line at all.
  f_->imgCleaner->setChecked(true);
  f_->ImgMetod1->click();
  EXPECT_TRUE(Segments().empty());
}

TEST_F(PicturePage, AtOneDpiNoSegmentIsMade) {
  Open(Drawn(40, 30, [](int x, int y) { return y == 10 && x >= 10 && x <= 19; }));
  f_->imgSetSize->setChecked(false);
  f_->imgDPI->setValue(1);
  f_->imgMetod3->click();
  EXPECT_TRUE(Segments().empty());
  EXPECT_EQ(f_->panelText(0), "Hotovo");
}

TEST_F(PicturePage, ThreeRunsOnARealBoardAndTheViewer) {
  // The bottom copper of a real board (a copper pour with isolation gaps
  // around the pads and tracks) at 254 DPI.
  const QImage board = RenderGerberPicture(std::string(TF_TEST_DATA) + "/gerbonara-diptrace/mainboard_Bottom.gbr",
                                           254, 860, 540, 0.39, 2.50);
  Open(Save(board, "board.png"));
  struct Run {
    QPushButton *button;
    size_t atLeast;
  } runs[] = {{f_->ImgMetod1, 100}, {f_->ImgMetod2, 100}, {f_->imgMetod3, 1000}};
  for (const Run &r : runs) {
    r.button->click();
    const std::vector<pAtom> atoms = GroupAtoms(gImg);
    EXPECT_GE(atoms.size(), r.atLeast) << r.button->objectName().toStdString();
    for (pAtom a : atoms) {
      ASSERT_TRUE(a->X >= 0 && a->X < 8600 && a->Y >= 0 && a->Y < 5400) << a->X << "," << a->Y;
      ASSERT_TRUE(a->ToX >= 0 && a->ToX < 8600 && a->ToY >= 0 && a->ToY < 5400);
      ASSERT_EQ(a->Layer, tCopper);
      // Runs go in the eight directions only.
      const int32_t dx = std::abs(a->ToX - a->X), dy = std::abs(a->ToY - a->Y);
      ASSERT_TRUE(dx == 0 || dy == 0 || dx == dy);
    }
    EXPECT_EQ(f_->panelText(0), "Hotovo");
    // The viewer shows the traced map: traced paths in green.
    ASSERT_NE(Form2, nullptr);
    EXPECT_TRUE(Form2->isVisible());
    const QImage &viewed = Form2->Image1->Picture();
    EXPECT_EQ(viewed.size(), board.size());
    EXPECT_GT(CountColour(viewed, qRgb(0, 255, 0)), 100);
    EXPECT_EQ(viewed, f_->imgPicture->picture());
  }
  EXPECT_DOUBLE_EQ(f_->sWidth->value(), 86.0);
  EXPECT_DOUBLE_EQ(f_->sHeight->value(), 54.0);
  // Each run starts again from the file: the centre line run twice gives
  // the same atoms.
  f_->ImgMetod1->click();
  const std::vector<Segment> first = Segments();
  f_->ImgMetod1->click();
  EXPECT_EQ(Segments(), first);
}

TEST_F(PicturePage, HaltEndsTheCentreLineRunAfterTheCurrentCycle) {
  // Copper strips 200 pixels apart: the centre line needs about 100 cycles.
  Open(Drawn(220, 40, [](int x, int) { return x < 10 || x >= 210; }));
  bool enabledDuring = true, haltEnabled = false;
  QTimer::singleShot(0, f_, [&] {
    enabledDuring = f_->ImgMetod1->isEnabled() || f_->ImgMetod2->isEnabled() ||
                    f_->imgMetod3->isEnabled() || f_->imgOpen->isEnabled();
    haltEnabled = f_->imgHalt->isEnabled();
    f_->imgHalt->click();
  });
  f_->ImgMetod1->click();
  EXPECT_FALSE(enabledDuring);
  EXPECT_TRUE(haltEnabled);
  EXPECT_TRUE(imgStopBtn); // stays set until the next run
  EXPECT_TRUE(RunButtonsEnabled());
  EXPECT_EQ(f_->panelText(0), "Hotovo");
  // Fronts of one cycle, no path yet: no atoms.
  EXPECT_TRUE(Segments().empty());
  const QImage &shown = f_->imgPicture->picture();
  EXPECT_EQ(shown.pixel(10, 20), qRgb(0, 0, 255));
  EXPECT_EQ(shown.pixel(12, 20), qRgb(255, 255, 255));
  // Without the halt the run finds the centre line.
  f_->ImgMetod1->click();
  EXPECT_FALSE(imgStopBtn);
  EXPECT_FALSE(Segments().empty());
}

// The machine's Stop and the trace's halt are apart: Stop does not halt a
// trace, and a key typed into the console or an item of its menu does not
// take back a halt.
TEST_F(PicturePage, MachineStopAndTheTraceHaltAreApart) {
  Open(Drawn(220, 40, [](int x, int) { return x < 10 || x >= 210; }));
  QTimer::singleShot(0, f_, [&] { f_->gsStop->click(); });
  f_->ImgMetod1->click();
  EXPECT_FALSE(Segments().empty()) << "the machine's Stop halted the trace";
  QAction *jogCancel = nullptr; // a real-time item of the console menu
  for (QObject *o : f_->Components)
    if (o->objectName() == "MenuItem29")
      jogCancel = qobject_cast<QAction *>(o);
  ASSERT_NE(jogCancel, nullptr);
  QTimer::singleShot(0, f_, [&] {
    f_->imgHalt->click();
    QTest::keyClick(f_->comTerminal, Qt::Key_A);
    jogCancel->trigger();
  });
  f_->ImgMetod1->click();
  EXPECT_TRUE(Segments().empty()) << "the halt was taken back";
}

// Machine work cannot start from the events a run pumps: the run and the
// machine would share the stop flag, and the halt would stop the machine.
TEST_F(PicturePage, MachineWorkRefusesDuringARun) {
  Open(Drawn(220, 40, [](int x, int) { return x < 10 || x >= 210; }));
  MachineTask during = MachineTask::None;
  QString jobMessage, faceMessage;
  QTimer::singleShot(0, f_, [&] {
    during = BusyTask;
    f_->gsStart->click();
    jobMessage = f_->panelText(0);
    f_->fdStart->click();
    faceMessage = f_->panelText(0);
    f_->imgHalt->click();
  });
  f_->ImgMetod1->click();
  EXPECT_EQ(during, MachineTask::PictureTrace);
  EXPECT_EQ(jobMessage, "Obrázok sa spracúva: príkaz nie je možný, kým sa nedokončí.");
  EXPECT_EQ(faceMessage, jobMessage);
  EXPECT_EQ(BusyTask, MachineTask::None);
  EXPECT_FALSE(sRunning);
}

TEST_F(PicturePage, RunsRefuseWhileTheMachineWorksOrWithoutAPicture) {
  // Never opened: nothing changes, the buttons stay enabled.
  f_->ImgMetod1->click();
  f_->imgMetod3->click();
  EXPECT_EQ(aBase, nullptr);
  EXPECT_TRUE(RunButtonsEnabled());
  // A picture that is gone when the run starts: the same.
  const std::string file = Drawn(40, 30, [](int x, int y) { return y == 10 && x > 5; }, "gone.png");
  Open(file);
  std::filesystem::remove(file);
  imgStopBtn = true;
  f_->imgMetod3->click();
  EXPECT_EQ(aBase, nullptr);
  EXPECT_FALSE(imgStopBtn); // the run only cleared the halt flag
  // While a machine job runs the runs refuse.
  Drawn(40, 30, [](int x, int y) { return y == 10 && x > 5; }, "gone.png");
  BusyTask = MachineTask::Job;
  sStopBtn = true; // the job's own stop flag is left alone
  f_->imgMetod3->click();
  EXPECT_EQ(aBase, nullptr);
  EXPECT_TRUE(sStopBtn);
  sStopBtn = false;
  EXPECT_TRUE(f_->panelText(0).startsWith("Fréza pracuje"));
  BusyTask = MachineTask::None;
  f_->imgMetod3->click();
  EXPECT_EQ(Segments().size(), 1u);
}

TEST_F(PicturePage, AFileThatIsNoPictureLeavesTheBoardAlone) {
  aAppend(tWay, tCopper, 1, 2, 3, 4, 30, gImg, "");
  const std::string file = w_.dir().file("broken.png");
  std::ofstream(file) << "not a picture";
  Open(file);
  f_->ImgMetod1->click();
  EXPECT_EQ(Segments(), (std::vector<Segment>{{1, 2, 3, 4}}));
  EXPECT_TRUE(RunButtonsEnabled());
  bool boxShown = false;
  for (QWidget *w : QApplication::topLevelWidgets())
    boxShown |= w->objectName() == "ImgLoadErrorBox" && w->isVisible();
  EXPECT_TRUE(boxShown);
}

TEST_F(PicturePage, TooLargeAPictureIsRefusedWithAMessage) {
  // A bitmap header of 10000 × 5000 pixels (50 million, above the cap); the
  // pixels themselves are never read.
  std::string bmp(54, '\0');
  const auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++)
      bmp[at + i] = char(v >> (8 * i));
  };
  bmp[0] = 'B', bmp[1] = 'M';
  put32(2, 54 + 10000u * 5000u * 3);
  put32(10, 54);
  put32(14, 40);
  put32(18, 10000);
  put32(22, 5000);
  bmp[26] = 1, bmp[28] = 24;
  const std::string file = w_.dir().file("big.bmp");
  std::ofstream(file, std::ios::binary) << bmp;
  const QString message = QString::fromUtf8("Obrázok je príliš veľký: najviac 40000000 bodov.");
  Open(file);
  EXPECT_EQ(f_->panelText(0), message);
  EXPECT_TRUE(f_->imgPicture->picture().isNull());
  f_->ImgMetod1->click();
  EXPECT_EQ(f_->panelText(0), message);
  EXPECT_EQ(aBase, nullptr);
  EXPECT_TRUE(RunButtonsEnabled());
}

// Qt's own decoding limit (128 MB: about 33.5 million 32-bit pixels) lies
// below the sheet's: a picture of exactly the sheet's 40 million pixels
// opens and runs.
TEST_F(PicturePage, APictureOfTheLargestSizeOpensAndRuns) {
  std::string file;
  {
    QImage img(8000, 5000, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int x = 10; x <= 19; x++)
      img.setPixel(x, 10, qRgb(0, 0, 0));
    file = Save(img, "largest.png");
  }
  Open(file);
  EXPECT_EQ(f_->panelText(0).toStdString(), "Súbor načitaný: " + file);
  EXPECT_EQ(f_->imgPicture->picture().size(), QSize(8000, 5000));
  f_->imgSetSize->setChecked(false);
  f_->imgMetod3->click();
  EXPECT_EQ(f_->panelText(0).toStdString(), "Hotovo");
  EXPECT_EQ(Segments(), (std::vector<Segment>{{100, 100, 190, 100}}));
}

// Memory running out as a run reads its picture, for real (the process may
// take 8 MB more, the picture needs 36 MB, more than memory freed earlier
// can hold): the run ends with a message, the board and the sheet's picture
// are as before, and the next run works.
TEST_F(PicturePage, RunningOutOfMemoryEndsTheRunCleanly) {
  aAppend(tWay, tCopper, 1, 2, 3, 4, 30, gImg, "");
  Open(Drawn(3000, 3000, [](int x, int y) { return y == 10 && x >= 10 && x <= 19; }));
  const QImage shown = f_->imgPicture->picture();
  {
    const TMemoryLimit limit(8 << 20);
    f_->imgMetod3->click();
  }
  EXPECT_EQ(f_->panelText(0).toStdString(), "Nedostatok pamäte: import sa nedokončil, doska zostala bez zmeny.");
  EXPECT_EQ(Segments(), (std::vector<Segment>{{1, 2, 3, 4}}));
  EXPECT_EQ(aBaseIndex, 0);
  EXPECT_EQ(f_->imgPicture->picture(), shown);
  EXPECT_TRUE(RunButtonsEnabled());
  EXPECT_EQ(BusyTask, MachineTask::None);
  f_->imgSetSize->setChecked(false);
  f_->imgMetod3->click();
  EXPECT_EQ(Segments(), (std::vector<Segment>{{100, 100, 190, 100}}));
}

TEST_F(PicturePage, MirrorButtonsMoveThePictureGroupOnly) {
  aAppend(tHole, tCut, 500, 600, 500, 600, 80, 0, "");
  Open(Drawn(120, 60, [](int x, int y) { return y == 10 && x >= 10 && x <= 19; }));
  f_->imgMetod3->click(); // the board becomes 12 × 6 mm
  f_->imgOsY->click();
  EXPECT_EQ(Segments(), (std::vector<Segment>{{1100, 100, 1010, 100}}));
  f_->imgOsX->click();
  EXPECT_EQ(Segments(), (std::vector<Segment>{{1100, 500, 1010, 500}}));
  EXPECT_EQ(GroupAtoms(0).front()->X, 500);
  EXPECT_EQ(GroupAtoms(0).front()->Y, 600);
}

TEST_F(PicturePage, MenuItemOpensThePictureSheet) {
  QFileDialog *dialog = OpenImgDialog();
  bool shown = false;
  QTimer::singleShot(0, dialog, [&] {
    shown = dialog->isVisible();
    dialog->reject();
  });
  f_->mImg->trigger();
  EXPECT_TRUE(shown);
  EXPECT_EQ(f_->PageControl->currentIndex(), 8);
  EXPECT_EQ(f_->pcImport->currentIndex(), 4);
  EXPECT_EQ(f_->pcImport->currentWidget()->objectName(), "tsPicture");
}

} // namespace
