// Hit testing at a snapped point, selection, group numbers, dragging, shifting
// the whole board and the quarter turn of the selection.
#include "model/zk3atom.h"

#include <algorithm>
#include <vector>

#include "render/zk3graphics.h"

int32_t asPoints = 0;
int32_t asWays = 0;
int32_t ooIndex = 0;
int32_t asNewGroupIndex = 0;

// Coordinate arithmetic wraps at 32 bits like the board's integer fields
// instead of overflowing.
static int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

namespace {

// The state of one hit test shared by its two passes.
struct HitTest {
  bool selectMode, multiSelect;
  bool onlyCompPosHan, lEnCopper, lEnBack, lEnMarker;
  int32_t group = 0; // group of the last accepted atom
  bool mark = false; // its selection mark after the offer

  bool LayerPasses(uint8_t layer) const {
    switch (layer) {
    case tCopper:
      return lEnCopper;
    case tBackCp:
      return lEnBack;
    case tMarker:
      return lEnMarker;
    case tCut:
    case tContour:
    case 254: // a layer code the parameter dialog can give
      return true;
    default:
      return false;
    }
  }

  // Offers an atom as a hit of kind `code`; returns `code` when accepted.
  uint8_t Offer(tAtom &a, uint8_t code) {
    if (!LayerPasses(a.Layer))
      return asNone;
    if (a.Group != 0 && onlyCompPosHan && a.Typ != tPosHan)
      return asNone;
    group = a.Group;
    if (code == asPoint)
      asPoints++;
    else
      asWays++;
    if (selectMode)
      a.Select = multiSelect ? !a.Select : true;
    mark = a.Select;
    return code;
  }
};

// Whether (X, Y) lies on the body of segment `a`, Y compared at the cursor
// step.
bool OnSegment(const tAtom &a, int32_t X, int32_t Y) {
  const int32_t minX = std::min(a.X, a.ToX), maxX = std::max(a.X, a.ToX);
  const int32_t minY = std::min(a.Y, a.ToY), maxY = std::max(a.Y, a.ToY);
  if (X < minX || X > maxX || Y < minY || Y > maxY)
    return false;
  int64_t whoY = Y;
  if (minX != maxX && minY != maxY) {
    const double r = double(int64_t(maxX) - minX) / double(int64_t(maxY) - minY);
    const int64_t d = static_cast<int64_t>(double(int64_t(X) - minX) / r);
    const bool rising = (int64_t(a.ToX) - a.X > 0) == (int64_t(a.ToY) - a.Y > 0);
    whoY = rising ? minY + d : maxY - d;
  }
  return posCursorStep(Y) == posCursorStep(Wrap(whoY));
}

} // namespace

uint8_t aSearchComponentInAtom(int32_t X, int32_t Y, bool OnlyOne, bool MultiSelect, bool Checked,
                               bool EnableGroup, bool OnlyCompPosHan, bool lEnCopper, bool lEnBack,
                               bool lEnMarker) {
  asPoints = asWays = 0;
  HitTest t{Checked, MultiSelect, OnlyCompPosHan, lEnCopper, lEnBack, lEnMarker};
  uint8_t result = asNone;
  if (Checked && !MultiSelect)
    aSelectAllAtom(false);
  if (!aBase)
    return asNone;

  // Point pass: exact start points, and end points inside the board's
  // positive quadrant.
  for (pAtom a = aBase; a; a = a->Next) {
    if (a->X == X && a->Y == Y && t.Offer(*a, asPoint) == asPoint)
      result = asPoint;
    if (a->ToX == X && a->ToY == Y && X > 0 && Y > 0 && t.Offer(*a, asPoint) == asPoint)
      result = asPoint;
  }

  // Segment pass: the first accepted segment body when no point was hit;
  // with Shift, of the selected hits only the one at ooIndex stays selected.
  const bool cycling = OnlyOne && Checked && !MultiSelect;
  int32_t hits = 0;
  for (pAtom a = aBase; a; a = a->Next) {
    if (result == asNone && a->Typ == tWay && OnSegment(*a, X, Y))
      result = t.Offer(*a, asWay);
    if (cycling && a->Select) {
      if (hits != ooIndex) {
        a->Select = false;
        if (a->Group == t.group)
          t.group = 0;
      }
      hits++;
    }
  }

  if (OnlyOne && Checked) {
    ooIndex++;
    if (ooIndex > hits)
      ooIndex = 0;
  }
  if (Checked && EnableGroup && t.group > 0)
    aSelectGroup(t.group, t.mark);
  return result;
}

void aReMoveComponentInAtom(int32_t FromX, int32_t FromY, int32_t ToX, int32_t ToY,
                            int32_t Command) {
  const int64_t dx = int64_t(ToX) - FromX, dy = int64_t(ToY) - FromY;
  for (pAtom a = aBase; a; a = a->Next) {
    if (!a->Select)
      continue;
    if (Command == asPoint && a->Group == 0) {
      if (a->X == FromX && a->Y == FromY) {
        a->X = ToX;
        a->Y = ToY;
      }
      if (a->ToX == FromX && a->ToY == FromY) {
        a->ToX = ToX;
        a->ToY = ToY;
      }
    }
    if (Command == asWay || a->Group > 0) {
      a->X = Wrap(a->X + dx);
      a->ToX = Wrap(a->ToX + dx);
      a->Y = Wrap(a->Y + dy);
      a->ToY = Wrap(a->ToY + dy);
    }
  }
}

bool aSelectInRage(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool Select, bool AllChange) {
  const int32_t ax = std::min(x1, x2), bx = std::max(x1, x2);
  const int32_t ay = std::min(y1, y2), by = std::max(y1, y2);
  bool any = false;
  for (pAtom a = aBase; a; a = a->Next) {
    if (AllChange)
      a->Select = !Select;
    const bool endInside =
        a->Typ == tWay && ax <= a->ToX && a->ToX <= bx && ay <= a->ToY && a->ToY <= by;
    const bool startInside = ax <= a->X && a->X <= bx && ay <= a->Y && a->Y <= by;
    if (endInside || startInside) {
      a->Select = Select;
      any = true;
    }
  }
  return any;
}

void aSelectGroup(int32_t GroupIndex, bool Selected) {
  if (GroupIndex <= 0)
    return;
  for (pAtom a = aBase; a; a = a->Next)
    if (a->Group == GroupIndex)
      a->Select = Selected;
}

// The smallest group number from 1 upward that no atom carries (gaps are
// reused).
int32_t aGetNewGroupIndex() {
  std::vector<int32_t> used;
  for (pAtom a = aBase; a; a = a->Next)
    if (a->Group > 0)
      used.push_back(a->Group);
  std::sort(used.begin(), used.end());
  int32_t n = 1;
  for (int32_t g : used) {
    if (g > n)
      break;
    if (g == n)
      n++;
  }
  asNewGroupIndex = n;
  return n;
}

void aSelectAllAtom(bool Selected) {
  for (pAtom a = aBase; a; a = a->Next)
    a->Select = Selected;
}

void aSelectIsNewGroup() {
  if (!aBase)
    return;
  const int32_t g = aGetNewGroupIndex();
  for (pAtom a = aBase; a; a = a->Next)
    if (a->Select)
      a->Group = g;
}

void aUnGroup(int32_t GroupNum) {
  if (aBase)
    aGetNewGroupIndex();
  for (pAtom a = aBase; a; a = a->Next)
    if (a->Group == GroupNum)
      a->Group = 0;
}

void aMoveAllAtom(int32_t offsetX, int32_t offsetY) {
  for (pAtom a = aBase; a; a = a->Next) {
    a->X = Wrap(int64_t(a->X) + offsetX);
    a->ToX = Wrap(int64_t(a->ToX) + offsetX);
    a->Y = Wrap(int64_t(a->Y) + offsetY);
    a->ToY = Wrap(int64_t(a->ToY) + offsetY);
  }
}

// Turns (x, y) about (px, py): a quarter turn (dx, dy) -> (-dy, dx), or a
// half turn with Flop.
static void TurnPoint(int32_t &x, int32_t &y, int32_t px, int32_t py, bool Flop) {
  int64_t nx, ny;
  if (Flop) {
    nx = 2 * int64_t(px) - x;
    ny = 2 * int64_t(py) - y;
  } else {
    nx = int64_t(px) + (int64_t(py) - y);
    ny = int64_t(py) - (int64_t(px) - x);
  }
  x = Wrap(nx);
  y = Wrap(ny);
}

void aRotateSelected(int32_t OsX, int32_t osY, bool Flop) {
  int32_t gx = OsX, gy = osY; // pivot of grouped atoms: the last handle seen
  for (pAtom a = aBase; a; a = a->Next) {
    if (!a->Select)
      continue;
    if (a->Group != 0 && a->Typ == tPosHan) {
      gx = a->ToX;
      gy = a->ToY;
      continue;
    }
    const int32_t px = a->Group != 0 ? gx : OsX;
    const int32_t py = a->Group != 0 ? gy : osY;
    TurnPoint(a->X, a->Y, px, py, Flop);
    TurnPoint(a->ToX, a->ToY, px, py, Flop);
  }
}
