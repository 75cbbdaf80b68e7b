// Append, save and load of 10k and 100k atoms. The counter "per1000" is the
// time per 1000 atoms in seconds; it must not grow with the board.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "files/zk3loadsave.h"

namespace {

// Empties the board, then appends n copper ways; coordinates wrap at 30000, so i = 30005 gives a
// way from (5,5) to (105,55).
void FillBoard(int64_t n) {
  aAllDelete();
  for (int64_t i = 0; i < n; i++) {
    const int32_t v = static_cast<int32_t>(i % 30000);
    aAppend(tWay, tCopper, v, v, v + 100, v + 50, 0, 0, "");
  }
}

// An inverted, iteration-invariant rate yields time per iteration divided by n/1000: 100000 atoms
// at 50 ms give 100 units, so 0.0005 s per 1000 atoms.
void SetPer1000(benchmark::State &state) {
  state.counters["per1000"] = benchmark::Counter(
      static_cast<double>(state.range(0)) / 1000.0,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Append(benchmark::State &state) {
  AtomSystemInit();
  for (auto _ : state)
    FillBoard(state.range(0));
  aAllDelete();
  SetPer1000(state);
}

const std::string BenchFile = "/tmp/tarnfel2-bench.tnf";

void BM_Save(benchmark::State &state) {
  AtomSystemInit();
  FillBoard(state.range(0));
  // The board is filled once outside the loop, so only dbSave is timed.
  for (auto _ : state)
    dbSave(BenchFile);
  aAllDelete();
  std::remove(BenchFile.c_str());
  SetPer1000(state);
}

void BM_Load(benchmark::State &state) {
  AtomSystemInit();
  FillBoard(state.range(0));
  // Saved once before the loop so that every timed dbLoad reads the same file.
  dbSave(BenchFile);
  for (auto _ : state)
    dbLoad(BenchFile);
  aAllDelete();
  std::remove(BenchFile.c_str());
  SetPer1000(state);
}

} // namespace

BENCHMARK(BM_Append)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
