#include "render/zk3graphics_component.h"

#include <QPainter>
#include <utility>

#include "model/zk3atom_database.h"
#include "render/zk3graphics.h"
#include "render/zk3graphics_bitmap.h"

namespace {

// Offset of a component point from the reference point, in the chosen
// orientation.
std::pair<int64_t, int64_t> Oriented(int32_t x, int32_t y) {
  int64_t fx = comFlopX ? int64_t{comOffsetX} - x : int64_t{x} - comOffsetX;
  int64_t fy = comFlopY ? int64_t{comOffsetY} - y : int64_t{y} - comOffsetY;
  if (comRotate)
    std::swap(fx, fy);
  return {fx, fy};
}

bool Fits(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// Where atom a lands with the reference point at (X, Y); false when a point
// leaves the 32-bit range.
bool Placed(const tAtom &a, int32_t X, int32_t Y, int32_t p[4]) {
  const auto [fx, fy] = Oriented(a.X, a.Y);
  const auto [tx, ty] = Oriented(a.ToX, a.ToY);
  const int64_t v[4] = {X + fx, Y + fy, X + tx, Y + ty};
  for (int i = 0; i < 4; i++) {
    if (!Fits(v[i]))
      return false;
    p[i] = static_cast<int32_t>(v[i]);
  }
  return true;
}

// The walk both operations share: a metadata row sets the reference point
// and gives the handle step, every other atom its placed position.
template <class Handle, class Piece>
void WalkComponent(TAtomDatabase &db, int32_t X, int32_t Y, Handle handle, Piece piece) {
  db.First();
  while (db.cAtom) {
    const tAtom &a = *db.cAtom;
    int32_t p[4];
    if (a.Typ == tMetaData) {
      comOffsetX = a.ToX;
      comOffsetY = a.ToY;
      handle();
    } else if (Placed(a, X, Y, p)) {
      piece(a, p);
    }
    if (!db.Next())
      break;
  }
}

} // namespace

void dbDrawToCanvas(QPainter &Pic, TAtomDatabase *dbA, bool IsMouse, int32_t X, int32_t Y) {
  if (!dbA)
    return;
  const uint32_t colour = IsMouse ? Color_Mouse : Color_Normal;
  WalkComponent(
      *dbA, X, Y, [&] { AddToCanvas(Pic, Color_Normal, tPosHan, tMarker, X, Y, X, Y, 1, ""); },
      [&](const tAtom &a, const int32_t p[4]) {
        AddToCanvas(Pic, colour, a.Typ, a.Layer, p[0], p[1], p[2], p[3], a.R, a.Name);
      });
}

void aAppendComponent(TAtomDatabase *dbA, int32_t X, int32_t Y) {
  if (!dbA)
    return;
  const int32_t grp = aGetNewGroupIndex();
  WalkComponent(
      *dbA, X, Y, [&] { aAppend(tPosHan, tMarker, X, Y, X, Y, 1, grp, "Uchop"); },
      [&](const tAtom &a, const int32_t p[4]) {
        aAppend(a.Typ, a.Layer, p[0], p[1], p[2], p[3], a.R, grp, a.Name);
      });
}
