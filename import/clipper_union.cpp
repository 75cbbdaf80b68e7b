// The union of the Gerber import's polygons. One pass of the library over
// everything is as fast as the library gets on a real board, but it slows
// down far beyond the square of the count where many outlines lie on top of
// each other (4,000 flashes piled on one spot took it 48 s): the outlines'
// edges cross each other all the way round. So piles are found first from
// bounding boxes and each is united on its own, a few hundred vertices at a
// time with the results merged in pairs (a merged result has lost its
// overlaps, so this shrinks fast); then one pass unites the rest with the
// piles' results. Without piles the result is exactly that of one pass.
#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

#include "import/clipper_adapter.h"

namespace {

using ClipperLib::cInt;

// Outlines meeting in one cell of the grid that suits their size: from
// this many on they are a pile. Real boards reach a few dozen (a pad under
// the caps of the tracks that end on it); 64 large flashes piled up take
// one pass a few milliseconds, 128 of them four times as long.
constexpr size_t PileDepth = 64;

// Vertices of a pile united in one pass before the results are merged.
constexpr size_t PileChunkVertices = 500;

// The cells of the loose grid: a box belongs to the level whose cells are
// larger than the box, 2^level units wide (at least 2^5, a third of a
// millimetre), and meets the two to four cells it covers there.
// Coordinates are clamped to +-2^33 (board units fill 32 bits, outlines
// reach a little beyond), so that a cell's level and place fit 64 bits.
constexpr int MinLevel = 5;
constexpr cInt CoordinateLimit = cInt{1} << 33;
constexpr int PlaceBits = 29; // 34 bits of coordinate less MinLevel
// A drawn segment's box would meet every outline it passes by: it is cut
// into pieces about twice as long as it is wide (and as the smallest
// cell), at most this many.
constexpr int MaxSegmentPieces = 64;

struct TBox {
  cInt l = CoordinateLimit, b = CoordinateLimit, r = -CoordinateLimit, t = -CoordinateLimit;
  void Add(cInt x, cInt y) {
    l = std::min(l, x), r = std::max(r, x);
    b = std::min(b, y), t = std::max(t, y);
  }
};

void AddBoxCells(TBox box, std::vector<uint64_t> &cells) {
  const cInt l = std::clamp(box.l, -CoordinateLimit, CoordinateLimit - 1);
  const cInt b = std::clamp(box.b, -CoordinateLimit, CoordinateLimit - 1);
  const cInt r = std::clamp(box.r, l, CoordinateLimit - 1), t = std::clamp(box.t, b, CoordinateLimit - 1);
  const int level = std::max(MinLevel, int(std::bit_width(uint64_t(std::max(r - l, t - b)))));
  const cInt offset = cInt{1} << (PlaceBits - 1);
  for (cInt i = l >> level; i <= r >> level; i++)
    for (cInt j = b >> level; j <= t >> level; j++)
      cells.push_back(uint64_t(level) << (2 * PlaceBits) | uint64_t((i + offset) << PlaceBits | (j + offset)));
}

// A drawn segment, four points p0 p1 p2 p3 with p0-p1 and p3-p2 along it
// (or p1-p2 and p0-p3), cut into pieces; false when it is not much longer
// than wide.
bool AddSegmentCells(const TPath64 &path, std::vector<uint64_t> &cells) {
  TPoint64 start = path[0], beside = path[3];
  double ax = double(path[1].X - path[0].X), ay = double(path[1].Y - path[0].Y);
  double bx = double(path[2].X - path[1].X), by = double(path[2].Y - path[1].Y);
  if (bx * bx + by * by > ax * ax + ay * ay) {
    start = path[1], beside = path[0];
    std::swap(ax, bx), std::swap(ay, by);
  }
  const double pieces = std::hypot(ax, ay) / (2 * std::max(double(cInt{1} << MinLevel), std::hypot(bx, by)));
  if (pieces < 2)
    return false;
  const int n = pieces >= MaxSegmentPieces ? MaxSegmentPieces : int(pieces);
  const auto at = [&](const TPoint64 &p, int k, TBox &box) {
    box.Add(p.X + cInt(std::floor(ax * k / n)), p.Y + cInt(std::floor(ay * k / n)));
    box.Add(p.X + cInt(std::ceil(ax * k / n)), p.Y + cInt(std::ceil(ay * k / n)));
  };
  for (int k = 0; k < n; k++) {
    TBox box;
    for (int end = k; end <= k + 1; end++) {
      at(start, end, box);
      at(beside, end, box);
    }
    AddBoxCells(box, cells);
  }
  return true;
}

// The cells one outline meets, each once.
void OutlineCells(const TPath64 &path, std::vector<uint64_t> &cells) {
  cells.clear();
  if (path.size() == 4 && AddSegmentCells(path, cells)) {
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    return;
  }
  if (path.empty())
    return;
  TBox box;
  for (const TPoint64 &p : path)
    box.Add(p.X, p.Y);
  AddBoxCells(box, cells);
}

// Sorts the keys, eleven bits a round (a few times faster than a
// comparison sort here, where it runs on every union).
void RadixSort(std::vector<uint64_t> &keys) {
  constexpr int Bits = 11;
  std::vector<uint64_t> sorted(keys.size());
  std::vector<size_t> start(size_t{1} << Bits);
  for (int shift = 0; shift < 64; shift += Bits) {
    std::fill(start.begin(), start.end(), 0);
    for (uint64_t key : keys)
      start[key >> shift & ((1 << Bits) - 1)]++;
    size_t sum = 0;
    for (size_t &s : start)
      sum += std::exchange(s, sum);
    for (uint64_t key : keys)
      sorted[start[key >> shift & ((1 << Bits) - 1)]++] = key;
    keys.swap(sorted);
  }
}

// The cells where at least PileDepth outlines meet, sorted.
std::vector<uint64_t> DeepCells(const TPaths64 &subjects) {
  std::vector<uint64_t> all, cells;
  all.reserve(subjects.size() * 4);
  for (const TPath64 &path : subjects) {
    OutlineCells(path, cells);
    all.insert(all.end(), cells.begin(), cells.end());
  }
  RadixSort(all);
  std::vector<uint64_t> deep;
  for (size_t from = 0, to; from < all.size(); from = to) {
    for (to = from + 1; to < all.size() && all[to] == all[from];)
      to++;
    if (to - from >= PileDepth)
      deep.push_back(all[from]);
  }
  return deep;
}

size_t Root(std::vector<size_t> &parent, size_t s) {
  while (parent[s] != s)
    s = parent[s] = parent[parent[s]];
  return s;
}

// The piles: the outlines that meet in a deep cell, those that share one in
// one pile. Each pile lists its outlines in their order.
std::vector<std::vector<size_t>> FindPiles(const TPaths64 &subjects) {
  if (subjects.size() < PileDepth)
    return {};
  const std::vector<uint64_t> deep = DeepCells(subjects);
  if (deep.empty())
    return {};
  // Each deep cell's first outline, and a tree of outlines per pile.
  std::vector<size_t> first(deep.size(), SIZE_MAX), parent(subjects.size());
  std::iota(parent.begin(), parent.end(), size_t{0});
  std::vector<bool> piled(subjects.size());
  std::vector<uint64_t> cells;
  for (size_t s = 0; s < subjects.size(); s++) {
    OutlineCells(subjects[s], cells);
    for (uint64_t cell : cells) {
      const auto at = std::lower_bound(deep.begin(), deep.end(), cell);
      if (at == deep.end() || *at != cell)
        continue;
      size_t &f = first[size_t(at - deep.begin())];
      if (f == SIZE_MAX)
        f = s;
      piled[s] = true;
      parent[Root(parent, s)] = Root(parent, f);
    }
  }
  std::vector<std::vector<size_t>> piles;
  std::vector<size_t> pileOfRoot(subjects.size(), SIZE_MAX);
  for (size_t s = 0; s < subjects.size(); s++) {
    if (!piled[s])
      continue;
    size_t &pile = pileOfRoot[Root(parent, s)];
    if (pile == SIZE_MAX) {
      pile = piles.size();
      piles.emplace_back();
    }
    piles[pile].push_back(s);
  }
  return piles;
}

// One pile: runs of its outlines united a few hundred vertices at a time,
// the results merged in pairs.
std::optional<TPaths64> UnitePile(const TPaths64 &subjects, const std::vector<size_t> &pile) {
  std::vector<TPaths64> parts;
  for (size_t k = 0; k < pile.size();) {
    TUnionPass pass;
    for (size_t vertices = 0; k < pile.size() && vertices < PileChunkVertices; k++) {
      pass.Add(subjects[pile[k]]);
      vertices += subjects[pile[k]].size();
    }
    std::optional<TPaths64> united = pass.Run();
    if (!united)
      return std::nullopt;
    parts.push_back(std::move(*united));
  }
  while (parts.size() > 1) {
    std::vector<TPaths64> merged;
    for (size_t k = 0; k < parts.size(); k += 2) {
      if (k + 1 == parts.size()) {
        merged.push_back(std::move(parts[k]));
        break;
      }
      TUnionPass pass;
      pass.Add(parts[k]);
      pass.Add(parts[k + 1]);
      std::optional<TPaths64> united = pass.Run();
      if (!united)
        return std::nullopt;
      merged.push_back(std::move(*united));
    }
    parts = std::move(merged);
  }
  return parts.empty() ? TPaths64{} : std::move(parts.front());
}

} // namespace

// Every subject turns counter-clockwise, so uniting a pile apart gives the
// same area as uniting it with the rest.
std::optional<TPaths64> Union(const TPaths64 &subjects, TFillRule) {
  const std::vector<std::vector<size_t>> piles = FindPiles(subjects);
  if (piles.empty())
    return UnionInOnePass(subjects);
  std::vector<bool> piled(subjects.size());
  TUnionPass pass;
  for (const std::vector<size_t> &pile : piles) {
    const std::optional<TPaths64> united = UnitePile(subjects, pile);
    if (!united)
      return std::nullopt;
    pass.Add(*united);
    for (size_t s : pile)
      piled[s] = true;
  }
  for (size_t s = 0; s < subjects.size(); s++)
    if (!piled[s])
      pass.Add(subjects[s]);
  return pass.Run();
}
