#include "app/program.h"

#include "app/mineform.h"
#include "render/zk3view.h"

TForms::TForms() = default;
TForms::TForms(TForms &&) noexcept = default;

TForms &TForms::operator=(TForms &&other) noexcept {
  if (this != &other) {
    Release();
    Main = std::move(other.Main);
    Viewer = std::move(other.Viewer);
  }
  return *this;
}

TForms::~TForms() { Release(); }

void TForms::Release() {
  if (Viewer && Form2 == Viewer.get())
    Form2 = nullptr;
  Viewer.reset();
  Main.reset();
}

TForms CreateForms(const QStringList &Arguments, const std::string &ProgramDir) {
  TForms forms;
  const std::string firstArg = Arguments.size() > 1 ? Arguments[1].toStdString() : std::string();
  forms.Main = std::make_unique<TForm1>(ProgramDir, firstArg);
  forms.Viewer = std::make_unique<TForm2>(forms.Main.get());
  Form2 = forms.Viewer.get();
  return forms;
}
