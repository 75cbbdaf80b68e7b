// The polygon operations the Gerber import uses, under the names it uses
// them by, on the Clipper 6 library (64-bit integer coordinates, Y up):
// collecting paths, circles as regular polygons, the union with the
// non-zero fill rule and the growth of closed outlines with round joins.
#pragma once

#include <clipper.hpp>
#include <cstdint>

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

// The union of the subjects under the fill rule. Never throws: input the
// library refuses gives an empty result.
TPaths64 Union(const TPaths64 &subjects, TFillRule fillRule);

// Closed outlines grown by delta (shrunk when negative): outer outlines move
// outwards, holes inwards. An ArcTolerance of 0 takes the library's default
// precision. Never throws: input the library refuses gives an empty result.
TPaths64 InflatePaths(const TPaths64 &paths, double delta, TJoinType jt, TEndType et,
                      double MiterLimit = 2.0, double ArcTolerance = 0.0);
