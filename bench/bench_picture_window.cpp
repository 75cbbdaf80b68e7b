// A centre-line run ("Stred") of the picture sheet in the window, against
// the tracer alone on the same picture: the top copper of the Arduino board
// (tests/data) rendered by the tests' Gerber renderer at 600 DPI (6.4 Mpx)
// and 1000 DPI (19.5 Mpx), saved as PNG, opened through the sheet's dialog
// and traced with the sheet shown and the viewer window that shows the
// result. Besides the times it reports the longest
// wait of a 10 ms timer during the run (how long the window did not answer)
// and how many times the sheet's picture was painted.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <chrono>

#include "app/formbuild.h"
#include "bench/bench_window.h"
#include "import/picture_page.h"
#include "import/qbitmaputilites.h"
#include "render/zk3view.h"
#include "tests/support/gerber_picture.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The picture at `dpi`, its top left corner the file point (0, 3.05 inches).
QImage BoardTop(double dpi, int width, int height) {
  return RenderGerberPicture(std::string(TF_BENCH_DATA) + "/tracespace-arduino-uno/arduino-uno.cmp", dpi, width,
                             height, 0, 3.05)
      .convertToFormat(QImage::Format_ARGB32);
}

// Counts the paints of the sheet's picture control.
struct PaintCounter : QObject {
  int paints = 0;
  bool eventFilter(QObject *, QEvent *e) override {
    paints += e->type() == QEvent::Paint;
    return false;
  }
};

// Method 1 and the trace with 10 mm runs, as the sheet makes them, without
// the window.
double TracerAloneMs(const QImage &picture, int32_t maxPix) {
  const auto start = Clock::now();
  TPixelBuffer buffer = PictureToBuffer(picture);
  mapLoad(buffer);
  mapMetode1(0, 7, 4, 1);
  int32_t cmd = 0, x = 0, y = 0;
  while (mapGetCoordinate(1, 2, cmd, x, y, maxPix))
    if (cmd == 30)
      cmd = 0;
  mapSave(buffer);
  return Ms(Clock::now() - start);
}

void BM_CentreLineInTheWindow(benchmark::State &state) {
  const int dpi = int(state.range(0));
  const QImage picture = BoardTop(dpi, int(state.range(1)), int(state.range(2)));
  BenchWindow w;
  TForm1 &f = *w.form;
  // The viewer window, which shows the traced picture at the end of a run.
  TForm2 viewer(&f);
  Form2 = &viewer;
  f.PageControl->setCurrentIndex(8);
  f.pcImport->setCurrentIndex(4);
  f.imgDPI->setValue(dpi);
  const std::string file = (w.dir / "board.png").string();
  picture.save(QString::fromStdString(file));
  QFileDialog *dialog = OpenImgDialog();
  QTimer::singleShot(0, dialog, [dialog, &w] {
    dialog->setDirectory(QString::fromStdString(w.dir.string()));
    dialog->findChild<QLineEdit *>("fileNameEdit")->setText("board.png");
    static_cast<QDialog *>(dialog)->accept();
  });
  f.imgOpen->click();
  QCoreApplication::processEvents();

  PaintCounter counter;
  f.imgPicture->installEventFilter(&counter);
  double longestWaitMs = 0;
  auto lastTick = Clock::now();
  QTimer ticks;
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    const auto now = Clock::now();
    longestWaitMs = std::max(longestWaitMs, Ms(now - lastTick));
    lastTick = now;
  });
  double windowMs = 0;
  for (auto _ : state) {
    counter.paints = 0;
    longestWaitMs = 0;
    ticks.start(10);
    lastTick = Clock::now();
    const auto start = Clock::now();
    f.ImgMetod1->click();
    windowMs = Ms(Clock::now() - start);
    ticks.stop();
  }
  state.counters["window_ms"] = windowMs;
  state.counters["tracer_alone_ms"] = TracerAloneMs(picture, int32_t(dpi * 10 / 25.4));
  state.counters["ratio"] = windowMs / state.counters["tracer_alone_ms"];
  state.counters["picture_paints"] = counter.paints;
  state.counters["longest_wait_ms"] = longestWaitMs;
  state.counters["megapixels"] = double(picture.width()) * picture.height() / 1e6;
  Form2 = nullptr;
}
BENCHMARK(BM_CentreLineInTheWindow)
    ->ArgNames({"dpi", "width", "height"})
    ->Args({600, 3600, 1780})  // 6.4 Mpx
    ->Args({1000, 6000, 3250}) // 19.5 Mpx
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return RunWindowBenchmarks(argc, argv); }
