// Geometry of the Gerber import: segment rectangles, round caps, centred
// rectangles and circles collected as polygons, their union and growth by
// the cutter radius, and the atoms of simple mode. Every polygon turns
// counter-clockwise (Y up), so that under the non-zero rule every overlap
// counts as copper; a size of 0 or less makes nothing, since a negative one
// would turn the other way and cut copper away.
#include <algorithm>
#include <optional>

#include "import/import_units.h"
#include "import/zk3dxf.h"
#include "model/zk3atom.h"

TPaths64 dxfSubject;

namespace {

// Largest integer whose square does not exceed num (num >= 1), by bisection.
uint64_t IntSqrt(unsigned __int128 num) {
  uint64_t result = 1, lo = 1, hi = num > UINT64_MAX ? UINT64_MAX : static_cast<uint64_t>(num);
  while (lo <= hi) {
    const uint64_t mid = (hi - lo) / 2 + lo;
    if (static_cast<unsigned __int128>(mid) * mid <= num) {
      result = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return result;
}

// More vertices than this only costs memory and time.
constexpr int32_t MaxCircleSteps = 3600;

void AppendWay(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t r) {
  aAppend(tWay, dxfLayer, x1, y1, x2, y2, r, dxfGroup, "");
}

} // namespace

int64_t dxfIntSqrt(int64_t num) {
  return num <= 0 ? 1 : static_cast<int64_t>(IntSqrt(static_cast<unsigned __int128>(num)));
}

void dxfAddReset() { dxfSubject.clear(); }

void dxfAddLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t d) {
  if (d <= 0)
    return;
  const int64_t R = d / 2;
  int64_t nx = int64_t{y1} - y2, ny = int64_t{x2} - x1;
  // The squares of 33-bit differences need more than 64 bits.
  const unsigned __int128 sq = static_cast<unsigned __int128>(static_cast<__int128>(nx) * nx) +
                               static_cast<unsigned __int128>(static_cast<__int128>(ny) * ny);
  const int64_t L = sq == 0 ? 1 : static_cast<int64_t>(IntSqrt(sq));
  nx = static_cast<int64_t>(static_cast<__int128>(R) * nx / L);
  ny = static_cast<int64_t>(static_cast<__int128>(R) * ny / L);
  AppendPath(dxfSubject, TPath64{{x1 - nx, y1 - ny}, {x2 - nx, y2 - ny}, {x2 + nx, y2 + ny},
                                 {x1 + nx, y1 + ny}});
}

void dxfAddRectangle(int32_t x1, int32_t y1, int32_t W, int32_t H) {
  if (W <= 0 || H <= 0)
    return;
  const int64_t hw = W / 2, hh = H / 2;
  AppendPath(dxfSubject, TPath64{{x1 + hw, y1 - hh}, {x1 + hw, y1 + hh}, {x1 - hw, y1 + hh},
                                 {x1 - hw, y1 - hh}});
}

void dxfAddCircle(int32_t x, int32_t y, int32_t r, int32_t Steps) {
  if (r <= 0)
    return;
  const TRect64 square{int64_t{x} - r, int64_t{y} - r, int64_t{x} + r, int64_t{y} + r};
  AppendPath(dxfSubject, Ellipse(square, std::min(Steps, MaxCircleSteps)));
}

void dxfAddBeginLine(int32_t x, int32_t y, int32_t d) { dxfAddCircle(x, y, d / 2, dxfCircleSteps); }

void dxfAddNextLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t d) {
  dxfAddLine(x1, y1, x2, y2, d);
  dxfAddBeginLine(x2, y2, d);
}

bool dxfDrawUnion() {
  std::optional<TPaths64> sol = Union(dxfSubject, frNonZero);
  if (sol && dxfDrill > 0)
    sol = InflatePaths(*sol, static_cast<double>(dxfDrill / 2), jtRound, etPolygon, 2.0, 0.0);
  if (!sol)
    return false;
  dxfDrawPaths64(*sol, true);
  return true;
}

void dxfDrawPaths64(const TPaths64 &Data, bool Clossed) {
  for (const TPath64 &path : Data)
    dxfDrawPath64(path, Clossed);
}

void dxfDrawPath64(const TPath64 &Data, bool Clossed) {
  const size_t n = Data.size();
  if (n < 2)
    return;
  // Board atoms hold 32-bit coordinates; results of absurd input saturate.
  const auto way = [](const TPoint64 &from, const TPoint64 &to) {
    AppendWay(SaturateToInt32(from.X), SaturateToInt32(from.Y), SaturateToInt32(to.X),
              SaturateToInt32(to.Y), dxfDrill);
  };
  for (size_t i = 1; i < n; i++)
    way(Data[i - 1], Data[i]);
  if (Clossed)
    way(Data[n - 1], Data[0]);
}

void dxfDrwLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t d) {
  if (d > 0)
    AppendWay(x1, y1, x2, y2, d);
}

void dxfDrwNextLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t d) {
  dxfDrwLine(x1, y1, x2, y2, d);
}

void dxfDrwBeginLine(int32_t, int32_t, int32_t) {}

void dxfDrwRectangle(int32_t x1, int32_t y1, int32_t W, int32_t H) {
  if (W <= 0 || H <= 0)
    return;
  const int64_t hw = W / 2, hh = H / 2;
  const int32_t l = SaturateToInt32(x1 - hw), r = SaturateToInt32(x1 + hw);
  const int32_t b = SaturateToInt32(y1 - hh), t = SaturateToInt32(y1 + hh);
  AppendWay(l, b, r, b, 0);
  AppendWay(r, b, r, t, 0);
  AppendWay(r, t, l, t, 0);
  AppendWay(l, t, l, b, 0);
}

void dxfDrwCircle(int32_t x, int32_t y, int32_t r, int32_t) {
  if (r > 0)
    aAppend(tCircle, dxfLayer, x, y, 0, 0, SaturateToInt32(int64_t{r} * 2), dxfGroup, "");
}
