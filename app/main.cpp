// Program entry: creates the main window and runs the message loop.
#include <QApplication>
#include <QLocale>

#include "app/mineform.h"

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale::c());
  TForm1 form;
  Form1 = &form;
  form.show();
  const int rc = app.exec();
  Form1 = nullptr;
  return rc;
}
