// The polygon operations the Gerber import uses, under the names it uses
// them by, on the Clipper 6 library (64-bit integer coordinates, Y up):
// collecting paths, circles as regular polygons, the union with the
// non-zero fill rule and the growth of closed outlines with round joins.
//
// The union and the growth either give the whole result or fail: memory
// that runs out on the way throws std::bad_alloc, also inside the library
// (which catches it and would only report failure), and input the library
// refuses for any other reason gives no result (std::nullopt).
#pragma once

#include <clipper.hpp>
#include <cstdint>
#include <optional>

using TPoint64 = ClipperLib::IntPoint; // fields X, Y: signed 64-bit
using TPath64 = ClipperLib::Path;
using TPaths64 = ClipperLib::Paths;

struct TRect64 {
  int64_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

enum TFillRule { frNonZero };
enum TJoinType { jtRound };
enum TEndType { etPolygon };

void AppendPath(TPaths64 &paths, const TPath64 &extra);
void AppendPath(TPaths64 &paths, TPath64 &&extra);

// A regular polygon of `steps` vertices inscribed in the rectangle, counter-
// clockwise with Y up, the first vertex on the right at the centre's height.
// Fewer than three steps: a count that suits the size.
TPath64 Ellipse(const TRect64 &rec, int steps);

// The union of the subjects under the fill rule. Subjects piled on one spot
// are united apart first (import/clipper_union.cpp); everything else goes
// through one pass of the library, so the result is that of UnionInOnePass
// but for slivers where piles were.
std::optional<TPaths64> Union(const TPaths64 &subjects, TFillRule fillRule);

// The union in one pass of the library over all subjects under the non-zero
// rule: what Union gives when nothing is piled, and the reference that the
// benchmark and the tests hold it against.
std::optional<TPaths64> UnionInOnePass(const TPaths64 &subjects);

// Closed outlines grown by delta (shrunk when negative): outer outlines move
// outwards, holes inwards. An ArcTolerance of 0 takes the library's default
// precision.
std::optional<TPaths64> InflatePaths(const TPaths64 &paths, double delta, TJoinType jt, TEndType et,
                                     double MiterLimit = 2.0, double ArcTolerance = 0.0);

// One union pass of the library over the paths added to it, under the
// non-zero rule. Paths the library cannot take (fewer than three distinct
// points, or all in one line) add nothing.
class TUnionPass {
public:
  void Add(const TPath64 &path);
  void Add(const TPaths64 &paths);
  // The union of everything added; an empty result when nothing was.
  std::optional<TPaths64> Run();

private:
  ClipperLib::Clipper clipper_;
  bool added_ = false, refused_ = false;
};
