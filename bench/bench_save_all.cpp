// Placing a 1,000-atom library component on boards of 10k and 100k atoms
// (undo snapshot and placement, as a click of the component tool does), and
// "Uložiť všetko" of such boards with every box on: project, both programs
// and the four images.
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLocale>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

#include "app/mineform.h"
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

void BM_PlaceComponent(benchmark::State &state) {
  AtomSystemInit();
  MyGraphicsInitialize();
  FillBoard(state.range(0));
  TAtomDatabase component;
  component.Append(tMetaData, 0, 2000, 2000, 1000, 1000, 0, 0, "part.tnf");
  for (int i = 0; i < 999; i++)
    component.Append(i % 2 ? tWay : tHole, i % 2 ? tCopper : tCut, 1000 + i, 1000, 1100 + i, 1000, 80, 0, "");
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

struct Window {
  std::filesystem::path dir, cwd;
  TForm1 *form = nullptr;
  Window() : cwd(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnfel2-bench-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    form = new TForm1(dir.string());
  }
  ~Window() {
    delete form;
    std::filesystem::current_path(cwd);
    std::filesystem::remove_all(dir);
  }
};

void BM_SaveAll(benchmark::State &state) {
  Window w;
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
BENCHMARK(BM_SaveAll)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale::c());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
