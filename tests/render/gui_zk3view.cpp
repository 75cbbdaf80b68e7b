// The picture viewer: captions, pictures handed over or opened from files,
// failed opens and the stay-on-top switch.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>

#include "render/zk3view.h"
#include "tests/support/tempdir.h"

namespace {

QImage Picture(int w, int h, QColor c) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(c);
  return img;
}

// The main window's 1000 × 700 is the size against which the viewer decides whether a picture
// sizes its window. TearDown closes any message box a failed load left open, before the viewer
// goes.
class Viewer : public testing::Test {
protected:
  void SetUp() override {
    main_.resize(1000, 700);
    form_ = std::make_unique<TForm2>(&main_);
  }
  void TearDown() override {
    for (QWidget *w : QApplication::topLevelWidgets())
      if (auto *box = qobject_cast<QMessageBox *>(w))
        box->close();
    form_.reset();
  }
  QWidget main_;
  std::unique_ptr<TForm2> form_;
};

TEST_F(Viewer, StartsHiddenAndOnTop) {
  TForm2 &f = *form_;
  EXPECT_EQ(f.objectName(), "Form2");
  EXPECT_EQ(f.windowTitle(), "Viewer - Tarnfel");
  EXPECT_FALSE(f.isVisible());
  EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(f.MenuItem1->text(), "Otvoriť súbor");
  EXPECT_EQ(f.MenuItem2->text(), "Zostať na povrchu");
  EXPECT_TRUE(f.MenuItem2->isCheckable());
  EXPECT_TRUE(f.MenuItem2->isChecked());
  // The menu holds exactly the open and stay-on-top items, in that order.
  EXPECT_EQ(f.MainMenu1->actions(), (QList<QAction *>{f.MenuItem1, f.MenuItem2}));
  for (const char *name : {"Image1", "StatusBar1", "MainMenu1", "OpenPictureDialog1"})
    EXPECT_NE(f.findChild<QObject *>(name), nullptr) << name;
  EXPECT_EQ(f.centralWidget(), f.Image1);
}

// A 200 × 100 picture fits inside the 1000 × 700 main window, so the viewer takes the picture's
// width, with the status bar directly under the image and ending the window's height.
TEST_F(Viewer, SmallPictureSizesTheWindow) {
  TForm2 &f = *form_;
  QImage img = Picture(200, 100, Qt::red);
  f.OpenPicture(img);
  img.fill(Qt::blue); // the viewer keeps its own copy
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.Image1->Picture().size(), QSize(200, 100));
  EXPECT_EQ(f.Image1->Picture().pixel(5, 5), QColor(Qt::red).rgb());
  EXPECT_EQ(f.Image1->size(), QSize(200, 100));
  EXPECT_EQ(f.width(), 200);
  EXPECT_EQ(f.StatusBar1->geometry().top(), f.Image1->geometry().bottom() + 1);
  EXPECT_EQ(f.height(), f.StatusBar1->geometry().bottom() + 1);
  EXPECT_TRUE(f.Image1->Stretch); // resizing the window scales the picture again
}

// A picture as wide as the main window (1000 × 50), as tall (50 × 700) or larger both ways leaves
// the window as it was; 999 × 50 is smaller both ways and sizes it.
TEST_F(Viewer, LargePictureKeepsTheWindowSize) {
  TForm2 &f = *form_;
  f.show();
  const QSize before = f.size();
  for (QSize s : {QSize(1000, 50), QSize(50, 700), QSize(1400, 900)}) {
    f.OpenPicture(Picture(s.width(), s.height(), Qt::green));
    EXPECT_EQ(f.size(), before) << s.width() << "x" << s.height();
    EXPECT_EQ(f.Image1->Picture().size(), s);
  }
  // Just below the main window's size the viewer takes the picture's size.
  f.OpenPicture(Picture(999, 50, Qt::green));
  EXPECT_EQ(f.width(), 999);
}

// A PNG and a BMP file both load; unlike the 200 × 100 picture handed to a hidden viewer, these
// small files leave the shown window's size unchanged.
TEST_F(Viewer, OpensPictureFiles) {
  TForm2 &f = *form_;
  TempDir dir;
  const std::string png = dir.file("board.png"), bmp = dir.file("board.bmp");
  ASSERT_TRUE(Picture(64, 32, Qt::red).save(QString::fromStdString(png)));
  ASSERT_TRUE(Picture(16, 8, Qt::blue).save(QString::fromStdString(bmp), "BMP"));
  f.show();
  const QSize before = f.size();
  EXPECT_TRUE(f.OpenPictureFile(png));
  EXPECT_EQ(f.Image1->Picture().size(), QSize(64, 32));
  EXPECT_TRUE(f.OpenPictureFile(bmp));
  EXPECT_EQ(f.Image1->Picture().size(), QSize(16, 8));
  EXPECT_EQ(f.size(), before); // shown stretched in the window's size
}

// Four failures: a file that is not there, bytes that are no picture, a directory and an empty
// name. Each returns false, keeps the 20 × 10 picture, sets the status bar message and opens a box
// named LoadErrorBox whose informative text is the name tried.
TEST_F(Viewer, FailedOpenTellsAndKeepsThePicture) {
  TForm2 &f = *form_;
  TempDir dir;
  WriteBytes(dir.file("broken.png"), "not a picture at all");
  f.OpenPicture(Picture(20, 10, Qt::red));
  for (const std::string &name :
       {dir.file("missing.png"), dir.file("broken.png"), dir.path().string(), std::string()}) {
    EXPECT_FALSE(f.OpenPictureFile(name)) << name;
    EXPECT_EQ(f.Image1->Picture().size(), QSize(20, 10)) << name;
    EXPECT_EQ(f.StatusBar1->currentMessage(), "Súbor sa nepodarilo otvoriť.") << name;
    auto *box = f.findChild<QMessageBox *>("LoadErrorBox");
    ASSERT_NE(box, nullptr) << name;
    EXPECT_EQ(box->text(), "Súbor sa nepodarilo otvoriť.");
    EXPECT_EQ(box->informativeText().toStdString(), name);
    box->close();
    // Lets the close take effect before the next name is tried.
    QApplication::processEvents();
  }
}

// trigger returns only once the dialog is done, so the answer is queued on a zero timer with the
// dialog as context; it runs inside the dialog's own event loop.
TEST_F(Viewer, OpenCommandGoesThroughTheDialog) {
  TForm2 &f = *form_;
  TempDir dir;
  const std::string png = dir.file("pic.png");
  ASSERT_TRUE(Picture(30, 40, Qt::red).save(QString::fromStdString(png)));
  f.show();
  // Confirming a file loads it.
  QTimer::singleShot(0, f.OpenPictureDialog1, [&] {
    f.OpenPictureDialog1->selectFile(QString::fromStdString(png));
    static_cast<QDialog *>(f.OpenPictureDialog1)->accept();
  });
  f.MenuItem1->trigger();
  EXPECT_EQ(f.Image1->Picture().size(), QSize(30, 40));
  // Cancel changes nothing.
  ASSERT_TRUE(Picture(50, 60, Qt::red).save(QString::fromStdString(png)));
  QTimer::singleShot(0, f.OpenPictureDialog1, &QDialog::reject);
  f.MenuItem1->trigger();
  EXPECT_EQ(f.Image1->Picture().size(), QSize(30, 40));
}

TEST_F(Viewer, StayOnTopSwitch) {
  TForm2 &f = *form_;
  f.show();
  // Qt hides a widget whose window flags change, so visible after each switch means the viewer
  // shows itself again.
  f.MenuItem2->trigger();
  EXPECT_FALSE(f.MenuItem2->isChecked());
  EXPECT_FALSE(f.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(f.isVisible());
  f.MenuItem2->trigger();
  EXPECT_TRUE(f.MenuItem2->isChecked());
  EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(f.isVisible());
  // A hidden viewer stays hidden while the switch changes.
  f.hide();
  // setChecked emits no triggered signal, yet the flag changes: the window follows the item's
  // checked state, and a hidden viewer is not shown by it.
  f.MenuItem2->setChecked(false);
  EXPECT_FALSE(f.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(f.isVisible());
}

} // namespace
