// Page 6 "gCode": the two assembled programs, bottom side and top side.
#include <QPlainTextEdit>
#include <QTabWidget>

#include "app/formbuild.h"
#include "app/mineform.h"

void TForm1::BuildPageGCode(FormBuilder &b) {
  pcGCode = b.pages("pcGCode");
  {
    FormBuilder up(*this, b.sheet(pcGCode, "tsGCodeUp", "Zospodu", false));
    gCode_Up = up.memo("gCode_Up");
  }
  {
    FormBuilder down(*this, b.sheet(pcGCode, "tsGCodeDown", "Zvrchu", false));
    gCode_Down = down.memo("gCode_Down");
  }
  b.row();
}
