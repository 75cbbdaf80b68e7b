/*
 * Keeps the board's view state in globals and converts between board units, millimetres,
 * coordinate text and screen pixels, with ZoomIndex choosing the pixel scale. Mouse pixels are
 * turned into board units, snapped to iCursorStep and turned back into pixels. The Load functions
 * copy dialog values into the globals, and MyGraphicsInitialize resets them to their start values.
 */
#include "render/zk3graphics.h"

#include <cmath>
#include <cstdlib>

int32_t iWidth = 4000, iHeight = 4000;
int32_t iOffsetX = 0, iOffsetY = 0;
int32_t iGridStep = 100;
int32_t iCursorStep = 50;
int32_t ZoomIndex = 2;
int32_t FontSizeIndex = 0;
int32_t MyX = 0, MyY = 0;
int32_t iDrill = 100;
bool cncView = false;
bool comFlopX = false, comFlopY = false, comRotate = false;
bool elCopper = true, elBackCp = true, elMarker = true;
int32_t comOffsetX = 0, comOffsetY = 0;

void MyGraphicsInitialize() {
  ZoomIndex = 2;
  iCursorStep = 50;
  iGridStep = 100;
  LoadSizeFromSpinEdit(40.0, 40.0);
  LoadOffsetFromSpinEdit(0.0, 0.0);
  LoadComponentOrientation(false, false, false);
  LoadLayerEnable(true, true, true);
  comOffsetX = comOffsetY = 0;
  cncView = false;
}

// Millimetres to board units, rounded to the nearest unit (halves away from
// zero): a field showing 2.30 mm means 230 units, and a value taken to
// millimetres and back comes back unchanged.
int32_t SpinToiNum(double num) {
  const double v = std::round(num * 100.0);
  // Only NaN compares unequal to itself, so a NaN input gives 0; values beyond the int32 range
  // clamp to its ends.
  if (!(v == v))
    return 0;
  if (v >= 2147483647.0)
    return INT32_MAX;
  if (v <= -2147483648.0)
    return INT32_MIN;
  return static_cast<int32_t>(v);
}

double iNumToSpin(int32_t num) { return num / 100.0; }

std::string iNumToStr(int32_t num) {
  if (num == 0)
    return "0";
  // The sign is taken apart and the magnitude widened to 64 bits, so INT32_MIN has a magnitude
  // too; 230 gives "2.30" and -5 gives "-0.05".
  const int64_t a = std::llabs(int64_t{num});
  const int64_t r = a % 100;
  std::string s = num < 0 ? "-" : "";
  s += std::to_string(a / 100);
  s += r < 10 ? ".0" : ".";
  s += std::to_string(r);
  return s;
}

// Ten board units make one pixel at level 2, and each level halves or doubles that; 230 units at
// level 0 give 23 / 4 = 5 pixels, truncated.
int32_t iNumToPix(int32_t num) {
  const int32_t v = num / 10;
  switch (ZoomIndex) {
  case 0:
    return v / 4;
  case 1:
    return v / 2;
  case 3:
    return v * 2;
  case 4:
    return v * 4;
  default:
    return v;
  }
}

// This inverts iNumToPix only up to truncation: 5 pixels at level 0 give 200 units, not the 230
// that produced them.
int32_t PixToiNum(int32_t num) {
  const int32_t v = num * 10;
  switch (ZoomIndex) {
  case 0:
    return v * 4;
  case 1:
    return v * 2;
  case 3:
    return v / 2;
  case 4:
    return v / 4;
  default:
    return v;
  }
}

// A step below one board unit would divide by zero; such a step snaps to
// every unit.
static int32_t SnapToStep(int32_t pos, int32_t step) {
  if (step < 1)
    return pos;
  // Integer division truncates toward zero, so -75 with step 50 snaps to -50, not -100.
  return (pos / step) * step;
}

int32_t xCursorStep(int32_t X, int32_t MaxX) {
  MyX = PixToiNum(X);
  // Within Border_Right pixels of MaxX the cursor lands on the board's right edge instead of on a
  // step.
  MyX = X < MaxX - Border_Right ? SnapToStep(MyX, iCursorStep) : iWidth;
  return iNumToPix(MyX);
}

int32_t yCursorStep(int32_t Y, int32_t MaxY) {
  MyY = PixToiNum(Y);
  MyY = Y < MaxY - Border_Down ? SnapToStep(MyY, iCursorStep) : iHeight;
  return iNumToPix(MyY);
}

int32_t posCursorStep(int32_t pos) { return SnapToStep(pos, iCursorStep); }

void ChangeZoom(bool Minus) {
  static const int32_t sizes[5] = {FontSizeIndex_0, FontSizeIndex_1, FontSizeIndex_2,
                                   FontSizeIndex_3, FontSizeIndex_4};
  ZoomIndex += Minus ? -1 : 1;
  // Clamping keeps ZoomIndex in 0..4, which the sizes table relies on.
  if (ZoomIndex < 0)
    ZoomIndex = 0;
  if (ZoomIndex > 4)
    ZoomIndex = 4;
  FontSizeIndex = sizes[ZoomIndex];
}

void LoadSizeFromSpinEdit(double iX, double iY) {
  iWidth = SpinToiNum(iX);
  iHeight = SpinToiNum(iY);
}

void LoadOffsetFromSpinEdit(double iX, double iY) {
  iOffsetX = SpinToiNum(iX);
  iOffsetY = SpinToiNum(iY);
}

void LoadStepsFromSpinEdit(double iGrid, double iCursor) {
  iCursorStep = SpinToiNum(iCursor);
  iGridStep = SpinToiNum(iGrid);
}

void LoadComponentOrientation(bool cFlopX, bool cFlopY, bool cRotate90) {
  comFlopX = cFlopX;
  comFlopY = cFlopY;
  comRotate = cRotate90;
}

void LoadLayerEnable(bool cCopper, bool cBackCp, bool cMarker) {
  elCopper = cCopper;
  elBackCp = cBackCp;
  elMarker = cMarker;
}

bool cncSetView(bool EnableCncView) {
  // True only when the view actually switches, so the caller can skip an unneeded redraw.
  const bool changed = cncView != EnableCncView;
  cncView = EnableCncView;
  return changed;
}
