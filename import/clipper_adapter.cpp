#include "import/clipper_adapter.h"

#include <cmath>
#include <new>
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

namespace {

// While one lives, notes whether an allocation failed. The library catches
// its own out-of-memory errors and then only reports that it failed, or in
// the growth not even that; the note tells memory from a refusal.
class TAllocationWatch {
public:
  TAllocationWatch() : previous_(std::set_new_handler(&Failed)) { failed_ = false; }
  ~TAllocationWatch() { std::set_new_handler(previous_); }
  TAllocationWatch(const TAllocationWatch &) = delete;
  TAllocationWatch &operator=(const TAllocationWatch &) = delete;
  // Memory ran out while the watch lived: throws std::bad_alloc.
  static void ThrowIfFailed() {
    if (failed_)
      throw std::bad_alloc();
  }

private:
  static void Failed() {
    failed_ = true;
    throw std::bad_alloc();
  }
  static inline bool failed_ = false;
  std::new_handler previous_;
};

} // namespace

void TUnionPass::Add(const TPath64 &path) {
  try {
    added_ |= clipper_.AddPath(path, ClipperLib::ptSubject, true);
  } catch (const ClipperLib::clipperException &) {
    refused_ = true; // a coordinate beyond the library's range
  }
}

void TUnionPass::Add(const TPaths64 &paths) {
  for (const TPath64 &path : paths)
    Add(path);
}

std::optional<TPaths64> TUnionPass::Run() {
  if (refused_)
    return std::nullopt;
  TPaths64 solution;
  if (!added_) // the library fails a pass over nothing
    return solution;
  const TAllocationWatch watch;
  if (clipper_.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero))
    return solution;
  TAllocationWatch::ThrowIfFailed();
  return std::nullopt;
}

std::optional<TPaths64> UnionInOnePass(const TPaths64 &subjects) {
  TUnionPass pass;
  pass.Add(subjects);
  return pass.Run();
}

// The library's growth unites the grown outlines in a pass of its own and
// ignores that pass's failure, leaving the result empty: outlines that can
// only grow and give nothing were refused.
std::optional<TPaths64> InflatePaths(const TPaths64 &paths, double delta, TJoinType, TEndType,
                                     double MiterLimit, double ArcTolerance) {
  TPaths64 solution;
  try {
    const TAllocationWatch watch;
    ClipperLib::ClipperOffset o(MiterLimit, ArcTolerance);
    o.AddPaths(paths, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    o.Execute(solution, delta);
    TAllocationWatch::ThrowIfFailed();
  } catch (const ClipperLib::clipperException &) {
    return std::nullopt;
  }
  if (solution.empty() && delta > 0)
    for (const TPath64 &path : paths)
      if (ClipperLib::Area(path) != 0)
        return std::nullopt;
  return solution;
}
