#include "import/clipper_adapter.h"

#include <cmath>
#include <numbers>
#include <vector>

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

namespace {

// One pass of the library's union under the non-zero rule; false when the
// library refuses the input.
bool UnionPass(const TPaths64 &subjects, TPaths64 &solution) {
  solution.clear();
  try {
    ClipperLib::Clipper c;
    c.AddPaths(subjects, ClipperLib::ptSubject, true);
    c.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return true;
  } catch (const std::exception &) {
    solution.clear();
    return false;
  }
}

// Vertices of the subjects united in one pass before the results are merged.
constexpr size_t UnionGroupVertices = 500;

} // namespace

// One pass over everything slows down far beyond the square of the vertex
// count when many outlines pile up on one spot (1,344 small flashes on top of
// each other took over a minute). So runs of consecutive subjects, neighbours
// in the file and mostly near each other, are united a few hundred vertices
// at a time, and the results merged in pairs; a merged result has lost its
// overlaps, and real boards unite as fast as in one pass. Every subject is
// counter-clockwise, so uniting in parts gives the same area.
TPaths64 Union(const TPaths64 &subjects, TFillRule) {
  std::vector<TPaths64> parts;
  TPaths64 group;
  size_t vertices = 0;
  for (size_t k = 0; k < subjects.size(); k++) {
    group.push_back(subjects[k]);
    vertices += subjects[k].size();
    if (vertices < UnionGroupVertices && k + 1 < subjects.size())
      continue;
    parts.emplace_back();
    if (!UnionPass(group, parts.back()))
      return {};
    group.clear();
    vertices = 0;
  }
  while (parts.size() > 1) {
    std::vector<TPaths64> merged((parts.size() + 1) / 2);
    for (size_t k = 0; k < parts.size(); k += 2) {
      if (k + 1 == parts.size()) {
        merged[k / 2] = std::move(parts[k]);
        break;
      }
      TPaths64 &pair = parts[k];
      pair.insert(pair.end(), parts[k + 1].begin(), parts[k + 1].end());
      if (!UnionPass(pair, merged[k / 2]))
        return {};
    }
    parts = std::move(merged);
  }
  return parts.empty() ? TPaths64{} : std::move(parts.front());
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
