#include "app/program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>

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

std::string UserDataFolder() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (folder.isEmpty() || !QDir().mkpath(folder))
    return {};
  return folder.toStdString();
}

namespace {

// Qt's Slovak translation still files the texts of the standard buttons
// under the button box, where this Qt asks for them under its platform
// theme: they are looked up there as well.
class TQtTranslation : public QTranslator {
public:
  using QTranslator::QTranslator;
  QString translate(const char *context, const char *sourceText, const char *disambiguation,
                    int n) const override {
    QString text = QTranslator::translate(context, sourceText, disambiguation, n);
    if (text.isEmpty() && qstrcmp(context, "QPlatformTheme") == 0)
      text = QTranslator::translate("QDialogButtonBox", sourceText, disambiguation, n);
    return text;
  }
};

} // namespace

bool LoadQtTranslation() {
  auto *translator = new TQtTranslation(QCoreApplication::instance());
  translator->setObjectName("qtbase_sk");
  if (!translator->load("qtbase_sk", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  return true;
}

TForms StartProgram(const QStringList &Arguments) {
  QCoreApplication::setApplicationName("Tarnfel2");
  QLocale::setDefault(QLocale::c());
  // Without the translation Qt's dialogs stay English; the program runs on.
  LoadQtTranslation();
  return CreateForms(Arguments, UserDataFolder());
}
