// The board editor's heavy paths: rebuilding the operation list of a
// 100k-atom board and a click in it, and one drag step of the mouse tool on
// the largest board (300 mm) at the highest zoom in a 1366 x 768 window.
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include "app/canvas.h"
#include "app/mineform.h"
#include "app/operation_list.h"
#include "model/zk3atom.h"
#include "render/zk3graphics.h"
#include "render/zk3graphics_bitmap.h"
#include "bench/bench_window.h"

namespace {

// A board of n atoms of every listed kind spread over 60 x 40 mm.
void FillBoard(int n) {
  aAllDelete();
  for (int i = 0; i < n; i++) {
    const int32_t x = (i * 37) % 5900, y = (i * 53) % 3900;
    switch (i % 4) {
    case 0: aAppend(tHole, tCut, x, y, 0, 0, 80, 0, ""); break;
    case 1: aAppend(tWay, tCopper, x, y, x + 100, y, 0, i % 7 == 0 ? 3 : 0, ""); break;
    case 2: aAppend(tCircle, tBackCp, x, y, 0, 0, 200, 0, ""); break;
    default: aAppend(tText, tMarker, x, y, 0, 0, 0, 0, "R1"); break;
    }
  }
}

void BM_OperationListRebuild(benchmark::State &state) {
  BenchWindow w;
  FillBoard(static_cast<int>(state.range(0)));
  for (auto _ : state)
    w.form->CreateList();
  state.counters["rows"] = w.form->List->Rows()->Count();
}
BENCHMARK(BM_OperationListRebuild)->Arg(100000)->Unit(benchmark::kMillisecond);

// A click on a row's check box: the walk over list and board, then the
// changed part of the board picture is redrawn. Rows of ungrouped atoms
// (argument 0), and rows of the board's one large group (argument 1, which
// checks some 3600 atoms all over the board and so redraws all of it).
void BM_OperationListClick(benchmark::State &state) {
  BenchWindow w;
  FillBoard(100000);
  w.form->PageControl->setCurrentIndex(3);
  w.form->CreateList();
  TOperationListModel *rows = w.form->List->Rows();
  int row = 50001;
  for (auto _ : state) {
    do
      row = (row + 1) % rows->Count();
    while ((row % 4 == 1 && row % 7 == 0) != (state.range(0) == 1));
    rows->setData(rows->index(row), rows->Checked(row) ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
  }
}
BENCHMARK(BM_OperationListClick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One drag step of the mouse tool with the selection on a 300 mm board at
// zoom 4 (a 12001 x 12001 pixel picture): the move, the visible part of the
// picture redrawn, and the repaint of the canvas with cursor and preview.
void BM_DragStep(benchmark::State &state) {
  BenchWindow w;
  TForm1 &f = *w.form;
  w.LargestBoard();
  aAllDelete();
  for (int i = 0; i < static_cast<int>(state.range(0)); i++)
    aAppend(tWay, tCopper, (i * 97) % 29000, (i * 61) % 29000, (i * 97) % 29000 + 500, (i * 61) % 29000, 0, 0, "");
  pAtom moved = aAppend(tWay, tCopper, 1000, 1000, 2000, 1000, 0, 0, "");
  f.RebuildPaintBox();
  QCoreApplication::processEvents();
  moved->Select = true;
  MousePushed = true;
  EditType = asWay;
  int step = 0;
  for (auto _ : state) {
    step = (step + 1) % 40;
    const int x = 600 + step * 4;
    f.PaintBoxMouseMove(f.PaintBox, Qt::NoModifier, x, 400);
    f.PaintBox->repaint(f.PaintBox->visibleRegion().boundingRect());
  }
  MousePushed = false;
  EditType = asNone;
  const QRect visible = f.PaintBox->visibleRegion().boundingRect();
  state.counters["bitmap_px"] = static_cast<double>(MyBitmap.width()) * MyBitmap.height();
  state.counters["painted_px"] = static_cast<double>(visible.width()) * visible.height();
}
BENCHMARK(BM_DragStep)->Arg(2000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return RunWindowBenchmarks(argc, argv); }
