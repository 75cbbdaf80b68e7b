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

// The program's own folder, where its settings, language file, autosaved
// board and component library live: the user's data folder of the program
// (for example ~/.local/share/Tarnfel2), made when it is missing. Empty
// when there is none and none can be made.
std::string UserDataFolder();

// Qt's own texts (the buttons of standard dialogs, the file dialogs) in
// Slovak: Qt's translation "qtbase_sk" from Qt's translations folder is
// installed into the application. False when it is not there.
bool LoadQtTranslation();

// The program's start: its name, "." as the decimal separator, Qt's Slovak
// texts, then the windows in the user's data folder.
TForms StartProgram(const QStringList &Arguments);
