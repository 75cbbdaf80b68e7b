// Status bar texts, the size and zero-point change handlers, the snapping
// of grip handles and the placement of the board picture on the canvas.
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <gtest/gtest.h>

#include "app/canvas.h"
#include "model/zk3atom.h"
#include "render/zk3graphics.h"
#include "render/zk3graphics_bitmap.h"
#include "tests/app/window_fixture.h"

namespace {

// Starts the window once per test, and panel(i) reads status bar panel i.
class StatusBarTexts : public testing::Test {
protected:
  void SetUp() override { w_.start(); }
  QString panel(int i) { return w_.form().panelText(i); }
  WindowFixture w_;
};

// Values are divided by 100 and shown with two decimals, but zero is written as a bare 0: 0 gives
// "0" and -125 gives "-1.25". The differences are absolute: (5,0) to (1,3) gives 4.00 , 3.00.
TEST_F(StatusBarTexts, PositionTextsAreWrittenExactly) {
  DispXY("Zmena rozmeru", 6000, 4000);
  EXPECT_EQ(panel(0), "Zmena rozmeru X=60.00, Y=40.00 [mm]");
  DispXY("Zmena", 0, -125);
  EXPECT_EQ(panel(0), "Zmena X=0, Y=-1.25 [mm]");
  DispPosition("", 100, 200, 350, 200);
  EXPECT_EQ(panel(0), " ( 1.00 , 2.00 ) x ( 3.50 , 2.00 );  | 2.50 , 0 | [mm]");
  DispPosition("Meranie", 700, 300, 700, 300);
  EXPECT_EQ(panel(0), "Meranie ( 7.00 , 3.00 ) x ( 7.00 , 3.00 );  | 0 , 0 | [mm]");
  DispPosition("", 500, 0, 100, 300);
  EXPECT_EQ(panel(0), " ( 5.00 , 0 ) x ( 1.00 , 3.00 );  | 4.00 , 3.00 | [mm]");
}

// DispTips writes panel 3 padded with seven spaces and leaves panel 0's message as it was.
TEST_F(StatusBarTexts, MessagesAndTipsGoToTheirPanels) {
  Disp("Súradnice uložené");
  EXPECT_EQ(panel(0), "Súradnice uložené");
  DispTips("Meranie");
  EXPECT_EQ(panel(3), "Meranie       ");
  EXPECT_EQ(panel(0), "Súradnice uložené");
}

// The layer and tool kind to set, then the expected texts of panels 2, 1 and 3.
struct LayerCase {
  const char *name;
  uint8_t layer, typ;
  const char *panel2, *panel1, *panel3;
};

class DispLayerTable : public testing::TestWithParam<LayerCase> {};

// Each case starts a window of its own, because this suite has no fixture.
TEST_P(DispLayerTable, ShowsLayerToolAndKeyHint) {
  WindowFixture w;
  TForm1 &f = w.start();
  const LayerCase &c = GetParam();
  MyLayer = c.layer;
  MyTyp = c.typ;
  DispLayer();
  EXPECT_EQ(f.panelText(2), QString::fromUtf8(c.panel2));
  EXPECT_EQ(f.panelText(1), QString::fromUtf8(c.panel1));
  EXPECT_EQ(f.panelText(3), QString::fromUtf8(c.panel3) + "       ");
}

const char *const MouseHint = "SHIFT - po jednom; CTRL - posuv označených; ALT - posuv dosky;";

// Layer 140 and layers 200 and 0 all show "Výber" in panel 2. Kinds 3 and 4 carry key hints of
// their own, and every other case shows MouseHint.
INSTANTIATE_TEST_SUITE_P(
    Cases, DispLayerTable,
    testing::Values(
        LayerCase{"CopperHole", 100, 1, "Spodna strana medi", "Diera", MouseHint},
        LayerCase{"BackCircle", 101, 2, "Horná strana medi", "Kruh", MouseHint},
        LayerCase{"CutWay", 110, 3, "Výrez", "Cestička", "SHIFT - uzatvor sľučku; ESC alebo CTRL - ukonči;"},
        LayerCase{"MarkerText", 120, 4, "Popis", "Text",
                  "ENTER - vlož text; DEL - vymaž text; BkSPACE - vymaž pismenko;"},
        LayerCase{"ContourRect", 130, 5, "Výrez s úchytom", "Zaoblený obdlžník", MouseHint},
        LayerCase{"Component", 120, 6, "Popis", "Súčiastka", MouseHint},
        LayerCase{"SecondContour", 140, 3, "Výber", "Cestička",
                  "SHIFT - uzatvor sľučku; ESC alebo CTRL - ukonči;"},
        LayerCase{"PickPoint", 200, 0, "Výber", "Myš", MouseHint},
        LayerCase{"MachineView", 0, 250, "Výber", "Myš", MouseHint},
        LayerCase{"Select", 0, 253, "Výber", "Myš", MouseHint}),
    [](const testing::TestParamInfo<LayerCase> &i) { return std::string(i.param.name); });

// 80.5 mm becomes 8050 units, and the bitmap is iNumToPix(8050)+1 pixels wide. A 0.5 mm height
// becomes 100 units. setOffsetChange takes board units directly, so 57 and 201 are kept as they
// are.
TEST_F(StatusBarTexts, SizeAndZeroPointFieldsPushTheViewAndReport) {
  TForm1 &f = w_.form();
  f.sWidth->setValue(80.5);
  EXPECT_EQ(iWidth, 8050);
  EXPECT_EQ(panel(0), "Zmena rozmeru X=80.50, Y=40.00 [mm]");
  EXPECT_EQ(MyBitmap.width(), iNumToPix(8050) + 1);
  f.sHeight->setValue(0.5); // below the limit: the nearer limit
  EXPECT_EQ(iHeight, 100);
  f.sOffsetX->setValue(1.5);
  EXPECT_EQ(iOffsetX, 150);
  EXPECT_EQ(panel(0), "Zmena nulového bodu komponentu X=1.50, Y=0 [mm]");
  f.setOffsetChange(57, 201);
  EXPECT_EQ(iOffsetX, 57);
  EXPECT_EQ(iOffsetY, 201);
}

// With step 50, a handle whose ToX and ToY are 175 and 120 gets X 150 and Y 100, while -75 and -49
// give -50 and 0, always toward zero. ToX keeps its value, and the hole's X and Y stay 33 and 44.
TEST_F(StatusBarTexts, GripHandlesSnapTowardZero) {
  iCursorStep = 50;
  pAtom plus = aAppend(tPosHan, 120, 0, 0, 175, 120, 0, 1, "");
  pAtom minus = aAppend(tPosHan, 120, 0, 0, -75, -49, 0, 1, "");
  pAtom hole = aAppend(1, 110, 33, 44, 175, 120, 80, 0, "");
  w_.form().RepairPosHan();
  EXPECT_EQ(plus->X, 150);
  EXPECT_EQ(plus->Y, 100);
  EXPECT_EQ(plus->ToX, 175);
  EXPECT_EQ(minus->X, -50);
  EXPECT_EQ(minus->Y, 0);
  EXPECT_EQ(hole->X, 33);
  EXPECT_EQ(hole->Y, 44);
}

// A 3001-pixel bitmap in a 1000-wide window makes the centring offset negative, and ShiftX and
// ShiftY are added to it. Both are reset at the end because they are globals.
TEST_F(StatusBarTexts, CanvasIsCentredAndPannedEvenWhenLargerThanTheBox) {
  TForm1 &f = w_.form();
  f.resize(1000, 600);
  f.sWidth->setValue(300); // 3001 pixels at the start zoom
  ShiftX = 25;
  ShiftY = -10;
  f.RebuildPaintBox();
  EXPECT_EQ(f.PaintBox->width(), MyBitmap.width());
  EXPECT_EQ(f.PaintBox->height(), MyBitmap.height());
  EXPECT_EQ(f.PaintBox->x(), (f.ScrollBox->width() - MyBitmap.width()) / 2 + 25);
  EXPECT_LT(f.PaintBox->x(), 0);
  EXPECT_EQ(f.PaintBox->y(), (f.ScrollBox->height() - MyBitmap.height()) / 2 - 10);
  ShiftX = ShiftY = 0;
}

// Each paint call fixes one size: the first call takes the bitmap's width, the next its height.
TEST_F(StatusBarTexts, PaintFirstTakesTheBitmapWidthThenItsHeight) {
  TForm1 &f = w_.form();
  f.PaintBox->resize(10, 10);
  f.PaintBoxPaint(nullptr);
  EXPECT_EQ(f.PaintBox->width(), MyBitmap.width());
  EXPECT_EQ(f.PaintBox->height(), 10);
  f.PaintBoxPaint(nullptr);
  EXPECT_EQ(f.PaintBox->height(), MyBitmap.height());
}

// Before any mouse move the refresh draws nothing. PaintBoxMouseMove then stores the pointer
// position in mrX and mrY.
TEST_F(StatusBarTexts, MouseRefreshWaitsForTheFirstMouseMove) {
  TForm1 &f = w_.form();
  f.show();
  QCoreApplication::processEvents();
  const int before = f.PaintBox->drawCount();
  f.gMouseMove(); // mrY starts at -10: nothing
  QCoreApplication::processEvents();
  EXPECT_EQ(f.PaintBox->drawCount(), before);
  f.PaintBoxMouseMove(f.PaintBox, Qt::NoModifier, 12, 8);
  EXPECT_EQ(mrX, 12);
  EXPECT_EQ(mrY, 8);
}

} // namespace
