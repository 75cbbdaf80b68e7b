// View state of the board: board units (hundredths of a millimetre),
// millimetres, coordinate text and screen pixels at five zoom levels, and the
// snapping of the mouse position to the cursor step. Widget-free.
#pragma once

#include <cstdint>
#include <string>

// View state.
extern int32_t iWidth, iHeight;       // board size
extern int32_t iOffsetX, iOffsetY;    // component zero point of the project
extern int32_t iGridStep;             // spacing of the grid dots
extern int32_t iCursorStep;           // step the mouse position snaps to
extern int32_t ZoomIndex;             // zoom level 0..4
extern int32_t FontSizeIndex;         // font size of drawn texts
extern int32_t MyX, MyY;              // last snapped mouse position
extern int32_t iDrill;                // tool diameter, written by SetgCodeDrill
extern bool cncView;                  // machine view
extern bool comFlopX, comFlopY, comRotate;   // orientation of the placed component
extern bool elCopper, elBackCp, elMarker;    // layer visibility
extern int32_t comOffsetX, comOffsetY;       // reference point of the placed component
