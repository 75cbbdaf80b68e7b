// View state of the board: board units (hundredths of a millimetre),
// millimetres, coordinate text and screen pixels at five zoom levels, and the
// snapping of the mouse position to the cursor step. Widget-free: the board
// bitmap that shows this state lives with the drawing.
#pragma once

#include <cstdint>
#include <string>

// View state.
extern int32_t iWidth, iHeight;            // board size
extern int32_t iOffsetX, iOffsetY;         // component zero point of the project
extern int32_t iGridStep;                  // spacing of the grid dots
extern int32_t iCursorStep;                // step the mouse position snaps to
extern int32_t ZoomIndex;                  // zoom level 0..4
extern int32_t FontSizeIndex;              // font size of drawn texts
extern int32_t MyX, MyY;                   // last snapped mouse position
extern int32_t iDrill;                     // tool diameter, written by SetgCodeDrill
extern bool cncView;                       // machine view
extern bool comFlopX, comFlopY, comRotate; // orientation of the placed component
extern bool elCopper, elBackCp, elMarker;  // layer visibility
extern int32_t comOffsetX, comOffsetY;     // reference point of the placed component

// Pixels at the right and bottom edge of the paint box within which the
// cursor jumps to the board edge.
constexpr int32_t Border_Right = 3;
constexpr int32_t Border_Down = 3;

// Font size of drawn texts per zoom level.
constexpr int32_t FontSizeIndex_0 = 2;
constexpr int32_t FontSizeIndex_1 = 5;
constexpr int32_t FontSizeIndex_2 = 10;
constexpr int32_t FontSizeIndex_3 = 20;
constexpr int32_t FontSizeIndex_4 = 40;

// Colours are 0xBBGGRR. These two ask for the atom's layer colour in its
// normal or bright (mouse preview) shade.
constexpr uint32_t Color_Normal = 0xFFFEFF;
constexpr uint32_t Color_Mouse = 0xFFFFFE;

// Sets the start values of the view state (the bitmap is created by the
// drawing's own initialisation).
void MyGraphicsInitialize();

int32_t SpinToiNum(double num);
double iNumToSpin(int32_t num);
std::string iNumToStr(int32_t num);
int32_t iNumToPix(int32_t num);
int32_t PixToiNum(int32_t num);
int32_t xCursorStep(int32_t X, int32_t MaxX);
int32_t yCursorStep(int32_t Y, int32_t MaxY);
int32_t posCursorStep(int32_t pos);
void ChangeZoom(bool Minus);

void LoadSizeFromSpinEdit(double iX, double iY);
void LoadOffsetFromSpinEdit(double iX, double iY);
void LoadStepsFromSpinEdit(double iGrid, double iCursor);
void LoadComponentOrientation(bool cFlopX, bool cFlopY, bool cRotate90);
void LoadLayerEnable(bool cCopper, bool cBackCp, bool cMarker);
bool cncSetView(bool EnableCncView);
