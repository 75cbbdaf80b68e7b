#include "app/program.h"

#include <QFileInfo>

#include "app/mineform.h"
#include "app/zk3paramform.h"
#include "render/zk3view.h"

TForms::TForms() = default;
TForms::TForms(TForms &&) noexcept = default;

TForms &TForms::operator=(TForms &&other) noexcept {
  if (this != &other) {
    Release();
    Main = std::move(other.Main);
    Viewer = std::move(other.Viewer);
    Params = std::move(other.Params);
  }
  return *this;
}

TForms::~TForms() { Release(); }

void TForms::Release() {
  if (Params && Form3 == Params.get())
    Form3 = nullptr;
  Params.reset();
  if (Viewer && Form2 == Viewer.get())
    Form2 = nullptr;
  Viewer.reset();
  Main.reset();
}

TForms CreateForms(const QStringList &Arguments, const std::string &ProgramDir) {
  TForms forms;
  // Start-up changes into the program's folder before it opens the project,
  // so a relative name is resolved against the folder the program was
  // started in first.
  std::string firstArg;
  if (Arguments.size() > 1 && !Arguments[1].isEmpty())
    firstArg = QFileInfo(Arguments[1]).absoluteFilePath().toStdString();
  forms.Main = std::make_unique<TForm1>(ProgramDir, firstArg);
  forms.Viewer = std::make_unique<TForm2>(forms.Main.get());
  Form2 = forms.Viewer.get();
  forms.Params = std::make_unique<TForm3>(forms.Main.get());
  Form3 = forms.Params.get();
  return forms;
}
