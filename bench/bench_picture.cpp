// Picture tracing of 2000 × 2000 pictures of real boards: the bottom copper
// of a fixture board rendered at 948 DPI and cut to the board (method 1 with
// the trace, method 2 with the trace, the trace of the copper pixels alone),
// and a second board at 570 DPI with wide empty margins, where the fronts of
// method 1 need hundreds of cycles. Besides the time it reports the cycles,
// the segments made and the longest stretch without handling window events
// (the window's responsiveness during a run). Last, the top copper of the
// Arduino board rendered whole at 600 DPI (6.4 Mpx) and 1000 DPI (19.5 Mpx)
// through method 1 and the trace, with the peak memory of the run. Then the
// tracer's hardest pictures at the size limit (6300 × 6300): a one-pixel
// checkerboard and stripes two pixels wide, with the run's peak memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "bench/bench_memory.h"
#include "import/qbitmaputilites.h"
#include "tests/support/gerber_picture.h"

namespace {

TPixelBuffer Render(const char *file, double dpi, double originX, double originY, int width = 2000,
                    int height = 2000) {
  const QImage img = RenderGerberPicture(std::string(TF_BENCH_DATA) + file, dpi, width, height, originX, originY)
                         .convertToFormat(QImage::Format_ARGB32);
  TPixelBuffer b;
  b.Width = img.width();
  b.Height = img.height();
  b.Pixels.resize(size_t(b.Width) * b.Height);
  for (int y = 0; y < b.Height; y++)
    std::memcpy(&b.Pixels[size_t(y) * b.Width], img.constScanLine(y), size_t(b.Width) * 4);
  return b;
}

const TPixelBuffer &BoardPicture(bool wideMargins) {
  static const TPixelBuffer cut = Render("/gerbonara-diptrace/mainboard_Bottom.gbr", 948, 0.39, 2.50);
  static const TPixelBuffer wide = Render("/tracespace-arduino-uno/arduino-uno.sol", 570, 0, 3.1);
  return wideMargins ? wide : cut;
}

enum Method { Centre = 1, Contour = 2, Convert = 3 };

// One run as the picture page makes it: load, the method, the trace (runs of
// at most maxPix pixels) and the save, with its figures as counters.
void TraceRun(benchmark::State &state, const TPixelBuffer &source, Method method, int32_t drillPix,
              int32_t maxPix) {
  using Clock = std::chrono::steady_clock;
  double longestGapMs = 0;
  int32_t cycles = 0;
  long segments = 0;
  for (auto _ : state) {
    TPixelBuffer pic = source;
    auto last = Clock::now();
    mapProcessMessages = [&] {
      const auto now = Clock::now();
      longestGapMs = std::max(longestGapMs, std::chrono::duration<double, std::milli>(now - last).count());
      last = now;
    };
    mapLoad(pic);
    if (method == Centre)
      cycles = mapMetode1(0, 7, 4, 1);
    else if (method == Contour)
      cycles = mapMetode2(0, 7, 4, 1, drillPix);
    longestGapMs = std::max(longestGapMs, std::chrono::duration<double, std::milli>(Clock::now() - last).count());
    int32_t cmd = 0, x = 0, y = 0;
    segments = 0;
    while (mapGetCoordinate(method == Convert ? 0 : 1, 2, cmd, x, y, maxPix)) {
      segments += cmd >= 2 && cmd <= 9;
      if (cmd == 30)
        cmd = 0;
    }
    mapSave(pic);
    mapProcessMessages = nullptr;
  }
  state.counters["cycles"] = cycles;
  state.counters["segments"] = double(segments);
  state.counters["longest_ms_without_events"] = longestGapMs;
}

void BM_TracePicture(benchmark::State &state) {
  // A 0.3 mm cutter and 10 mm runs at 948 DPI.
  TraceRun(state, BoardPicture(state.range(1)), Method(state.range(0)), 11, 373);
}
BENCHMARK(BM_TracePicture)
    ->ArgNames({"method", "wide_margins"})
    ->Args({Centre, 0})
    ->Args({Contour, 0})
    ->Args({Convert, 0})
    ->Args({Centre, 1})
    ->Unit(benchmark::kMillisecond);

// The top copper (it reaches 5.96 x 3.04 inches from the file's origin)
// at range(0) DPI into a range(1) x range(2) picture whose top left corner
// is the file point (0, 3.05 inches); method 1 and 10 mm runs.
void BM_TraceBoardTop(benchmark::State &state) {
  const double dpi = double(state.range(0));
  const TPixelBuffer picture = Render("/tracespace-arduino-uno/arduino-uno.cmp", dpi, 0, 3.05,
                                      int(state.range(1)), int(state.range(2)));
  state.counters["megapixels"] = double(picture.Pixels.size()) / 1e6;
  ResetPeakResident();
  TraceRun(state, picture, Centre, 0, int32_t(dpi * 10 / 25.4));
  state.counters["rss_peak_MiB"] = double(PeakResidentKiB()) / 1024.0;
}
BENCHMARK(BM_TraceBoardTop)
    ->ArgNames({"dpi", "width", "height"})
    ->Args({600, 3600, 1780})  // 6.4 Mpx
    ->Args({1000, 6000, 3250}) // 19.5 Mpx
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Patterns that put a front or a path next to nearly every pixel: a
// checkerboard of single pixels, copper and background stripes two pixels
// wide across (range 1) or along the rows (range 2), and copper scattered
// at random over half the pixels (range 3).
void BM_TraceWorstCase(benchmark::State &state) {
  const int32_t side = int32_t(state.range(0));
  const auto copper = [&](int64_t x, int64_t y) {
    switch (state.range(1)) {
    case 0: return (x + y) % 2 == 0;
    case 1: return y / 2 % 2 == 0;
    case 2: return x / 2 % 2 == 0;
    default: return (uint64_t(x * 2654435761u) ^ uint64_t(y * 40503u)) * 0x9E3779B97F4A7C15u >> 63 != 0;
    }
  };
  for (auto _ : state) {
    state.PauseTiming();
    TPixelBuffer pic;
    pic.Width = pic.Height = side;
    pic.Pixels.resize(size_t(side) * size_t(side));
    for (int64_t y = 0; y < side; y++)
      for (int64_t x = 0; x < side; x++)
        pic.Pixels[size_t(y * side + x)] = copper(x, y) ? 0xFF000000u : 0xFFFFFFFFu;
    const long before = ResidentKiB();
    ResetPeakResident();
    state.ResumeTiming();
    mapLoad(pic);
    const int32_t cycles = mapMetode1(0, 7, 4, 1);
    int32_t cmd = 0, x = 0, y = 0;
    long segments = 0;
    while (mapGetCoordinate(1, 2, cmd, x, y, 1000)) {
      segments += cmd >= 2 && cmd <= 9;
      if (cmd == 30)
        cmd = 0;
    }
    mapSave(pic);
    state.PauseTiming();
    state.counters["cycles"] = cycles;
    state.counters["segments"] = double(segments);
    state.counters["picture_MiB"] = double(before) / 1024.0;
    state.counters["rss_peak_MiB"] = double(PeakResidentKiB()) / 1024.0;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TraceWorstCase)
    ->ArgNames({"side", "pattern"})
    ->Args({6300, 0})
    ->Args({6300, 1})
    ->Args({6300, 2})
    ->Args({6300, 3})
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
