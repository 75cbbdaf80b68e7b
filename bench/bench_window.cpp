// Repaint of the canvas after one mouse move on the largest board (300 mm
// at the highest zoom: a 12001 x 12001 pixel bitmap) in a 1366 x 768
// window: only the visible part of the canvas is painted.
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include "app/canvas.h"
#include "app/mineform.h"
#include "render/zk3graphics.h"
#include "render/zk3graphics_bitmap.h"
#include "bench/bench_window.h"

namespace {

void BM_MouseMoveRepaint(benchmark::State &state) {
  BenchWindow board;
  board.LargestBoard();
  TForm1 &f = *board.form;
  int x = 0;
  for (auto _ : state) {
    x = (x + 7) % 500;
    f.PaintBoxMouseMove(f.PaintBox, Qt::NoModifier, 6000 + x, 6000);
    f.PaintBox->repaint(f.PaintBox->visibleRegion().boundingRect());
  }
  const QRect visible = f.PaintBox->visibleRegion().boundingRect();
  state.counters["bitmap_px"] = static_cast<double>(MyBitmap.width()) * MyBitmap.height();
  state.counters["painted_px"] = static_cast<double>(visible.width()) * visible.height();
}
BENCHMARK(BM_MouseMoveRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return RunWindowBenchmarks(argc, argv); }
