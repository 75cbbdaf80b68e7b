// Program entry: creates the main window and runs the message loop.
#include <QApplication>
#include <QLocale>

#include "app/mineform.h"

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale::c());
  const std::string programDir = QCoreApplication::applicationDirPath().toStdString();
  const std::string firstArg = argc > 1 ? argv[1] : std::string();
  int rc = 0;
  {
    TForm1 form(programDir, firstArg);
    form.showMaximized();
    rc = app.exec();
  }
  return rc;
}
