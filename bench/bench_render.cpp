// Rebuild of the board picture for a 300 mm × 300 mm board: empty (white
// fill and grid only) and with 10k atoms, at zoom 2 (3001 × 3001 pixels) and
// zoom 4 (12001 × 12001 pixels), without and with a height map; and the
// drawing of the atoms alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

#include <QGuiApplication>

#include "gcode/zk3vectors.h"
#include "model/zk3atom.h"
#include "render/zk3graphics.h"
#include "render/zk3graphics_bitmap.h"

namespace {

// A board like an imported one: mostly copper tracks, then holes, outline
// pieces, labels and a few grip handles.
void FillBoard(int n) {
  aAllDelete();
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int32_t> pos(0, 30000), step(-500, 500);
  for (int i = 0; i < n; i++) {
    const int32_t x = pos(rng), y = pos(rng);
    switch (i % 20) {
    case 0:
    case 1:
      aAppend(tHole, tCut, x, y, x, y, 80, 0, "");
      break;
    case 2:
      aAppend(tText, tMarker, x, y, 0, 0, i % 4, 0, "R" + std::to_string(i));
      break;
    case 3:
      aAppend(tCircle, tContour, x, y, 0, 0, 300, 0, "");
      break;
    case 4:
      aAppend(tPosHan, tMarker, x, y, x, y, 1, 1, "Uchop");
      break;
    default:
      aAppend(tWay, i % 2 ? tCopper : tBackCp, x, y, x + step(rng), y + step(rng), 0, 0, "");
    }
  }
}

void Setup(benchmark::State &state, int atoms) {
  AtomSystemInit();
  MyGraphicsInitialize();
  LoadSizeFromSpinEdit(300.0, 300.0);
  ZoomIndex = static_cast<int32_t>(state.range(0));
  FontSizeIndex = ZoomIndex == 4 ? FontSizeIndex_4 : FontSizeIndex_2;
  iDrill = 30;
  qvReset();
  if (state.range(1))
    qvsSet(iWidth, iHeight, -20, 10, 5, 30);
  FillBoard(atoms);
}

void Report(benchmark::State &state) {
  state.counters["pixels_M"] = double(BitmapWidth()) * BitmapHeight() / 1e6;
  state.counters["atoms"] = double(state.range(2));
}

// The first rebuild at a new size also pays for the first touch of the
// picture's memory (576 MB at zoom 4); it is left out of the figure.
void BM_RebuildBitmap(benchmark::State &state) {
  Setup(state, static_cast<int>(state.range(2)));
  RebuildBitmap();
  for (auto _ : state) {
    RebuildBitmap();
    benchmark::DoNotOptimize(MyBitmap.constBits());
  }
  Report(state);
  aAllDelete();
  MyBitmap = QImage();
}

void BM_DrawToBitmap(benchmark::State &state) {
  Setup(state, static_cast<int>(state.range(2)));
  RebuildBitmap();
  for (auto _ : state)
    DrawToBitmap();
  Report(state);
  aAllDelete();
  MyBitmap = QImage();
}

// Arguments: zoom, height map (0/1), atoms.
BENCHMARK(BM_RebuildBitmap)
    ->ArgNames({"zoom", "map", "atoms"})
    ->Args({2, 0, 0})
    ->Args({2, 0, 10000})
    ->Args({2, 1, 10000})
    ->Args({4, 0, 0})
    ->Args({4, 0, 10000})
    ->Args({4, 1, 10000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DrawToBitmap)
    ->ArgNames({"zoom", "map", "atoms"})
    ->Args({2, 0, 10000})
    ->Args({4, 0, 10000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

// Texts need the font system of a GUI application; no window is shown.
int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
