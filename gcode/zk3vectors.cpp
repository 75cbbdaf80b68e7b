#include "gcode/zk3vectors.h"

#include <algorithm>

int32_t MemZ[qvGridSize][qvGridSize];
bool vIsVaild = false;
bool vSimple = true;
int32_t X_Max = 0, Y_Max = 0;
int32_t X_Step = 0, Y_Step = 0;
int32_t X_MLd = 0, Y_MLd = 0;

bool qvIsVaild() { return vIsVaild; }

void qvReset() {
  vIsVaild = false;
  vSimple = true;
}

void qvsSet(int32_t X, int32_t Y, int32_t ZBegin, int32_t ZOsX, int32_t ZOsY, int32_t ZEnd) {
  MemZ[0][0] = ZBegin;
  MemZ[1][0] = ZOsX;
  MemZ[0][1] = ZOsY;
  MemZ[1][1] = ZEnd;
  X_Max = X;
  Y_Max = Y;
  vSimple = true;
  // A board without extent has no surface to blend over.
  vIsVaild = X > 0 && Y > 0;
}

void qvsBegin(int32_t Xmax, int32_t Ymax, int32_t Xstep, int32_t Ystep, int32_t Z00) {
  X_MLd = 0;
  Y_MLd = 0;
  X_Max = Xmax;
  Y_Max = Ymax;
  X_Step = Xstep;
  Y_Step = Ystep;
  MemZ[0][0] = Z00;
  vSimple = false;
  vIsVaild = false;
}

// Indices must not be negative; one above the grid folds onto its last
// row or column and invalidates the map until the grid is ended.
static int32_t FoldIndex(int32_t i) {
  if (i > qvGridSize - 1) {
    vIsVaild = false;
    return qvGridSize - 1;
  }
  return std::max(i, 0);
}

void qvsPutZ(int32_t PointX, int32_t PointY, int32_t Z) {
  PointX = FoldIndex(PointX);
  PointY = FoldIndex(PointY);
  MemZ[PointX][PointY] = Z;
  X_MLd = std::max(X_MLd, PointX);
  Y_MLd = std::max(Y_MLd, PointY);
}

void qvsEndOfRead() {
  const int32_t z00 = MemZ[0][0];
  for (int32_t i = 0; i <= X_MLd; i++)
    for (int32_t j = 0; j <= Y_MLd; j++)
      MemZ[i][j] -= z00;
  vSimple = false;
  vIsVaild = X_MLd > 0 && Y_MLd > 0;
}

// Each term is truncated on its own. The products are formed in 128 bits
// so that points far off the board cannot overflow them; a result beyond
// the 32-bit range is held at its end.
int32_t qvsMathZ(int32_t X, int32_t Y, int32_t MaxX, int32_t MaxY, int32_t Z00, int32_t ZX0,
                 int32_t Z0Y, int32_t ZXY) {
  using wide = __int128;
  const wide x = X, y = Y, mx = MaxX, my = MaxY;
  const wide D = mx * my;
  if (D == 0)
    return 0;
  const wide A = ((mx - x) * Z00 * (my - y)) / D;
  const wide B = (ZX0 * x * (my - y)) / D;
  const wide C = ((mx - x) * Z0Y * y) / D;
  const wide E = (ZXY * x * y) / D;
  const wide sum = A + B + C + E;
  return static_cast<int32_t>(sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : sum);
}

int32_t qvsGetZ(int32_t X, int32_t Y) {
  if (vSimple)
    return qvsMathZ(X, Y, X_Max, Y_Max, MemZ[0][0], MemZ[1][0], MemZ[0][1], MemZ[1][1]);
  if (X_Step <= 0 || Y_Step <= 0)
    return 0;
  const int32_t cx = std::clamp(X / X_Step, 0, X_MLd);
  const int32_t cy = std::clamp(Y / Y_Step, 0, Y_MLd);
  const int32_t cx2 = std::min(cx + 1, X_MLd);
  const int32_t cy2 = std::min(cy + 1, Y_MLd);
  return qvsMathZ(X % X_Step, Y % Y_Step, X_Step, Y_Step, MemZ[cx][cy], MemZ[cx2][cy],
                  MemZ[cx][cy2], MemZ[cx2][cy2]);
}
