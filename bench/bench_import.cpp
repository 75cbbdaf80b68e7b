// Import of the largest classic copper layer (arduino-uno.cmp) in polygon
// mode with the sheet's defaults (cutter 0.1 mm, 64 circle vertices, round
// error 3), split into parse, union, offset and atom append; the whole run on
// a quarter, half and all of the file (time must grow linearly); and the
// resident memory after the import plus 100 undo snapshots of the board.
// Then the union against one pass of the polygon library over everything
// (the union before piles were found), old and new alternating in one run:
// top copper layers from Eagle (classic and 9), Altium, Fusion 360, EasyEDA
// and KiCad, the arduino's bottom copper, 20,000 separate pads, a grid of
// 300 by 300 crossing strokes and 1,000 to 4,000 large flashes piled on one
// spot (one pass over 4,000 of them takes most of a minute). Last, a hostile
// file of one aperture definition 20,000 to 100,000 characters long: its
// time and the peak memory of its run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "bench/bench_memory.h"
#include "files/textfile.h"
#include "import/clipper_adapter.h"
#include "import/import_units.h"
#include "import/zk3dxf.h"
#include "model/zk3atom.h"
#include "tests/support/copper_patterns.h"
#include "tests/support/long_aperture.h"
#include "tests/support/piled_flashes.h"

namespace {

const std::filesystem::path TestData = std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/data";
const std::string CopperFile = (TestData / "tracespace-arduino-uno/arduino-uno.cmp").string();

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

// A case of the union against one pass: a copper layer of tests/data or a
// made-up file, read as the import reads it.
struct TUnionCase {
  const char *name;
  std::vector<std::string> (*lines)();
};

std::vector<std::string> DataFile(const char *name) {
  std::vector<std::string> lines;
  if (!ReadTextLines((TestData / name).string(), lines))
    std::abort();
  return lines;
}

const TUnionCase UnionCases[] = {
    {"eagle_arduino_top", [] { return DataFile("tracespace-arduino-uno/arduino-uno.cmp"); }},
    {"eagle_arduino_bottom", [] { return DataFile("tracespace-arduino-uno/arduino-uno.sol"); }},
    {"altium_limesdr_top", [] { return DataFile("gerbonara-altium-limesdr/LimeSDR-QPCIe_1v2.GTL"); }},
    {"eagle9_sonopi_top", [] { return DataFile("pcbtoolsext-sonopi-eagle9/sonopi-digi.GTL"); }},
    {"fusion360_top", [] { return DataFile("gerbonara-fusion360/copper_top.gbr"); }},
    {"easyeda_simplefoc_top", [] { return DataFile("simplefoc-mini-easyeda/Gerber_TopLayer.GTL"); }},
    {"kicad_jst2dupont_top", [] { return DataFile("simpleboards-jst2dupont-kicad/JST2DUPONT-F_Cu.gtl"); }},
    {"pads_20000", [] { return SplitTextLines(CopperPatternHead + PadGrid(20000, 142)); }},
    {"stroke_grid_300", [] { return SplitTextLines(CopperPatternHead + StrokeGrid(300)); }},
    {"piled_flashes_1000", [] { return SplitTextLines(PiledFlashesFile(1000).text); }},
    {"piled_flashes_2000", [] { return SplitTextLines(PiledFlashesFile(2000).text); }},
    {"piled_flashes_4000", [] { return SplitTextLines(PiledFlashesFile(4000).text); }},
};

// The polygons of a file in polygon mode with the sheet's defaults; files of
// other CAD tools begin with comments, which the sheet refuses, so the
// lines are handed to the reader as they are.
TPaths64 CaseSubjects(const TUnionCase &c) {
  AtomSystemInit();
  dxfInit();
  imUnit = {};
  dxfStrings = c.lines();
  dxfFileType = dxfTypeGeber;
  dxfSetParameter(tCopper, gClpC, 10, 64, 3, false);
  dxfReadGeber();
  return dxfSubject;
}

double SecondsOf(const std::function<void()> &f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// After one untimed run of each, every iteration times one pass and the
// union, the one that goes first changing from iteration to iteration; the
// counters are their mean times and the ratio, union over one pass.
void BM_UnionAgainstOnePass(benchmark::State &state, const TUnionCase &c) {
  const TPaths64 subjects = CaseSubjects(c);
  double onePass = 0, united = 0;
  size_t outlines[2] = {};
  const auto one = [&] { outlines[0] = UnionInOnePass(subjects).value().size(); };
  const auto both = [&] { outlines[1] = Union(subjects, frNonZero).value().size(); };
  bool unionFirst = false;
  if (state.max_iterations > 1) {
    one();
    both();
  }
  for (auto _ : state) {
    if (unionFirst) {
      united += SecondsOf(both);
      onePass += SecondsOf(one);
    } else {
      onePass += SecondsOf(one);
      united += SecondsOf(both);
    }
    unionFirst = !unionFirst;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["one_pass_ms"] = onePass / n * 1e3;
  state.counters["union_ms"] = united / n * 1e3;
  state.counters["ratio"] = united / onePass;
  state.counters["outlines_one_pass"] = static_cast<double>(outlines[0]);
  state.counters["outlines_union"] = static_cast<double>(outlines[1]);
  state.counters["polygons"] = static_cast<double>(subjects.size());
}

const int UnionCasesRegistered = [] {
  for (const TUnionCase &c : UnionCases) {
    auto *b = benchmark::RegisterBenchmark((std::string("BM_UnionAgainstOnePass/") + c.name).c_str(),
                                           BM_UnionAgainstOnePass, c);
    // One pass over the piles takes from half a second to most of a minute.
    b->Unit(benchmark::kMillisecond);
    if (std::string(c.name).rfind("piled", 0) == 0)
      b->Iterations(1);
    else
      b->MinTime(3.0);
  }
  return 0;
}();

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
BENCHMARK(BM_MemoryAfterImportAnd100Undo)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongApertureLine)->Arg(20000)->Arg(40000)->Arg(100000)->Unit(benchmark::kMillisecond);
