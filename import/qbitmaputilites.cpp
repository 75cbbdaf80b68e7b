#include "import/qbitmaputilites.h"

#include <algorithm>

namespace {

// The map: pixel (X, Y) is byte Y × Width + X.
std::vector<uint8_t> MyMap;
int32_t Width = 0, Height = 0;
TPixelBuffer *mapBitmap = nullptr;
// The window read last: a the row above the centre, b the centre row, c the
// row below; 1 the left, 2 the centre, 3 the right column.
uint8_t a1, a2, a3, b1, b2, b3, c1, c2, c3;
// First pixel of the window's top, middle and bottom row, the limit of the
// walk, and the centre of the window read last.
int64_t p1, p2, p3, pEnd, pRes;
// Row or column walk, and how far p1 moves per step.
int64_t pStep = 1;

// Where the next path search starts, and the path value it looked for: no
// pixel before it holds that value (tracing only turns path pixels into
// traced ones, so a search never has to look behind the last start again).
int64_t SearchFrom = 0;
int SearchValue = -1;

void ForgetSearchBefore(int64_t index) { SearchFrom = std::min(SearchFrom, index); }

bool Stopped() { return mapStopFlag && *mapStopFlag; }

void ProcessMessages() {
  if (mapProcessMessages)
    mapProcessMessages();
}

void ReleaseMap() {
  std::vector<uint8_t>().swap(MyMap);
  Width = Height = 0;
  mapBitmap = nullptr;
  SearchFrom = 0;
  SearchValue = -1;
}

// The pure colour of each pixel value's three low bits: 4 blue, 2 green,
// 1 red.
constexpr uint32_t PureColour[8] = {0x000000u, 0xFF0000u, 0x00FF00u, 0xFFFF00u,
                                    0x0000FFu, 0xFF00FFu, 0x00FFFFu, 0xFFFFFFu};

bool FrontOrCopper(uint8_t v, uint8_t cC, uint8_t cL) { return v == cC || v == cL; }

enum class Pass { A, B, C, D };

// One pass of a cycle over one walk: a background centre with copper or a
// front on the pass's front side becomes a path pixel where a front or
// copper meets it from the opposite side (or where `meetAlways`), a path
// pixel where the pass's diagonal condition holds, else a front pixel.
// Returns whether a change counted.
template <Pass P>
bool RunPass(int32_t start, uint8_t cC, uint8_t cN, uint8_t cL, uint8_t cU, bool meetAlways) {
  constexpr bool rows = P == Pass::A || P == Pass::B;
  if (rows)
    mapSetRowPointer(start);
  else
    mapSetColPointer(start);
  bool changed = false;
  const uint8_t *m = MyMap.data();
  for (;;) {
    // Only background centres can change: others are stepped over without
    // reading their window.
    if (p1 >= pEnd)
      break;
    if constexpr (rows) {
      // The centres of a row walk lie side by side: search them at once.
      const int64_t skip = std::find(m + p2 + 1, m + p2 + 1 + (pEnd - p1), cN) - (m + p2 + 1);
      p1 += skip, p2 += skip, p3 += skip;
    } else {
      while (p1 < pEnd && m[p2 + 1] != cN)
        p1 += pStep, p2 += pStep, p3 += pStep;
    }
    if (!(rows ? mapGetNextRow() : mapGetNextCol()))
      break;
    uint8_t front, meet;
    bool diagonal;
    if constexpr (P == Pass::A) {
      front = c2, meet = a2;
      diagonal = (c2 == cL && c1 == cU && b1 == cL) || (c3 == cU && b3 == cL);
    } else if constexpr (P == Pass::B) {
      front = a2, meet = c2;
      diagonal = (a2 == cL && a1 == cU && b1 == cL) || (a3 == cU && b3 == cL);
    } else if constexpr (P == Pass::C) {
      front = b3, meet = b1;
      diagonal = (b3 == cL && c2 == cL && c3 == cU) || (a2 == cL && a3 == cU);
    } else {
      front = b1, meet = b3;
      diagonal = (b1 == cL && a1 == cU && a2 == cL) || (c1 == cU && c2 == cL);
    }
    if (!FrontOrCopper(front, cC, cL))
      continue;
    if (meetAlways || FrontOrCopper(meet, cC, cL)) {
      mapSetColor(cU); // fronts meet: does not count as a change
      continue;
    }
    const uint8_t now = diagonal ? cU : cL;
    mapSetColor(now);
    // A value equal to the background would change nothing; counting only
    // real changes keeps odd arguments from cycling for ever.
    changed |= now != cN;
  }
  return changed;
}

// One cycle of the four passes, then the picture is repainted and the
// window handles its events. Returns whether a change counted.
bool RunCycle(uint8_t cC, uint8_t cN, uint8_t cL, uint8_t cU, bool meetAlways) {
  bool changed = false;
  for (int32_t y = 0; y <= Height - 3; y++) {
    changed |= RunPass<Pass::A>(y, cC, cN, cL, cU, meetAlways);
    changed |= RunPass<Pass::B>(Height - 3 - y, cC, cN, cL, cU, meetAlways);
  }
  for (int32_t x = 0; x <= Width - 3; x++) {
    changed |= RunPass<Pass::C>(x, cC, cN, cL, cU, meetAlways);
    changed |= RunPass<Pass::D>(Width - 3 - x, cC, cN, cL, cU, meetAlways);
  }
  if (mapBitmap)
    mapRepaint(*mapBitmap);
  ProcessMessages();
  return changed;
}

// Cleaning when it is switched on; false when the stop flag ended it.
bool CleanIfEnabled(uint8_t cC, uint8_t cN) {
  if (!mapCleaner)
    return true;
  mapClean(cC, cN);
  return !Stopped();
}

// Steps of the tracer's directions 2..9 (Y grows downward).
constexpr int DirX[10] = {0, 0, 1, -1, 0, 0, 1, 1, -1, -1};
constexpr int DirY[10] = {0, 0, 0, 0, 1, -1, 1, -1, 1, -1};

// A run of at most MaxPix steps in direction d over path pixels; true when
// it made at least one step.
bool Run(int d, uint8_t cU, uint8_t cD, int32_t &X, int32_t &Y, int32_t MaxPix) {
  int32_t steps = 0;
  while (steps < MaxPix) {
    const int64_t nx = int64_t(X) + DirX[d], ny = int64_t(Y) + DirY[d];
    if (nx < 0 || nx >= Width || ny < 0 || ny >= Height)
      break;
    uint8_t &pixel = MyMap[size_t(ny * Width + nx)];
    if (pixel != cU)
      break;
    pixel = cD;
    X = int32_t(nx);
    Y = int32_t(ny);
    steps++;
  }
  return steps > 0;
}

bool FindPathStart(uint8_t cU, uint8_t cD, int32_t &X, int32_t &Y) {
  if (SearchValue != cU)
    SearchFrom = 0;
  SearchValue = cU;
  const auto begin = MyMap.begin() + SearchFrom;
  const auto it = std::find(begin, MyMap.end(), cU);
  SearchFrom = it - MyMap.begin();
  if (it == MyMap.end())
    return false;
  *it = cD;
  X = int32_t(SearchFrom % Width);
  Y = int32_t(SearchFrom / Width);
  return true;
}

} // namespace

bool mapCleaner = false;
const bool *mapStopFlag = nullptr;
std::function<void()> mapProcessMessages;

int32_t mapWidth() { return Width; }
int32_t mapHeight() { return Height; }

bool mapLoad(TPixelBuffer &pic) {
  ReleaseMap();
  const int64_t count = int64_t(pic.Width) * pic.Height;
  if (pic.Width < 0 || pic.Height < 0 || count > mapMaxPixels ||
      pic.Pixels.size() != size_t(count))
    return false;
  MyMap.resize(size_t(count));
  for (int64_t i = 0; i < count; i++) {
    const uint32_t p = pic.Pixels[size_t(i)];
    MyMap[size_t(i)] = uint8_t((((p >> 0) & 0xFF) > 127 ? 4 : 0) | (((p >> 8) & 0xFF) > 127 ? 2 : 0) |
                               (((p >> 16) & 0xFF) > 127 ? 1 : 0));
  }
  Width = pic.Width;
  Height = pic.Height;
  mapBitmap = &pic;
  return true;
}

void mapRepaint(TPixelBuffer &pic) {
  if (pic.Width != Width || pic.Height != Height || pic.Pixels.size() != MyMap.size())
    return;
  for (size_t i = 0; i < MyMap.size(); i++)
    pic.Pixels[i] = (pic.Pixels[i] & 0xFF000000u) | PureColour[MyMap[i] & 7];
}

void mapSave(TPixelBuffer &pic) {
  mapRepaint(pic);
  ReleaseMap();
}

void mapPoke(int32_t X, int32_t Y, uint8_t C) {
  const int64_t i = int64_t(Y) * Width + X;
  MyMap[size_t(i)] = C;
  ForgetSearchBefore(i);
}

uint8_t mapPeek(int32_t X, int32_t Y) { return MyMap[size_t(int64_t(Y) * Width + X)]; }

void mapSetRowPointer(int32_t Line) {
  pStep = 1;
  if (Line < 0 || Line > Height - 3 || Width < 3) {
    p1 = pEnd = 0; // nothing to walk
    return;
  }
  p1 = int64_t(Line) * Width;
  p2 = p1 + Width;
  p3 = p2 + Width;
  pEnd = p1 + Width - 2;
}

void mapSetColPointer(int32_t Col) {
  pStep = Width;
  if (Col < 0 || Col > Width - 3 || Height < 3) {
    p1 = pEnd = 0;
    return;
  }
  p1 = Col;
  p2 = p1 + Width;
  p3 = p2 + Width;
  pEnd = int64_t(Height - 2) * Width + Col;
}

namespace {
bool ReadWindow() {
  if (p1 >= pEnd)
    return false;
  const uint8_t *m = MyMap.data();
  a1 = m[p1], a2 = m[p1 + 1], a3 = m[p1 + 2];
  b1 = m[p2], b2 = m[p2 + 1], b3 = m[p2 + 2];
  c1 = m[p3], c2 = m[p3 + 1], c3 = m[p3 + 2];
  pRes = p2 + 1;
  p1 += pStep, p2 += pStep, p3 += pStep;
  return true;
}
} // namespace

bool mapGetNextRow() { return ReadWindow(); }
bool mapGetNextCol() { return ReadWindow(); }

void mapSetColor(uint8_t Color) {
  MyMap[size_t(pRes)] = Color;
  ForgetSearchBefore(pRes);
}

int32_t mapClean(uint8_t cC, uint8_t cN) {
  int32_t sweeps = 0;
  for (;;) {
    sweeps++;
    bool changed = false;
    for (int32_t Line = 0; Line <= Height - 3; Line++) {
      mapSetRowPointer(Line);
      while (mapGetNextRow()) {
        if (b2 == cC) {
          // Copper joined to copper on exactly one of its four sides.
          if ((c2 == cC && a2 == cN && b1 == cN && b3 == cN) ||
              (a2 == cC && c2 == cN && b1 == cN && b3 == cN) ||
              (b1 == cC && b3 == cN && a2 == cN && c2 == cN) ||
              (b3 == cC && b1 == cN && a2 == cN && c2 == cN))
            mapSetColor(cN);
        } else if (b2 == cN) {
          // A one-pixel gap between copper on opposite sides.
          if ((c2 == cC && a2 == cC) || (b1 == cC && b3 == cC))
            mapSetColor(cC);
        }
        changed |= MyMap[size_t(pRes)] != b2;
      }
    }
    if (!changed)
      return sweeps;
    // A spur shrinks by one pixel per sweep: the window stays responsive
    // and the halt button can end a long cleaning.
    ProcessMessages();
    if (Stopped())
      return sweeps;
  }
}

int32_t mapMetode1(uint8_t cC, uint8_t cN, uint8_t cL, uint8_t cU) {
  if (!CleanIfEnabled(cC, cN))
    return 0;
  int32_t cycles = 0;
  for (;;) {
    cycles++;
    const bool changed = RunCycle(cC, cN, cL, cU, false);
    if (!changed || Stopped())
      return cycles;
  }
}

int32_t mapMetode2(uint8_t cC, uint8_t cN, uint8_t cL, uint8_t cU, int32_t DrillPix) {
  int32_t c = std::max(DrillPix / 2, 1);
  if (!CleanIfEnabled(cC, cN))
    return 0;
  int32_t cycles = 0;
  for (;;) {
    c--;
    cycles++;
    const bool changed = RunCycle(cC, cN, cL, cU, c == 0);
    if (!changed || c == 0 || Stopped())
      return cycles;
  }
}

bool mapGetCoordinate(uint8_t cU, uint8_t cD, int32_t &Cmd, int32_t &X, int32_t &Y, int32_t MaxPix) {
  if (Cmd <= 0) {
    if (!FindPathStart(cU, cD, X, Y))
      return false;
    Cmd = 1;
    return true;
  }
  if (Cmd >= 2 && Cmd <= 9) {
    if (!Run(Cmd, cU, cD, X, Y, MaxPix))
      Cmd = 10;
    return true;
  }
  // 1, 10, 30 (and any other value): turn to the first direction that steps.
  for (int d = 2; d <= 9; d++)
    if (Run(d, cU, cD, X, Y, MaxPix)) {
      Cmd = d;
      return true;
    }
  Cmd = 30;
  return true;
}
