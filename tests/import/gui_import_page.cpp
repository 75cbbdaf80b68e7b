// The GERBER sheet's unit buttons and boxes, the mirror commands of the
// import sheets and the Edit menu, driven through the real window.
#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include "app/busy.h"
#include "import/import_units.h"
#include "model/zk3atom.h"
#include "tests/app/window_fixture.h"

namespace {

class ImportPage : public testing::Test {
protected:
  void SetUp() override { f_ = &w_.start(); }
  int32_t Convert(const char *text) {
    int32_t num = 0;
    EXPECT_TRUE(ConvertStrToiNum(text, num));
    return num;
  }
  WindowFixture w_;
  TForm1 *f_ = nullptr;
};

TEST_F(ImportPage, UnitButtonsSetBothBoxesAndTheConversion) {
  TForm1 &f = *f_;
  struct {
    QPushButton *button;
    bool inch, thousandth;
    int32_t one;
  } rows[] = {{f.imbInch, true, false, 2540},
              {f.imbMil, true, true, 2},
              {f.imbMic, false, true, 0},
              {f.imbMM, false, false, 100}};
  for (const auto &r : rows) {
    r.button->click();
    EXPECT_EQ(f.imInch->isChecked(), r.inch) << r.button->text().toStdString();
    EXPECT_EQ(f.im1000->isChecked(), r.thousandth);
    EXPECT_EQ(Convert("1"), r.one);
  }
  // The user's own box changes reach the conversion too.
  f.imInch->click();
  EXPECT_EQ(Convert("0.0295"), 73);
  f.imInch->click();
  EXPECT_EQ(Convert("0.0295"), 2);
  // Any other sender changes nothing.
  f.imbInch->click();
  f.imSetConvert(f.imfOsX);
  EXPECT_TRUE(f.imInch->isChecked());
}

TEST_F(ImportPage, ReaderUnitStatementShowsOnTheSheet) {
  TForm1 &f = *f_;
  imClickUnit(TUnitButton::Inch);
  EXPECT_TRUE(f.imInch->isChecked());
  EXPECT_FALSE(f.im1000->isChecked());
  imClickUnit(TUnitButton::MM);
  EXPECT_FALSE(f.imInch->isChecked());
}

TEST_F(ImportPage, UnitBoxesSurviveARestart) {
  f_->imbMil->click();
  w_.close();
  imUnit = {}; // whatever the core holds, the restored boxes win
  TForm1 &f = w_.start();
  EXPECT_TRUE(f.imInch->isChecked());
  EXPECT_TRUE(f.im1000->isChecked());
  EXPECT_EQ(Convert("100"), 254);
  f.imbMM->click();
}

class Mirrors : public ImportPage {
protected:
  void SetUp() override {
    ImportPage::SetUp();
    f_->sWidth->setValue(60);
    f_->sHeight->setValue(40);
    all_ = aAppend(tWay, tCopper, 100, 200, 300, 400, 25, 0, "");
    exc_ = aAppend(tHole, tCut, 1000, 1000, 0, 0, 80, gExc, "");
    dxf_ = aAppend(tWay, tContour, 500, 600, 700, 800, 0, gDxf, "");
    img_ = aAppend(tWay, tCopper, 10, 20, 30, 40, 0, gImg, "");
    undo_ = aBaseIndex;
  }
  pAtom all_, exc_, dxf_, img_;
  int32_t undo_ = 0;
};

TEST_F(Mirrors, EachSenderMovesItsAtomsAndTakesOneSnapshot) {
  TForm1 &f = *f_;
  f.imfOsX->click(); // every atom, across the horizontal axis (H = 4000)
  EXPECT_EQ(aBaseIndex, undo_ + 1);
  EXPECT_EQ(all_->Y, 3800);
  EXPECT_EQ(all_->ToY, 3600);
  EXPECT_EQ(exc_->Y, 3000);
  EXPECT_EQ(img_->ToY, 3960);
  f.mFlopY->trigger(); // every atom, across the vertical axis (W = 6000)
  EXPECT_EQ(all_->X, 5900);
  EXPECT_EQ(dxf_->ToX, 5300);
  // The sheets' senders move their own group only.
  f.imfOsYClick(f.ExcOsY);
  EXPECT_EQ(exc_->X, 1000);
  EXPECT_EQ(all_->X, 5900);
  f.imfOsXClick(f.dxfOsX);
  EXPECT_EQ(dxf_->Y, 600);
  EXPECT_EQ(img_->Y, 3980);
  f.imfOsXClick(f.imgOsX);
  EXPECT_EQ(img_->Y, 20);
  EXPECT_EQ(all_->Y, 3800);
  EXPECT_EQ(aBaseIndex, undo_ + 5);
  // A sender the table does not know: a snapshot, nothing moves.
  f.imfOsXClick(f.sbEdit);
  EXPECT_EQ(aBaseIndex, undo_ + 6);
  EXPECT_EQ(all_->Y, 3800);
}

TEST_F(Mirrors, SheetButtonsConnectedByOtherSheets) {
  TForm1 &f = *f_;
  QToolButton x, y;
  f.WireMirrorButtons(&x, &y);
  x.click(); // not a known sender: a snapshot only
  EXPECT_EQ(aBaseIndex, undo_ + 1);
  EXPECT_EQ(all_->Y, 200);
  f.WireMirrorButtons(f.ExcOsX, f.ExcOsY);
  f.ExcOsX->click();
  EXPECT_EQ(exc_->Y, 3000);
  EXPECT_EQ(all_->Y, 200);
}

TEST_F(Mirrors, MirrorTwiceAndUndo) {
  TForm1 &f = *f_;
  f.imfOsY->click();
  f.imfOsY->click();
  EXPECT_EQ(all_->X, 100);
  EXPECT_EQ(all_->ToX, 300);
  ASSERT_TRUE(aGoBack());
  EXPECT_EQ(aBase->X, 5900);
}

TEST_F(Mirrors, RefusedWhileTheMachineWorks) {
  TForm1 &f = *f_;
  BusyTask = MachineTask::Job;
  f.imfOsX->click();
  f.mFlopY->trigger();
  BusyTask = MachineTask::None;
  EXPECT_EQ(aBaseIndex, undo_);
  EXPECT_EQ(all_->Y, 200);
  EXPECT_EQ(all_->X, 100);
}

} // namespace
