#include "render/zk3graphics.h"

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
