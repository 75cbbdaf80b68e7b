#include "import/clipper_adapter.h"

#include <cmath>
#include <numbers>

void AppendPath(TPaths64 &paths, const TPath64 &extra) { paths.push_back(extra); }

void AppendPath(TPaths64 &paths, TPath64 &&extra) { paths.push_back(std::move(extra)); }

TPath64 Ellipse(const TRect64 &rec, int steps) {
  const double rx = static_cast<double>(rec.Right - rec.Left) / 2.0;
  const double ry = static_cast<double>(rec.Bottom - rec.Top) / 2.0;
  const int64_t cx = (rec.Left + rec.Right) / 2;
  const int64_t cy = (rec.Top + rec.Bottom) / 2;
  if (steps < 3)
    steps = std::max(3, static_cast<int>(std::ceil(std::numbers::pi * std::sqrt(std::fabs(rx + ry) / 2))));
  TPath64 path;
  path.reserve(static_cast<size_t>(steps));
  for (int i = 0; i < steps; i++) {
    const double a = 2.0 * std::numbers::pi * i / steps;
    path.emplace_back(cx + std::llround(rx * std::cos(a)), cy + std::llround(ry * std::sin(a)));
  }
  return path;
}

TPaths64 Union(const TPaths64 &subjects, TFillRule) {
  TPaths64 solution;
  try {
    ClipperLib::Clipper c;
    c.AddPaths(subjects, ClipperLib::ptSubject, true);
    c.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  } catch (const std::exception &) {
    solution.clear();
  }
  return solution;
}

TPaths64 InflatePaths(const TPaths64 &paths, double delta, TJoinType, TEndType, double MiterLimit,
                      double ArcTolerance) {
  TPaths64 solution;
  try {
    ClipperLib::ClipperOffset o(MiterLimit, ArcTolerance);
    o.AddPaths(paths, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    o.Execute(solution, delta);
  } catch (const std::exception &) {
    solution.clear();
  }
  return solution;
}
