// Program entry: starts the program and runs the message loop.
#include <QApplication>
#include <QScreen>

#include "app/mineform.h"
#include "app/program.h"

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  int rc = 0;
  {
    TForms forms = StartProgram(QCoreApplication::arguments());
    TForm1 *form = forms.Main.get();
    // Without a window manager "maximised" does nothing: start at the
    // screen's working area, which a window manager then maximises.
    if (QScreen *screen = form->screen())
      form->setGeometry(screen->availableGeometry());
    form->showMaximized();
    rc = app.exec();
  }
  return rc;
}
