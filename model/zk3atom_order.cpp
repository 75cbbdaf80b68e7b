// Milling order: greedy nearest-neighbour chaining of the cut holes of each
// cut layer and of the copper segments of each copper side.
//
// The walk goes down the list; for the atom at hand it takes the nearest
// later candidate (the first in list order on equal distances) and moves it,
// or the run of connected segments it heads, directly behind. Atoms only ever
// move from behind the walk to directly after it, so the atoms not yet walked
// keep their original relative order whenever a search decides a move: the
// first in list order among equal distances is the one with the smallest
// original position. That lets a grid of buckets over the not yet walked
// candidates answer each search without rescanning the rest of the list.
#include "model/zk3atom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

// The board as arrays over the original positions, with a doubly linked
// order that is written back to the atoms at the end.
struct Order {
  std::vector<pAtom> atoms;
  std::vector<int32_t> next, prev; // -1 = none

  Order() {
    for (pAtom a = aBase; a; a = a->Next)
      atoms.push_back(a);
    const int32_t n = static_cast<int32_t>(atoms.size());
    next.resize(n);
    prev.resize(n);
    for (int32_t i = 0; i < n; i++) {
      next[i] = i + 1 < n ? i + 1 : -1;
      prev[i] = i - 1;
    }
  }

  int32_t Head() const { return atoms.empty() ? -1 : 0; }

  // Unlinks the run first..last and links it in directly after `after`.
  void MoveAfter(int32_t after, int32_t first, int32_t last) {
    const int32_t before = prev[first], behind = next[last];
    next[before] = behind;
    if (behind >= 0)
      prev[behind] = before;
    const int32_t oldNext = next[after];
    next[after] = first;
    prev[first] = after;
    next[last] = oldNext;
    if (oldNext >= 0)
      prev[oldNext] = last;
  }

  // Writes the new order into the atoms; the head never moves.
  void Apply() {
    if (atoms.empty())
      return;
    for (int32_t i = Head(); i >= 0; i = next[i])
      atoms[i]->Next = next[i] >= 0 ? atoms[next[i]] : nullptr;
    aExchangeBase(atoms[0]);
  }
};

// Nearest point by |dx| + |dy| among a shrinking set of points, ties going
// to the smallest id. Points at one spot share a site that answers with its
// smallest id still present, so stacked duplicates cost one test. Sites sit
// in square buckets; a search visits the buckets in rings around the query
// until no nearer site can be left. The grid is rebuilt for the points left
// whenever half of them are gone, so that the buckets stay about as many as
// the points.
class NearestIndex {
public:
  NearestIndex(const std::vector<int64_t> &xs, const std::vector<int64_t> &ys)
      : px(xs), py(ys), alive(xs.size(), 0), siteOf(xs.size(), -1) {}

  void Add(int32_t id) {
    pending.push_back(id);
    alive[id] = 1;
  }

  void Build() {
    std::vector<int32_t> ids;
    ids.swap(pending);
    for (const Site &s : sites)
      for (int32_t e = s.first; e < s.end; e++)
        if (alive[siteIds[e]])
          ids.push_back(siteIds[e]);
    std::sort(ids.begin(), ids.end(), [this](int32_t a, int32_t b) {
      if (px[a] != px[b])
        return px[a] < px[b];
      if (py[a] != py[b])
        return py[a] < py[b];
      return a < b;
    });
    siteIds = ids;
    sites.clear();
    for (int32_t e = 0; e < int32_t(ids.size()); e++) {
      if (e == 0 || px[ids[e]] != px[ids[e - 1]] || py[ids[e]] != py[ids[e - 1]])
        sites.push_back({px[ids[e]], py[ids[e]], e, e, 0});
      Site &s = sites.back();
      s.end = e + 1;
      s.live++;
      siteOf[ids[e]] = int32_t(sites.size()) - 1;
    }
    count = built = int64_t(ids.size());
    if (!sites.empty())
      Lay();
  }

  void Remove(int32_t id) {
    if (!alive[id])
      return;
    alive[id] = 0;
    Site &s = sites[siteOf[id]];
    while (s.first < s.end && !alive[siteIds[s.first]])
      s.first++;
    if (--s.live == 0)
      liveIn[CellOf(s)]--;
    count--;
    if (built > 32 && count * 2 < built)
      Build();
  }

  // The nearest live point to (qx, qy), or -1 when none is left.
  int32_t Nearest(int64_t qx, int64_t qy) const {
    if (count == 0)
      return -1;
    const int64_t qcx = std::clamp<int64_t>(Floor(qx - minX), 0, cols - 1);
    const int64_t qcy = std::clamp<int64_t>(Floor(qy - minY), 0, rows - 1);
    Best best;
    const int64_t rings = std::max(cols, rows);
    for (int64_t k = 0; k <= rings; k++) {
      // Every bucket of ring k lies at least (k - 1) buckets away.
      if (best.id >= 0 && (k - 1) * cell > best.dist)
        break;
      ScanRing(qx, qy, qcx, qcy, k, best);
    }
    return best.id;
  }

private:
  // One spot: its ids are siteIds[first, end) in ascending order, the dead
  // ones at the front skipped.
  struct Site {
    int64_t x, y;
    int32_t first, end, live;
  };
  struct Best {
    int64_t dist = std::numeric_limits<int64_t>::max();
    int32_t id = -1;
  };

  // Sorts the sites into buckets, about two per bucket.
  void Lay() {
    minX = maxX = sites[0].x;
    minY = maxY = sites[0].y;
    for (const Site &s : sites) {
      minX = std::min(minX, s.x);
      maxX = std::max(maxX, s.x);
      minY = std::min(minY, s.y);
      maxY = std::max(maxY, s.y);
    }
    const int64_t w = maxX - minX + 1, h = maxY - minY + 1;
    const double target = std::max<double>(1.0, double(sites.size()) / 2.0);
    cell = std::max<int64_t>(1, int64_t(std::ceil(std::sqrt(double(w) * double(h) / target))));
    for (;;) {
      cols = (w + cell - 1) / cell;
      rows = (h + cell - 1) / cell;
      if (double(cols) * double(rows) <= 4.0 * target + 4.0)
        break;
      cell *= 2;
    }
    start.assign(cols * rows + 1, 0);
    liveIn.assign(cols * rows, 0);
    for (const Site &s : sites)
      start[CellOf(s) + 1]++;
    for (int64_t c = 0; c < cols * rows; c++) {
      liveIn[c] = start[c + 1];
      start[c + 1] += start[c];
    }
    entries.resize(sites.size());
    std::vector<int64_t> fill(start.begin(), start.end() - 1);
    for (int32_t i = 0; i < int32_t(sites.size()); i++)
      entries[fill[CellOf(sites[i])]++] = i;
  }

  int64_t Floor(int64_t v) const { return v < 0 ? -1 : v / cell; }
  int64_t CellOf(const Site &s) const { return ((s.y - minY) / cell) * cols + (s.x - minX) / cell; }

  void ScanRing(int64_t qx, int64_t qy, int64_t qcx, int64_t qcy, int64_t k, Best &best) const {
    if (k == 0) {
      ScanCell(qx, qy, qcx, qcy, best);
      return;
    }
    for (int64_t cx = qcx - k; cx <= qcx + k; cx++) {
      ScanCell(qx, qy, cx, qcy - k, best);
      ScanCell(qx, qy, cx, qcy + k, best);
    }
    for (int64_t cy = qcy - k + 1; cy <= qcy + k - 1; cy++) {
      ScanCell(qx, qy, qcx - k, cy, best);
      ScanCell(qx, qy, qcx + k, cy, best);
    }
  }

  static int64_t Gap(int64_t q, int64_t lo, int64_t hi) {
    return q < lo ? lo - q : (q > hi ? q - hi : 0);
  }

  void ScanCell(int64_t qx, int64_t qy, int64_t cx, int64_t cy, Best &best) const {
    if (cx < 0 || cy < 0 || cx >= cols || cy >= rows)
      return;
    const int64_t c = cy * cols + cx;
    if (liveIn[c] == 0)
      return;
    const int64_t x0 = minX + cx * cell, y0 = minY + cy * cell;
    if (Gap(qx, x0, x0 + cell - 1) + Gap(qy, y0, y0 + cell - 1) > best.dist)
      return;
    for (int64_t e = start[c]; e < start[c + 1]; e++) {
      const Site &s = sites[entries[e]];
      if (s.live == 0)
        continue;
      const int64_t d = std::llabs(s.x - qx) + std::llabs(s.y - qy);
      const int32_t id = siteIds[s.first];
      if (d < best.dist || (d == best.dist && id < best.id)) {
        best.dist = d;
        best.id = id;
      }
    }
  }

  const std::vector<int64_t> &px, &py;
  std::vector<char> alive;
  std::vector<int32_t> siteOf;  // site of each id of the last build
  std::vector<int32_t> pending; // ids added since the last build
  std::vector<int32_t> siteIds; // ids grouped by site
  std::vector<Site> sites;
  int64_t count = 0, built = 0;
  int64_t minX = 0, maxX = 0, minY = 0, maxY = 0, cell = 1, cols = 1, rows = 1;
  std::vector<int64_t> start, liveIn; // buckets: sites entries[start[c], start[c + 1])
  std::vector<int32_t> entries;
};

bool IsCopperSegment(const tAtom &a) {
  return a.Typ == tWay && (a.Layer == tCopper || a.Layer == tBackCp);
}

bool IsCutHole(const tAtom &a) {
  return a.Typ == tHole && (a.Layer == tCut || a.Layer == tContour);
}

// B continues A: copper segments of one layer, B starting where A ends.
bool Continues(const tAtom &a, const tAtom &b) {
  return IsCopperSegment(a) && IsCopperSegment(b) && a.Layer == b.Layer && b.X == a.ToX &&
         b.Y == a.ToY;
}

// Start points of the atoms, by original position.
void StartPoints(const Order &o, std::vector<int64_t> &xs, std::vector<int64_t> &ys) {
  for (pAtom a : o.atoms) {
    xs.push_back(a->X);
    ys.push_back(a->Y);
  }
}

} // namespace

void aOptimalizeWay() {
  aSelectAllAtom(false);
  Order o;
  const int32_t n = static_cast<int32_t>(o.atoms.size());
  std::vector<int64_t> xs, ys;
  StartPoints(o, xs, ys);
  // A segment that continues its predecessor in the list as it stands
  // before any move is never taken as the start of a run.
  NearestIndex copper(xs, ys), back(xs, ys);
  for (int32_t i = 0; i < n; i++) {
    const tAtom &a = *o.atoms[i];
    if (!IsCopperSegment(a) || (i > 0 && Continues(*o.atoms[i - 1], a)))
      continue;
    (a.Layer == tCopper ? copper : back).Add(i);
  }
  copper.Build();
  back.Build();

  for (int32_t i = o.Head(); i >= 0; i = o.next[i]) {
    const tAtom &a = *o.atoms[i];
    if (!IsCopperSegment(a))
      continue;
    NearestIndex &index = a.Layer == tCopper ? copper : back;
    index.Remove(i);
    const int32_t succ = o.next[i];
    if (succ >= 0 && Continues(a, *o.atoms[succ]))
      continue;
    const int32_t c = index.Nearest(a.ToX, a.ToY);
    if (c < 0 || c == succ)
      continue;
    int32_t last = c;
    while (o.next[last] >= 0 && Continues(*o.atoms[last], *o.atoms[o.next[last]]))
      last = o.next[last];
    o.MoveAfter(i, c, last);
  }
  o.Apply();
  Atom = nullptr;
}

void aOptimalizeHole() {
  aSelectAllAtom(false);
  Order o;
  const int32_t n = static_cast<int32_t>(o.atoms.size());
  std::vector<int64_t> xs, ys;
  StartPoints(o, xs, ys);
  NearestIndex cut(xs, ys), contour(xs, ys);
  for (int32_t i = 0; i < n; i++)
    if (IsCutHole(*o.atoms[i]))
      (o.atoms[i]->Layer == tCut ? cut : contour).Add(i);
  cut.Build();
  contour.Build();

  for (int32_t i = o.Head(); i >= 0; i = o.next[i]) {
    const tAtom &a = *o.atoms[i];
    if (!IsCutHole(a))
      continue;
    NearestIndex &index = a.Layer == tCut ? cut : contour;
    index.Remove(i);
    const int32_t c = index.Nearest(a.X, a.Y);
    if (c >= 0 && c != o.next[i])
      o.MoveAfter(i, c, c);
  }
  o.Apply();
  Atom = nullptr;
}
