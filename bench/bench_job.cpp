// Streaming a job to the GRBL-like peer on a pseudo-terminal, stop-and-wait,
// on boards of 10k and 100k atoms. Marking an atom done updates its row and
// its part of the picture only, so the time per line must not grow with the
// board. Each run streams the last `Streamed` atoms of the board (a resume
// with the others ticked) and, for the smaller board, the whole board.
// BM_JobPace streams to a peer as strict as the firmware: with motion off
// it measures the link's own pace; with motion on the planner must be kept
// fed, so that the firmware's "ok" wait, not the program, sets the pace,
// and the job ends once the machine stands: end_wait_ms is the time from
// the machine's last move to the end of the job (at most one status poll).
#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <benchmark/benchmark.h>

#include "app/mineform.h"
#include "bench/bench_window.h"
#include "machine/qserial.h"
#include "model/zk3atom.h"
#include "tests/support/grblpeer.h"

namespace {

// The shown window on the machine page, connected to the peer, with a board
// of `atoms` holes and traces spread over the 300 mm board. The peer outlives
// the window, so the window disconnects from a live port at its end.
struct JobWindow {
  GrblPeer peer;
  BenchWindow w;
  TForm1 *form = w.form;
  explicit JobWindow(int64_t atoms, int motionMs = 0) {
    peer.setGreetOnOpen(true);
    peer.setMotionMs(motionMs);
    form->mPrecode->setPlainText("G21\nG90\nF300");
    form->mPostcode->setPlainText("M5");
    aAllDelete();
    for (int64_t i = 0; i < atoms; i++) {
      const int32_t x = static_cast<int32_t>(i % 290) * 100 + 500, y = static_cast<int32_t>(i / 290 % 290) * 100 + 500;
      if (i % 2)
        aAppend(tHole, tCut, x, y, 0, 0, 80, 0, "");
      else
        aAppend(tWay, tCopper, x, y, x + 60, y, 0, 0, "");
    }
    form->PageControl->setCurrentIndex(7); // builds the job list
    form->pcSender->setCurrentIndex(1);
    form->comPort->setEditText(QString::fromStdString(peer.device()));
    form->comConnectClick(nullptr);
  }
  // Ticks all but the last `streamed` atoms and resumes.
  void Resume(int64_t streamed, int64_t atoms) {
    int64_t k = 0;
    for (pAtom a = aBase; a; a = a->Next, k++)
      a->Select = k < atoms - streamed;
    form->comRecheckList();
    form->gsStartCh->click();
  }
};

void Report(benchmark::State &state, double ms, size_t lines, int64_t atoms) {
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["us_per_line"] = ms * 1000.0 / static_cast<double>(lines);
  state.counters["us_per_atom"] = ms * 1000.0 / static_cast<double>(atoms);
}

// range(0): atoms on the board; range(1): atoms streamed.
void BM_JobStream(benchmark::State &state) {
  const int64_t atoms = state.range(0), streamed = state.range(1);
  JobWindow w(atoms);
  for (auto _ : state) {
    w.peer.clearRecords();
    QElapsedTimer t;
    t.start();
    if (streamed >= atoms)
      w.form->gsStart->click();
    else
      w.Resume(streamed, atoms);
    const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    state.SetIterationTime(ms / 1000.0);
    Report(state, ms, w.peer.lineCount(), streamed);
  }
}
BENCHMARK(BM_JobStream)
    ->Args({10000, 2000})
    ->Args({100000, 2000})
    ->Args({10000, 10000})
    ->Args({100000, 100000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A motion block of the peer: a line with an axis word that is not G92.
bool IsMotion(const std::string &l) {
  return l.find_first_of("XYZ") != std::string::npos && l.find("G92") == std::string::npos && l[0] != '$';
}

// range(0): atoms streamed (the whole board); range(1): ms per motion block.
void BM_JobPace(benchmark::State &state) {
  const int64_t atoms = state.range(0);
  const int motionMs = static_cast<int>(state.range(1));
  JobWindow w(atoms, motionMs);
  for (auto _ : state) {
    w.peer.clearRecords();
    QElapsedTimer t;
    t.start();
    // When the machine last moved, watched from the window's event loop.
    double lastMoving = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (w.peer.plannerBlocks() > 0)
        lastMoving = static_cast<double>(t.nsecsElapsed()) / 1e6;
    });
    watch.start(1);
    w.form->gsStart->click();
    watch.stop();
    const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    state.SetIterationTime(ms / 1000.0);
    size_t motion = 0;
    for (const auto &[line, reply] : w.peer.answers())
      motion += IsMotion(line);
    const size_t lines = w.peer.lineCount();
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["lines_per_s"] = static_cast<double>(lines) * 1000.0 / ms;
    state.counters["motion_blocks"] = static_cast<double>(motion);
    // The time the machine needs for its motion alone, over the time taken:
    // 1 when the planner never ran empty while the job streamed.
    if (motionMs > 0) {
      state.counters["machine_busy"] = static_cast<double>(motion) * motionMs / ms;
      state.counters["end_wait_ms"] = ms - lastMoving;
      state.counters["moving_at_end"] = static_cast<double>(w.peer.plannerBlocks());
    }
    state.counters["in_flight_max"] = static_cast<double>(w.peer.maxInFlight());
  }
}
BENCHMARK(BM_JobPace)
    ->Args({2000, 0})
    ->Args({1000, 2})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Building the job list when the machine page is entered.
void BM_JobListBuild(benchmark::State &state) {
  JobWindow w(state.range(0));
  for (auto _ : state)
    w.form->comCreateList();
}
BENCHMARK(BM_JobListBuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv) { return RunWindowBenchmarks(argc, argv); }
