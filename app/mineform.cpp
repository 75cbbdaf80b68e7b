#include "app/mineform.h"

TForm1 *Form1 = nullptr;

TForm1::TForm1(QWidget *parent) : QMainWindow(parent) {
  setObjectName("Form1");
  setWindowTitle("Tarnfel2");
  resize(1024, 700);
}
