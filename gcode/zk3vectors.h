// Height map: the probed unevenness of the blank in board units, as four
// corner heights blended over the whole board or as a grid of probed points
// blended per cell. qvsGetZ gives the Z correction at a board point.
#pragma once

#include <cstdint>

constexpr int32_t qvGridSize = 100;

extern int32_t MemZ[qvGridSize][qvGridSize]; // [X index][Y index]
extern bool vIsVaild;
extern bool vSimple;
extern int32_t X_Max, Y_Max;
extern int32_t X_Step, Y_Step;
extern int32_t X_MLd, Y_MLd;

bool qvIsVaild();
void qvReset();
// A four-corner map; valid only over a board of positive extent.
void qvsSet(int32_t X, int32_t Y, int32_t ZBegin, int32_t ZOsX, int32_t ZOsY, int32_t ZEnd);
void qvsBegin(int32_t Xmax, int32_t Ymax, int32_t Xstep, int32_t Ystep, int32_t Z00);
void qvsPutZ(int32_t PointX, int32_t PointY, int32_t Z);
void qvsEndOfRead();
int32_t qvsGetZ(int32_t X, int32_t Y);
int32_t qvsMathZ(int32_t X, int32_t Y, int32_t MaxX, int32_t MaxY, int32_t Z00, int32_t ZX0,
                 int32_t Z0Y, int32_t ZXY);
