/*
 * Checks the view's global state and conversions: start values, units as text, millimetres to
 * units, units to pixels per zoom, zoom limits, cursor snapping and setters. Units are hundredths
 * of a millimetre, as 12345 → "123.45" shows; SetUp reinitializes the shared globals each test.
 */
#include <gtest/gtest.h>

#include "render/zk3graphics.h"

namespace {

class ViewState : public testing::Test {
protected:
  void SetUp() override { MyGraphicsInitialize(); }
};

TEST_F(ViewState, StartValues) {
  EXPECT_EQ(iWidth, 4000);
  EXPECT_EQ(iHeight, 4000);
  EXPECT_EQ(iOffsetX, 0);
  EXPECT_EQ(ZoomIndex, 2);
  EXPECT_EQ(iCursorStep, 50);
  EXPECT_EQ(iGridStep, 100);
  EXPECT_TRUE(elCopper && elBackCp && elMarker);
  EXPECT_FALSE(comFlopX || comFlopY || comRotate || cncView);
}

// Negative values keep their sign below one unit, zero has no decimals, and INT32_MIN prints
// whole.
TEST_F(ViewState, CoordinateText) {
  struct Case {
    int32_t v;
    const char *text;
  } cases[] = {{0, "0"},        {5, "0.05"},    {-5, "-0.05"},       {100, "1.00"},
               {-100, "-1.00"}, {150, "1.50"},  {12345, "123.45"},   {-12309, "-123.09"},
               {INT32_MIN, "-21474836.48"}};
  for (const Case &c : cases)
    EXPECT_EQ(iNumToStr(c.v), c.text) << c.v;
}

// Halves round away from zero (0.005 → 1, -0.005 → -1), and values past the 32-bit range clamp to
// its ends.
TEST_F(ViewState, MillimetresRoundToTheNearestUnit) {
  struct Case {
    double mm;
    int32_t units;
  } cases[] = {{300.0, 30000}, {0.01, 1},   {2.3, 230},   {0.29, 29},   {4.35, 435},
               {-2.2, -220},   {1.27, 127}, {2.54, 254},  {0.005, 1},   {-0.005, -1},
               {0.0049, 0},    {1e12, INT32_MAX}, {-1e12, INT32_MIN}};
  for (const Case &c : cases)
    EXPECT_EQ(SpinToiNum(c.mm), c.units) << c.mm;
  EXPECT_DOUBLE_EQ(iNumToSpin(229), 2.29);
  // Every board value survives the way to millimetres and back.
  for (int32_t v = -30000; v <= 30000; v++)
    ASSERT_EQ(SpinToiNum(iNumToSpin(v)), v);
}

// One pixel is 40 units at zoom 0, 10 at 2 and 5 at 3; units to pixels drops the fraction, so 39
// gives 0 and -15 gives -1.
TEST_F(ViewState, PixelsPerZoomLevel) {
  ZoomIndex = 0;
  EXPECT_EQ(iNumToPix(39), 0);
  EXPECT_EQ(PixToiNum(3), 120);
  ZoomIndex = 4;
  EXPECT_EQ(iNumToPix(15), 4);
  EXPECT_EQ(PixToiNum(3), 7);
  ZoomIndex = 2;
  EXPECT_EQ(iNumToPix(-15), -1);
  EXPECT_EQ(PixToiNum(3), 30);
  ZoomIndex = 3;
  EXPECT_EQ(PixToiNum(3), 15);
  ZoomIndex = 7;
  EXPECT_EQ(iNumToPix(100), 10);
}

// ChangeZoom(true) lowers the index and false raises it, kept within 0 to 4; font size follows: 2,
// 20, 40 for 0, 3, 4.
TEST_F(ViewState, ZoomIsClampedAndSetsTheFontSize) {
  EXPECT_EQ(FontSizeIndex, 0);
  ZoomIndex = 0;
  ChangeZoom(true);
  EXPECT_EQ(ZoomIndex, 0);
  EXPECT_EQ(FontSizeIndex, 2);
  ZoomIndex = 4;
  ChangeZoom(false);
  EXPECT_EQ(ZoomIndex, 4);
  EXPECT_EQ(FontSizeIndex, 40);
  ChangeZoom(true);
  EXPECT_EQ(ZoomIndex, 3);
  EXPECT_EQ(FontSizeIndex, 20);
}

TEST_F(ViewState, CursorSnapsToTheStepOrJumpsToTheEdge) {
  // Pixel 597 is 5970 units and snaps to 5950; pixel 598 goes to the edge 6010 instead. In y, 3980
  // lies past 3333, so the cursor stops at the edge.
  iWidth = 6010;
  EXPECT_EQ(xCursorStep(597, 601), 595); // 5970 units snap to 5950
  EXPECT_EQ(MyX, 5950);
  EXPECT_EQ(xCursorStep(598, 601), 601);
  EXPECT_EQ(MyX, 6010);
  iHeight = 3333;
  EXPECT_EQ(yCursorStep(398, 401), 333);
  EXPECT_EQ(MyY, 3333);
  EXPECT_EQ(posCursorStep(-75), -50);
  EXPECT_EQ(posCursorStep(75), 50);
  iCursorStep = 0; // never reached through the fields; must not divide by zero
  EXPECT_EQ(posCursorStep(77), 77);
}

TEST_F(ViewState, SettersAndMachineView) {
  // cncSetView returns true only when the view actually changes.
  LoadStepsFromSpinEdit(1.0, 0.25);
  EXPECT_EQ(iGridStep, 100);
  EXPECT_EQ(iCursorStep, 25);
  LoadSizeFromSpinEdit(100.5, 2.3);
  EXPECT_EQ(iWidth, 10050);
  EXPECT_EQ(iHeight, 230);
  EXPECT_TRUE(cncSetView(true));
  EXPECT_FALSE(cncSetView(true));
  EXPECT_TRUE(cncSetView(false));
}

} // namespace
