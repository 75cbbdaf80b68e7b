// Picture tracing of 2000 × 2000 pictures of real boards: the bottom copper
// of a fixture board rendered at 948 DPI and cut to the board (method 1 with
// the trace, method 2 with the trace, the trace of the copper pixels alone),
// and a second board at 570 DPI with wide empty margins, where the fronts of
// method 1 need hundreds of cycles. Besides the time it reports the cycles,
// the segments made and the longest stretch without handling window events
// (the window's responsiveness during a run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "import/qbitmaputilites.h"
#include "tests/support/gerber_picture.h"

namespace {

TPixelBuffer Render(const char *file, double dpi, double originX, double originY) {
  const QImage img = RenderGerberPicture(std::string(TF_BENCH_DATA) + file, dpi, 2000, 2000, originX, originY)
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

void BM_TracePicture(benchmark::State &state) {
  const auto method = Method(state.range(0));
  const bool wideMargins = state.range(1);
  using Clock = std::chrono::steady_clock;
  double longestGapMs = 0;
  int32_t cycles = 0;
  long segments = 0;
  for (auto _ : state) {
    TPixelBuffer pic = BoardPicture(wideMargins);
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
      cycles = mapMetode2(0, 7, 4, 1, 11); // a 0.3 mm cutter at 948 DPI
    longestGapMs = std::max(longestGapMs, std::chrono::duration<double, std::milli>(Clock::now() - last).count());
    int32_t cmd = 0, x = 0, y = 0;
    segments = 0;
    // 10 mm runs at 948 DPI.
    while (mapGetCoordinate(method == Convert ? 0 : 1, 2, cmd, x, y, 373)) {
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
BENCHMARK(BM_TracePicture)
    ->ArgNames({"method", "wide_margins"})
    ->Args({Centre, 0})
    ->Args({Contour, 0})
    ->Args({Convert, 0})
    ->Args({Centre, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
