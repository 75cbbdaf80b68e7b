// Reading the text imports: a drill file of 50k positions over 20 tools
// (open and rebuild walks), a drill file of one tool defined and selected
// 8k to 128k times, and a DXF drawing of 20k closed polylines with 100k
// vertices. Every walk is linear in the file.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "import/dxfpolyline_core.h"
#include "import/excellon_core.h"
#include "import/import_units.h"

namespace {

std::vector<std::string> DrillFile(int64_t holes) {
  std::vector<std::string> l = {"M48", "METRIC,TZ"};
  for (int t = 1; t <= 20; t++)
    l.push_back("T" + std::to_string(t) + "C0." + std::to_string(300 + 20 * t));
  l.push_back("%");
  for (int64_t k = 0; k < holes; k++) {
    if (k % (holes / 20) == 0)
      l.push_back("T" + std::to_string(1 + k / (holes / 20)));
    l.push_back("X" + std::to_string(1000 + k % 280000) + "Y" + std::to_string(1000 + (k * 7) % 280000));
  }
  l.push_back("M30");
  return l;
}

void BM_ExcellonWalk(benchmark::State &state) {
  imUnit = {};
  const auto lines = DrillFile(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(excReadPositions(lines, 3, state.range(1) != 0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExcellonWalk)->Args({50000, 1})->Args({50000, 0})->Unit(benchmark::kMillisecond);

// As the fuzzer found it: n definitions of one tool whose diameter is no
// number ("T1CA"), then n selections of that tool ("T1"), 8 bytes a pair.
// A selection once searched every definition: 1.2 s for n = 16,000.
void BM_ExcellonToolLines(benchmark::State &state) {
  imUnit = {};
  const int64_t n = state.range(0);
  std::vector<std::string> lines(static_cast<size_t>(n), "T1CA");
  lines.resize(static_cast<size_t>(2 * n), "T1");
  for (auto _ : state)
    benchmark::DoNotOptimize(excReadPositions(lines, 3, true));
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ExcellonToolLines)->Arg(8000)->Arg(16000)->Arg(128000)->Unit(benchmark::kMillisecond);

std::vector<std::string> Drawing(int64_t polylines) {
  std::vector<std::string> l = {"  0", "SECTION", "  2", "ENTITIES"};
  for (int64_t p = 0; p < polylines; p++) {
    l.insert(l.end(), {"  0", "LWPOLYLINE", "  8", p % 2 ? "0" : "16", " 90", "5", " 70", "1"});
    const double x = double(p % 200), y = double(p / 200 % 200);
    for (int v = 0; v < 5; v++) {
      l.push_back(" 10");
      l.push_back(std::to_string(x + v * 0.25));
      l.push_back(" 20");
      l.push_back(std::to_string(y + (v % 2) * 0.5));
    }
  }
  l.insert(l.end(), {"  0", "ENDSEC", "  0", "EOF"});
  return l;
}

void BM_DxfBuild(benchmark::State &state) {
  imUnit = {};
  const auto lines = Drawing(state.range(0));
  TDxfSettings set;
  set.Width = 20;
  set.Step = 1;
  set.Layers = {"0, 1", "16", "46", "20", "48"};
  set.Checked.assign(static_cast<size_t>(state.range(0)), true);
  for (auto _ : state)
    benchmark::DoNotOptimize(dxfBuild(lines, set));
  state.SetItemsProcessed(state.iterations() * state.range(0) * 5);
}
BENCHMARK(BM_DxfBuild)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_DxfList(benchmark::State &state) {
  const auto lines = Drawing(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(dxfListItems(lines));
}
BENCHMARK(BM_DxfList)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
