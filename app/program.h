// Creating the program's windows from its command line.
#pragma once

#include <QStringList>
#include <memory>
#include <string>

class TForm1;
class TForm2;
class TForm3;

// The program's windows, created in the order main window, viewer,
// parameter dialog; they are released in the reverse order.
struct TForms {
  std::unique_ptr<TForm1> Main;
  std::unique_ptr<TForm2> Viewer;
  std::unique_ptr<TForm3> Params;
  TForms();
  TForms(TForms &&) noexcept;
  TForms &operator=(TForms &&other) noexcept;
  ~TForms();
  // Releases the dialog, the viewer, then the main window (which saves the
  // board).
  void Release();
};

// Creates the main window (which starts up in `ProgramDir`, the program's
// own folder, with the first argument after the program name, if any) and
// then the hidden picture viewer and the hidden parameter dialog.
TForms CreateForms(const QStringList &Arguments, const std::string &ProgramDir);
