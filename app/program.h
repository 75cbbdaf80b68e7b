// Creating the program's windows from its command line.
#pragma once

#include <QStringList>
#include <memory>
#include <string>

class TForm1;
class TForm2;

// The program's windows, created in the order main window, viewer; the
// viewer is released first.
struct TForms {
  std::unique_ptr<TForm1> Main;
  std::unique_ptr<TForm2> Viewer;
  TForms();
  TForms(TForms &&) noexcept;
  TForms &operator=(TForms &&other) noexcept;
  ~TForms();
  // Releases the viewer, then the main window (which saves the board).
  void Release();
};

// Creates the main window (which starts up in `ProgramDir`, the program's
// own folder, with the first argument after the program name, if any) and
// then the hidden picture viewer.
TForms CreateForms(const QStringList &Arguments, const std::string &ProgramDir);
