// Page 5 "Prekladač": header and trailer code of the programs, the GRBL and
// PROXXON presets and the program file extension.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/formbuild.h"
#include "app/mineform.h"

void TForm1::BuildPageTranslator2(FormBuilder &b) {
  b.title("Inicializačný kód ");
  mPrecode = b.memo("mPrecode");
  b.title("Ukončenie kódu");
  mPostcode = b.memo("mPostcode");
  b.title("Prednastavenie");
  bGRBL = b.button("bGRBL", "GRBL");
  bProxxon = b.button("bProxxon", "PROXXON");
  b.stretchRow();
  b.title("Prípona súboru [bez bodky]");
  egCodeExt = b.edit("egCodeExt", "nc");
  b.row();
}
