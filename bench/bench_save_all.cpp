// Placing a 1,000-atom library component on boards of 10k and 100k atoms
// (undo snapshot and placement, as a click of the component tool does), and
// "Uložiť všetko" of such boards with every box on: project, both programs
// and the four images.
#include <QCheckBox>
#include <QDoubleSpinBox>

#include "bench/bench_window.h"
#include "model/zk3atom.h"
#include "model/zk3atom_database.h"
#include "render/zk3graphics.h"
#include "render/zk3graphics_component.h"

namespace {

// A board of n atoms on 100 × 100 mm: copper traces on both sides, holes
// and a few grouped parts.
void FillBoard(int64_t n) {
  aAllDelete();
  for (int64_t i = 0; i < n; i++) {
    const int32_t x = static_cast<int32_t>((i * 37) % 9800 + 100);
    const int32_t y = static_cast<int32_t>((i * 53) % 9800 + 100);
    const int32_t group = i % 50 == 0 ? static_cast<int32_t>(i / 50 % 300 + 1) : 0;
    switch (i % 4) {
    case 0: aAppend(tHole, tCut, x, y, 0, 0, 80, group, ""); break;
    case 1: aAppend(tWay, tCopper, x, y, x + 150, y, 0, group, ""); break;
    case 2: aAppend(tWay, tBackCp, x, y, x, y + 150, 0, group, ""); break;
    default: aAppend(tCircle, tCopper, x, y, 0, 0, 180, group, ""); break;
    }
  }
}

// A component of 1,000 atoms: its metadata row and 999 holes and traces.
void FillComponent(TAtomDatabase &component) {
  component.Append(tMetaData, 0, 2000, 2000, 1000, 1000, 0, 0, "part.tnf");
  for (int i = 0; i < 999; i++)
    component.Append(i % 2 ? tWay : tHole, i % 2 ? tCopper : tCut, 1000 + i, 1000, 1100 + i, 1000, 80, 0, "");
}

// The click of the component tool: undo snapshot, then the placement.
void BM_PlaceComponent(benchmark::State &state) {
  AtomSystemInit();
  MyGraphicsInitialize();
  FillBoard(state.range(0));
  TAtomDatabase component;
  FillComponent(component);
  for (auto _ : state) {
    aPush();
    aAppendComponent(&component, 5000, 5000);
    state.PauseTiming();
    aGoBack();
    state.ResumeTiming();
  }
  aAllDelete();
  AtomFree();
}
BENCHMARK(BM_PlaceComponent)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The placement alone (a free group number is looked up on the board).
void BM_AppendComponentOnly(benchmark::State &state) {
  AtomSystemInit();
  MyGraphicsInitialize();
  FillBoard(state.range(0));
  TAtomDatabase component;
  FillComponent(component);
  for (auto _ : state) {
    aAppendComponent(&component, 5000, 5000);
    state.PauseTiming();
    aDeleteGroup(asNewGroupIndex);
    state.ResumeTiming();
  }
  aAllDelete();
  AtomFree();
}
BENCHMARK(BM_AppendComponentOnly)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SaveAll(benchmark::State &state) {
  BenchWindow w;
  TForm1 &f = *w.form;
  f.sWidth->setValue(100);
  f.sHeight->setValue(100);
  FillBoard(state.range(0));
  f.gReconstruct();
  for (QCheckBox *c : {f.chSaveGCode, f.chSaveGCode_Bk, f.chSaveImage, f.chSaveMarkerImage,
                       f.chSaveCopperImage, f.chSaveBackCpImage})
    c->setChecked(true);
  MyFileName = (w.dir / "board.tnf").string();
  for (auto _ : state)
    f.mSaveAllClick();
  state.counters["nc_bytes"] = static_cast<double>(std::filesystem::file_size(w.dir / "board.nc"));
}
// The part of save all that fills the two program memos.
void BM_AssemblePrograms(benchmark::State &state) {
  BenchWindow w;
  w.form->sWidth->setValue(100);
  w.form->sHeight->setValue(100);
  FillBoard(state.range(0));
  for (auto _ : state)
    w.form->creategCode();
}
BENCHMARK(BM_AssemblePrograms)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK(BM_SaveAll)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv) { return RunWindowBenchmarks(argc, argv); }
