// A main window for benchmarks, started in a program folder of its own that
// is removed afterwards, and the entry that runs benchmarks under an
// offscreen application.
#pragma once

#include <QApplication>
#include <QLocale>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/mineform.h"
#include "model/zk3atom.h"
#include "render/zk3graphics.h"

struct BenchWindow {
  std::filesystem::path dir, cwd;
  TForm1 *form = nullptr;

  BenchWindow() : cwd(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnfel2-bench-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    form = new TForm1(dir.string());
    form->resize(1366, 768);
    form->show();
    QCoreApplication::processEvents();
  }
  ~BenchWindow() {
    aAllDelete(); // the autosave at the end stays small
    delete form;
    std::filesystem::current_path(cwd);
    std::filesystem::remove_all(dir);
  }
  // The largest board (300 mm) at the highest zoom: a 12001 x 12001 picture.
  void LargestBoard() {
    while (ZoomIndex < 4)
      ChangeZoom(false);
    form->setWidthChange(30000, 30000);
    form->RebuildPaintBox();
    QCoreApplication::processEvents();
  }
};

inline int RunWindowBenchmarks(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale::c());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
