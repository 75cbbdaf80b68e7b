#include "import/qbitmaputilites.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace {

// The map: pixel (X, Y) is byte Y × Width + X.
std::vector<uint8_t> MyMap;
int32_t Width = 0, Height = 0;
TPixelBuffer *mapBitmap = nullptr;
// The picture shows the map as it is (after a full repaint, kept so by the
// cycles painting what they write); any other change of the map clears it.
bool BitmapInSync = false;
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
  BitmapInSync = false;
  SearchFrom = 0;
  SearchValue = -1;
}

// The pure colour of each pixel value's three low bits: 4 blue, 2 green,
// 1 red.
constexpr uint32_t PureColour[8] = {0x000000u, 0xFF0000u, 0x00FF00u, 0xFFFF00u,
                                    0x0000FFu, 0xFF00FFu, 0x00FFFFu, 0xFFFFFFu};

enum class Pass { A, B, C, D };

// The values a method works with, and whether rule (1) holds at every
// centre (the contour method's last cycle).
struct TMarks {
  uint8_t cC, cN, cL, cU;
  bool meetAlways = false;
  bool FrontOrCopper(uint8_t v) const { return v == cC || v == cL; }
};

// One pass's rules at the centre i (never on the outermost rows or
// columns), its window read afresh into local bytes: a background centre with copper or a front on the pass's front
// side becomes a path pixel where a front or copper meets it from the
// opposite side (or where meetAlways), a path pixel where the pass's
// diagonal condition holds, else a front pixel. Returns whether the centre
// was written; `counts` tells whether that counts as a change.
template <Pass P>
bool ApplyPass(int64_t i, const TMarks &k, bool &counts) {
  uint8_t *m = MyMap.data();
  if (m[i] != k.cN)
    return false;
  const int64_t w = Width;
  const uint8_t a1 = m[i - w - 1], a2 = m[i - w], a3 = m[i - w + 1];
  const uint8_t b1 = m[i - 1], b3 = m[i + 1];
  const uint8_t c1 = m[i + w - 1], c2 = m[i + w], c3 = m[i + w + 1];
  uint8_t front, meet;
  bool diagonal;
  if constexpr (P == Pass::A) {
    front = c2, meet = a2;
    diagonal = (c2 == k.cL && c1 == k.cU && b1 == k.cL) || (c3 == k.cU && b3 == k.cL);
  } else if constexpr (P == Pass::B) {
    front = a2, meet = c2;
    diagonal = (a2 == k.cL && a1 == k.cU && b1 == k.cL) || (a3 == k.cU && b3 == k.cL);
  } else if constexpr (P == Pass::C) {
    front = b3, meet = b1;
    diagonal = (b3 == k.cL && c2 == k.cL && c3 == k.cU) || (a2 == k.cL && a3 == k.cU);
  } else {
    front = b1, meet = b3;
    diagonal = (b1 == k.cL && a1 == k.cU && a2 == k.cL) || (c1 == k.cU && c2 == k.cL);
  }
  if (!k.FrontOrCopper(front))
    return false;
  if (k.meetAlways || k.FrontOrCopper(meet)) {
    m[i] = k.cU; // fronts meet: does not count as a change
    counts = false;
    return true;
  }
  m[i] = diagonal ? k.cU : k.cL;
  // A value equal to the background would change nothing; counting only
  // real changes keeps odd arguments from cycling for ever.
  counts = m[i] != k.cN;
  return true;
}

// Positions marked along each line (row or column) of a map: one bit per
// position, and one summary bit per word of them, so that taking a line's
// marks reads only the words that hold some. Its memory is fixed by the map's
// size, whatever the picture: an eighth of a byte per pixel.
class TLineMarks {
public:
  void Resize(int32_t Lines, int32_t Length) {
    words_ = (size_t(Length) + 63) / 64;
    groups_ = (words_ + 63) / 64;
    bits_.assign(size_t(Lines) * words_, 0);
    summary_.assign(size_t(Lines) * groups_, 0);
  }

  void Mark(int32_t Line, int32_t Pos) {
    const size_t word = size_t(Pos) / 64;
    bits_[size_t(Line) * words_ + word] |= uint64_t{1} << (Pos % 64);
    summary_[size_t(Line) * groups_ + word / 64] |= uint64_t{1} << (word % 64);
  }

  // Calls Visit(pos) for every marked position of the line, in increasing
  // order, and clears them. Visit may mark positions of other lines only.
  template <class F>
  void Take(int32_t Line, F &&Visit) {
    uint64_t *summary = summary_.data() + size_t(Line) * groups_;
    uint64_t *bits = bits_.data() + size_t(Line) * words_;
    for (size_t g = 0; g < groups_; g++)
      for (uint64_t words = std::exchange(summary[g], 0); words; words &= words - 1) {
        const size_t word = g * 64 + size_t(std::countr_zero(words));
        for (uint64_t b = std::exchange(bits[word], 0); b; b &= b - 1)
          Visit(int32_t(word * 64 + size_t(std::countr_zero(b))));
      }
  }

private:
  size_t words_ = 0, groups_ = 0;
  std::vector<uint64_t> bits_, summary_;
};

// The cycles of a method. A cycle runs pass A on the centre rows 1, 2, ...
// alternating with pass B on the rows Height - 2, Height - 3, ..., then
// pass C on the centre columns 1, 2, ... alternating with pass D on the
// columns Width - 2, Width - 3, ...; each walk goes left to right or top
// to bottom and sees every change made before it.
//
// A walk only visits the centres that can change in it: background pixels
// with copper or a front on its pass's front side. The first cycle's row
// walks visit every background centre; its column walks then visit the
// background centres found next to copper or a front by one sweep over the
// map (after the row walks, which leave few of them). After that, a centre
// is marked for its walk when that neighbour turns into a front; a walk
// writes only its own line, so the centres it has to visit are known when
// it starts. Each pixel changes at most once, so a whole method costs about
// two sweeps over the map plus the changes, and the map after every cycle
// is the one that visiting every centre gives. When the background value
// equals another mark (a caller's odd choice), a pixel can be written again
// and again: then every walk visits every centre.
class TFrontCycles {
public:
  explicit TFrontCycles(const TMarks &k)
      : k_(k), everyCentre_(k.cN == k.cC || k.cN == k.cL || k.cN == k.cU) {
    written_.Resize(Height, Width);
    if (everyCentre_)
      return;
    todo_[int(Pass::A)].Resize(Height, Width);
    todo_[int(Pass::B)].Resize(Height, Width);
    todo_[int(Pass::C)].Resize(Width, Height);
    todo_[int(Pass::D)].Resize(Width, Height);
  }

  // One cycle, then the picture is repainted and the window handles its
  // events. Returns whether a change counted.
  bool Cycle(bool meetAlways) {
    k_.meetAlways = meetAlways;
    bool changed = false;
    if (Width >= 3 && Height >= 3) {
      for (int32_t y = 1; y <= Height - 2; y++) {
        changed |= Walk<Pass::A>(y);
        changed |= Walk<Pass::B>(Height - 1 - y);
      }
      if (firstCycle_ && !everyCentre_)
        MarkColumnCentres();
      for (int32_t x = 1; x <= Width - 2; x++) {
        changed |= Walk<Pass::C>(x);
        changed |= Walk<Pass::D>(Width - 1 - x);
      }
    }
    firstCycle_ = false;
    Repaint();
    ProcessMessages();
    return changed;
  }

private:
  static constexpr bool Rows(Pass P) { return P == Pass::A || P == Pass::B; }

  // The walk of pass P along the centre row or column `line`; what it marks
  // goes to other lines.
  template <Pass P>
  bool Walk(int32_t line) {
    bool changed = false;
    const auto visit = [&](int32_t pos) {
      const int32_t x = Rows(P) ? pos : line, y = Rows(P) ? line : pos;
      const int64_t i = int64_t(y) * Width + x;
      bool counts = false;
      if (!ApplyPass<P>(i, k_, counts))
        return;
      changed |= counts;
      Written(x, y, i);
    };
    if (everyCentre_ || (firstCycle_ && Rows(P))) {
      if (!everyCentre_)
        todo_[int(P)].Take(line, [](int32_t) {}); // found again by the search
      VisitEveryCentre<P>(line, visit);
    } else {
      todo_[int(P)].Take(line, visit);
    }
    return changed;
  }

  // Bit k set where centre[k] holds the background value and side[k] copper
  // or a front, for k < n <= 64.
  uint64_t Candidates(const uint8_t *centre, const uint8_t *side, int32_t n) const {
    uint64_t found = 0;
    for (int32_t k = 0; k < n; k++)
      found |= uint64_t(centre[k] == k_.cN && k_.FrontOrCopper(side[k])) << k;
    return found;
  }

  // Visits every centre of the line with odd values; else (a row walk of the
  // first cycle) the background centres with copper or a front on the
  // pass's front side, found 64 at a time: a visit writes only its own
  // centre, which decides for no other centre of the row.
  template <Pass P, class F>
  void VisitEveryCentre(int32_t line, F &visit) {
    const int32_t last = (Rows(P) ? Width : Height) - 2;
    if (everyCentre_) {
      for (int32_t pos = 1; pos <= last; pos++)
        visit(pos);
      return;
    }
    const uint8_t *row = MyMap.data() + int64_t(line) * Width;
    const int64_t side = P == Pass::A ? Width : -int64_t(Width);
    for (int32_t base = 1; base <= last; base += 64)
      for (uint64_t found = Candidates(row + base, row + base + side, std::min(64, last - base + 1)); found;
           found &= found - 1)
        visit(base + std::countr_zero(found));
  }

  // Marks for the first cycle's column walks the background centres with
  // copper or a front on their right (pass C) or left (pass D).
  void MarkColumnCentres() {
    for (int32_t y = 1; y <= Height - 2; y++) {
      const uint8_t *row = MyMap.data() + int64_t(y) * Width;
      for (int32_t base = 1; base <= Width - 2; base += 64) {
        const int32_t n = std::min(64, Width - 1 - base);
        for (uint64_t found = Candidates(row + base, row + base + 1, n); found; found &= found - 1)
          todo_[int(Pass::C)].Mark(base + std::countr_zero(found), y);
        for (uint64_t found = Candidates(row + base, row + base - 1, n); found; found &= found - 1)
          todo_[int(Pass::D)].Mark(base + std::countr_zero(found), y);
      }
    }
  }

  // The pixel (x, y) at i was written: it is repainted after the cycle, and
  // when it became a front (or copper-like mark) its background neighbours
  // can change in the walks whose front side it is.
  void Written(int32_t x, int32_t y, int64_t i) {
    if (BitmapInSync)
      written_.Mark(y, x); // else the whole picture is repainted
    ForgetSearchBefore(i);
    if (everyCentre_ || !k_.FrontOrCopper(MyMap[size_t(i)]))
      return;
    Queue(Pass::A, y - 1, x, i - Width); // the pixel above has it below
    Queue(Pass::B, y + 1, x, i + Width);
    Queue(Pass::C, x - 1, y, i - 1); // the pixel to the left has it on its right
    Queue(Pass::D, x + 1, y, i + 1);
  }

  void Queue(Pass P, int32_t line, int32_t pos, int64_t i) {
    if (line >= 1 && line <= (Rows(P) ? Height : Width) - 2 && MyMap[size_t(i)] == k_.cN)
      todo_[int(P)].Mark(line, pos);
  }

  // The picture follows the map: after a full repaint only the pixels
  // written since need painting.
  void Repaint() {
    if (!mapBitmap)
      return;
    if (!BitmapInSync) {
      mapRepaint(*mapBitmap);
      return;
    }
    for (int32_t y = 1; y <= Height - 2; y++)
      written_.Take(y, [&](int32_t x) {
        const size_t i = size_t(y) * size_t(Width) + size_t(x);
        uint32_t &p = mapBitmap->Pixels[i];
        p = (p & 0xFF000000u) | PureColour[MyMap[i] & 7];
      });
  }

  TMarks k_;
  const bool everyCentre_;
  bool firstCycle_ = true;
  // Per pass, per centre row (A, B) or column (C, D): the positions along
  // it to visit in its next walk.
  TLineMarks todo_[4];
  TLineMarks written_; // pixels written in the current cycle, by row
};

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
  if (&pic == mapBitmap)
    BitmapInSync = true;
}

void mapSave(TPixelBuffer &pic) {
  mapRepaint(pic);
  ReleaseMap();
}

void mapPoke(int32_t X, int32_t Y, uint8_t C) {
  const int64_t i = int64_t(Y) * Width + X;
  MyMap[size_t(i)] = C;
  ForgetSearchBefore(i);
  BitmapInSync = false;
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
  BitmapInSync = false;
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

namespace {

// The cycles of a method on the cleaned map: until a cycle changes nothing,
// the stop flag is set or, with a Limit above 0, the Limit-th cycle (which
// runs with the last-cycle rule) is done. The number of cycles run.
int32_t RunCycles(uint8_t cC, uint8_t cN, uint8_t cL, uint8_t cU, int32_t Limit) {
  if (!CleanIfEnabled(cC, cN))
    return 0;
  BitmapInSync = false;
  TFrontCycles fronts({cC, cN, cL, cU});
  for (int32_t cycles = 1;; cycles++) {
    const bool last = cycles == Limit;
    if (!fronts.Cycle(last) || last || Stopped())
      return cycles;
  }
}

} // namespace

int32_t mapMetode1(uint8_t cC, uint8_t cN, uint8_t cL, uint8_t cU) { return RunCycles(cC, cN, cL, cU, 0); }

int32_t mapMetode2(uint8_t cC, uint8_t cN, uint8_t cL, uint8_t cU, int32_t DrillPix) {
  return RunCycles(cC, cN, cL, cU, std::max(DrillPix / 2, 1));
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
