// Program entry: creates the main window and runs the message loop.
#include <QApplication>
#include <QLocale>
#include <QScreen>

#include "app/mineform.h"

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale::c());
  const std::string programDir = QCoreApplication::applicationDirPath().toStdString();
  const std::string firstArg = argc > 1 ? argv[1] : std::string();
  int rc = 0;
  {
    TForm1 form(programDir, firstArg);
    // Without a window manager "maximised" does nothing: start at the
    // screen's working area, which a window manager then maximises.
    if (QScreen *screen = form.screen())
      form.setGeometry(screen->availableGeometry());
    form.showMaximized();
    rc = app.exec();
  }
  return rc;
}
