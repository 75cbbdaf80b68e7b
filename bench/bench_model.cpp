// Milling order of imported-looking boards (chains of connected copper
// segments on both sides and scattered cut holes, in random order) at 2k, 20k
// and 100k atoms, and an undo snapshot of a 100k-atom board.
#include <benchmark/benchmark.h>

#include <random>

#include "model/zk3atom.h"

namespace {

// About n atoms on a 300 mm board: 85 % segments in chains of 1 to maxChain,
// the rest holes on the cut and contour layers.
void FillBoard(int64_t n, int64_t maxChain = 20) {
  aAllDelete();
  std::mt19937 rng(7);
  std::uniform_int_distribution<int32_t> pos(0, 30000), step(-400, 400);
  int64_t made = 0;
  while (made < n) {
    if (rng() % 100 < 15) {
      aAppend(tHole, rng() % 4 ? tCut : tContour, pos(rng), pos(rng), 0, 0, 80, 0, "");
      made++;
      continue;
    }
    const uint8_t layer = rng() % 2 ? tCopper : tBackCp;
    int32_t x = pos(rng), y = pos(rng);
    for (int64_t k = 1 + int64_t(rng() % maxChain); k > 0 && made < n; k--, made++) {
      const int32_t tx = x + step(rng), ty = y + step(rng);
      aAppend(tWay, layer, x, y, tx, ty, 0, 0, "");
      x = tx;
      y = ty;
    }
  }
}

template <void (*Optimise)()> void BM_Optimise(benchmark::State &state) {
  AtomSystemInit();
  FillBoard(state.range(0), state.range(1));
  pAtom original = nullptr;
  aCopy(original, aBase);
  for (auto _ : state) {
    state.PauseTiming();
    pAtom board = nullptr; // the board in its imported order again
    aCopy(board, original);
    aFreeList(aExchangeBase(board));
    state.ResumeTiming();
    Optimise();
  }
  aFreeList(original);
  aAllDelete();
  AtomFree();
}

void OptimiseBoth() {
  aOptimalizeHole();
  aOptimalizeWay();
}

void BM_Push(benchmark::State &state) {
  AtomSystemInit();
  FillBoard(state.range(0));
  for (auto _ : state)
    aPush();
  aAllDelete();
  AtomFree();
}

// Arguments: atoms, longest chain of connected segments (1: every segment
// stands alone and needs a search).
BENCHMARK_TEMPLATE(BM_Optimise, aOptimalizeWay)
    ->ArgsProduct({{2000, 20000, 100000}, {20, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Optimise, aOptimalizeHole)
    ->ArgsProduct({{2000, 20000, 100000}, {20}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Optimise, OptimiseBoth)
    ->ArgsProduct({{2000, 20000, 100000}, {20}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Push)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
