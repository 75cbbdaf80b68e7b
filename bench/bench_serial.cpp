// Stop-and-wait round trips to the GRBL-like peer on a pseudo-terminal:
// one line out, wait for its "ok", next line. Measured three ways: the
// serial module alone (the floor), the window's receive pump woken by the
// port's readiness watcher (what a job gets), and the pump on its 100 ms
// timer alone (what a poll-only pump would allow).
#include <QComboBox>
#include <benchmark/benchmark.h>
#include <poll.h>

#include "app/busy.h"
#include "app/mineform.h"
#include "bench/bench_window.h"
#include "machine/console.h"
#include "machine/qserial.h"
#include "machine/receivepump.h"
#include "tests/support/grblpeer.h"

namespace {

const char *const Line = "G01 X12.34 Y56.78 F300";

void BM_SerialModuleRoundTrip(benchmark::State &state) {
  GrblPeer peer;
  sInit();
  if (!sConnect(peer.device(), 115200)) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  for (auto _ : state) {
    sSend(std::string(Line) + "\r");
    for (;;) {
      pollfd p{sDescriptor(), POLLIN, 0};
      poll(&p, 1, 1000);
      if (sQuery() && sRead('\r') == "ok")
        break;
    }
  }
  sDisconnect();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SerialModuleRoundTrip)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();

// The window connected to the peer; the peer outlives the window.
struct Window {
  GrblPeer peer;
  BenchWindow w;
  TForm1 *form = w.form;
  Window() {
    form->comPort->setEditText(QString::fromStdString(peer.device()));
    form->comConnectClick(nullptr);
  }
  void roundTrip() {
    sReadList->clear();
    form->comSend(Line);
    while (sReadList->empty() && sIsConnected())
      PumpEvents(200);
  }
};

void BM_PumpRoundTrip(benchmark::State &state) {
  Window w;
  for (auto _ : state)
    w.roundTrip();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PumpRoundTrip)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();

void BM_PumpRoundTripTimerOnly(benchmark::State &state) {
  Window w;
  PumpDetach();
  for (auto _ : state)
    w.roundTrip();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PumpRoundTripTimerOnly)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// One acknowledged command in the console ("↑ cmd" echoed, then turned into
// "√ cmd" by the "ok"), after a session of `range(0)` earlier lines: the
// cost stays flat because the console keeps a bounded number of lines.
void BM_ConsoleEchoAndAck(benchmark::State &state) {
  Window w;
  for (int64_t i = 0; i < state.range(0); i++)
    ConsoleAppend("↓ <Idle|MPos:1.000,2.000,3.000|FS:0,0> " + std::to_string(i));
  for (auto _ : state) {
    ConsoleAppend("↑ G01 X1 Y2");
    DispatchMachineLine("ok");
  }
  sReadList->clear();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConsoleEchoAndAck)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) { return RunWindowBenchmarks(argc, argv); }
