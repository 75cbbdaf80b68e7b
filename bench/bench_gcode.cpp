// Bottom-side program of a 10k- and a 100k-atom board. "lines/s" is the
// generation speed; it must not fall with the board size.
#include <benchmark/benchmark.h>

#include "gcode/zk3gcode.h"
#include "render/zk3graphics.h"

namespace {

// Tracks, holes, circles, rectangles and outline edges spread over a
// 300 mm board.
void FillBoard(int64_t n) {
  aAllDelete();
  for (int64_t i = 0; i < n; i++) {
    const int32_t x = static_cast<int32_t>((i * 37) % 30000);
    const int32_t y = static_cast<int32_t>((i * 91) % 30000);
    switch (i % 5) {
    case 0:
      aAppend(tHole, tCut, x, y, 0, 0, 80 + static_cast<int32_t>(i % 200), 0, "");
      break;
    case 1:
      aAppend(tCircle, tCopper, x, y, 0, 0, 150, 0, "");
      break;
    case 2:
      aAppend(tRectangle, tCopper, x, y, x + 800, y + 400, 50, 0, "");
      break;
    case 3:
      aAppend(tWay, tContour, x, y, x + 1000, y, 0, 0, "");
      break;
    default:
      aAppend(tWay, tCopper, x, y, x + 300, y + 200, 0, 0, "");
      break;
    }
  }
}

void BM_DrawToGcode(benchmark::State &state) {
  AtomSystemInit();
  MyGraphicsInitialize();
  MyGCodeInicialize();
  LoadSizeFromSpinEdit(300.0, 300.0);
  FillBoard(state.range(0));
  size_t lines = 0;
  for (auto _ : state) {
    gCodeText.clear();
    DrawToGcode();
    lines = gCodeText.size();
    benchmark::DoNotOptimize(gCodeText.data());
  }
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
  aAllDelete();
  MyGCodeDestroy();
}

} // namespace

BENCHMARK(BM_DrawToGcode)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
