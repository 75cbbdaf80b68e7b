// Import of the largest classic copper layer (arduino-uno.cmp) in polygon
// mode with the sheet's defaults (cutter 0.1 mm, 64 circle vertices, round
// error 3), split into parse, union, offset and atom append; the whole run on
// a quarter, half and all of the file (time must grow linearly); and the
// resident memory after the import plus 100 undo snapshots of the board.
// Then 1,000 to 4,000 large flashes piled on one spot, united. Last, a
// hostile file of one aperture definition 20,000 to 100,000 characters long:
// its time and the peak memory of its run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/bench_memory.h"
#include "files/textfile.h"
#include "import/clipper_adapter.h"
#include "import/import_units.h"
#include "import/zk3dxf.h"
#include "model/zk3atom.h"
#include "tests/support/long_aperture.h"
#include "tests/support/piled_flashes.h"

namespace {

const std::string CopperFile =
    (std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/data/tracespace-arduino-uno/arduino-uno.cmp")
        .string();

void Load() {
  AtomSystemInit();
  dxfInit();
  if (!dxfOpenFile(CopperFile))
    std::abort();
  dxfSetParameter(tCopper, gClpC, 10, 64, 3, false);
}

void BM_Parse(benchmark::State &state) {
  Load();
  for (auto _ : state)
    dxfReadGeber();
  state.counters["polygons"] = static_cast<double>(dxfSubject.size());
  state.counters["lines"] = static_cast<double>(dxfStrings.size());
}

void BM_Union(benchmark::State &state) {
  Load();
  dxfReadGeber();
  TPaths64 sol;
  for (auto _ : state)
    sol = Union(dxfSubject, frNonZero).value();
  state.counters["outlines"] = static_cast<double>(sol.size());
}

void BM_Offset(benchmark::State &state) {
  Load();
  dxfReadGeber();
  const TPaths64 united = Union(dxfSubject, frNonZero).value();
  TPaths64 sol;
  for (auto _ : state)
    sol = InflatePaths(united, dxfDrill / 2, jtRound, etPolygon, 2.0, 0.0).value();
  size_t points = 0;
  for (const TPath64 &p : sol)
    points += p.size();
  state.counters["atoms"] = static_cast<double>(points);
}

void BM_Append(benchmark::State &state) {
  Load();
  dxfReadGeber();
  const TPaths64 sol =
      InflatePaths(Union(dxfSubject, frNonZero).value(), dxfDrill / 2, jtRound, etPolygon, 2.0, 0.0).value();
  for (auto _ : state) {
    state.PauseTiming();
    aAllDelete();
    state.ResumeTiming();
    dxfDrawPaths64(sol, true);
  }
  aAllDelete();
}

// The whole run on the first range(0) quarters of the file.
void BM_Whole(benchmark::State &state) {
  Load();
  dxfStrings.resize(dxfStrings.size() * static_cast<size_t>(state.range(0)) / 4);
  for (auto _ : state) {
    state.PauseTiming();
    aAllDelete();
    state.ResumeTiming();
    dxfExecuteGeber();
  }
  state.counters["lines"] = static_cast<double>(dxfStrings.size());
  aAllDelete();
}

void BM_UnionPiledFlashes(benchmark::State &state) {
  AtomSystemInit();
  dxfInit();
  dxfStrings = SplitTextLines(PiledFlashesFile(static_cast<int>(state.range(0))).text);
  dxfFileType = dxfTypeGeber;
  dxfSetParameter(tCopper, gClpC, 10, 64, 3, false);
  dxfReadGeber();
  TPaths64 sol;
  for (auto _ : state)
    sol = Union(dxfSubject, frNonZero).value();
  state.counters["outlines"] = static_cast<double>(sol.size());
}

void BM_MemoryAfterImportAnd100Undo(benchmark::State &state) {
  for (auto _ : state) {
    Load();
    const long before = ResidentKiB();
    dxfExecuteGeber();
    const long imported = ResidentKiB();
    int64_t atoms = 0;
    for (pAtom a = aBase; a; a = a->Next)
      atoms++;
    for (int i = 0; i < 100; i++)
      aPush();
    state.counters["atoms"] = static_cast<double>(atoms);
    state.counters["rss_before_MiB"] = before / 1024.0;
    state.counters["rss_import_MiB"] = imported / 1024.0;
    state.counters["rss_100undo_MiB"] = ResidentKiB() / 1024.0;
    aHistoryClear();
    aAllDelete();
  }
}

void BM_LongApertureLine(benchmark::State &state) {
  AtomSystemInit();
  dxfInit();
  const size_t length = static_cast<size_t>(state.range(0));
  std::vector<std::string> lines;
  const std::string text = LongApertureFile(length);
  for (size_t from = 0, to; (to = text.find('\n', from)) != std::string::npos; from = to + 1)
    lines.push_back(text.substr(from, to - from));
  const long before = ResidentKiB();
  ResetPeakResident();
  for (auto _ : state) {
    dxfStrings = lines;
    dxfFileType = dxfTypeGeber;
    dxfSetParameter(tCopper, gClpC, 10, 64, 3, false);
    dxfExecute();
    aAllDelete();
  }
  state.counters["rss_before_MiB"] = before / 1024.0;
  state.counters["rss_peak_MiB"] = double(PeakResidentKiB()) / 1024.0;
}

} // namespace

BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Union)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Offset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Append)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Whole)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnionPiledFlashes)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryAfterImportAnd100Undo)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongApertureLine)->Arg(20000)->Arg(40000)->Arg(100000)->Unit(benchmark::kMillisecond);
