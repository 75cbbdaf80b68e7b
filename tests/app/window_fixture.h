// A main window started the way the program starts it, in a program folder
// of its own; the current folder is restored afterwards.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/mineform.h"
#include "app/program.h"
#include "tests/support/tempdir.h"

class WindowFixture {
public:
  WindowFixture() : cwd_(std::filesystem::current_path()) {}
  ~WindowFixture() {
    close();
    std::filesystem::current_path(cwd_);
  }
  // Starts as the program does, with the command line "tarnfel2 [firstArg]".
  TForm1 &start(const std::string &firstArg = {}) {
    QStringList args{"tarnfel2"};
    if (!firstArg.empty())
      args << QString::fromStdString(firstArg);
    forms_ = CreateForms(args, dir_.path().string());
    return *forms_.Main;
  }
  // Destroys the window as the end of the run does.
  void close() { forms_.Release(); }
  TForm1 &form() { return *forms_.Main; }
  const TempDir &dir() const { return dir_; }

private:
  TempDir dir_;
  std::filesystem::path cwd_;
  TForms forms_;
};

// A project file as the program writes it: header, metadata row (board
// size, zero point, the file's name) and the given rows.
inline std::string ProjectText(int w, int h, int ox, int oy, const std::string &rows = {},
                               const std::string &name = {}) {
  return "Type |Layer|  X  |  Y  | ToX | ToY |  R  | Name|\r\n255|0|" + std::to_string(w) + "|" +
         std::to_string(h) + "|" + std::to_string(ox) + "|" + std::to_string(oy) + "|0|0|" + name +
         "|\r\n" + rows;
}
