// Page 4 "Prekladač": begin and end point, Z levels, mirroring of both
// sides, the top side's content, the probe command and the program header
// options of the G-code generator.
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>

#include "app/formbuild.h"
#include "app/mineform.h"

namespace {

// Puts the axis label and a -150 to 150 mm field starting at 0 without opening a new row. X, Y and
// Z therefore share the row after each title. The minimum width of 58 keeps negative values
// readable.
QDoubleSpinBox *Coordinate(FormBuilder &b, const char *axis, const char *name) {
  b.label(axis);
  QDoubleSpinBox *s = b.floatSpin(name, -150, 150, 0);
  s->setMinimumWidth(58);
  return s;
}

// Opens its own row, one per Z level. The 50-pixel minimum label width lines the four fields up in
// a column. The range is -50 to 50 in 0.1 mm steps.
QDoubleSpinBox *Level(FormBuilder &b, const char *caption, const char *name, double value) {
  b.row();
  b.label(caption)->setMinimumWidth(50);
  QDoubleSpinBox *s = b.floatSpin(name, -50, 50, value, 0.1);
  b.label("mm");
  b.stretchRow();
  return s;
}

} // namespace

void TForm1::BuildPageTranslator(FormBuilder &b) {
  b.title("Začiatočný bod:");
  sBeginX = Coordinate(b, "X:", "sBeginX");
  sBeginY = Coordinate(b, "Y:", "sBeginY");
  sBeginZ = Coordinate(b, "Z:", "sBeginZ");
  b.label("mm");
  b.title("Konečný bod:");
  sEndX = Coordinate(b, "X:", "sEndX");
  sEndY = Coordinate(b, "Y:", "sEndY");
  sEndZ = Coordinate(b, "Z:", "sEndZ");
  b.label("mm");

  b.title("Preklopenie:");
  chFlopX = b.check("chFlopX", "Vertikálne", false);
  chFlopY = b.check("chFlopY", "Horizontálne", false);
  b.stretchRow();

  b.title("Vrstvy:");
  // Defaults: travel at 5 mm, zero at 0, copper milled at -0.7 mm and cutting at -2.2 mm. The
  // negative values lie below the zero level.
  sMoveZ = Level(b, "Posuv:", "sMoveZ", 5);
  sZeroZ = Level(b, "Nula:", "sZeroZ", 0);
  sCopperZ = Level(b, "Meď:", "sCopperZ", -0.7);
  sCutZ = Level(b, "Rez:", "sCutZ", -2.2);

  b.title("Preklopenie hornej strany");
  // The top side starts mirrored vertically, while the bottom side's mirroring above starts off.
  chBFlopX = b.check("chBFlopX", "Vertikálne", true);
  chBFlopY = b.check("chBFlopY", "Horizontálne", false);
  b.stretchRow();

  b.title("Horná strana");
  chTopEnDrill = b.check("chTopEnDrill", "Povoliť diery", false);
  b.row();
  chTopEnCut = b.check("chTopEnCut", "Povoliť rez", false);
  b.row();
  chTopEnContour = b.check("chTopEnContour", "Povoliť kontúru", false);

  b.title("Príkaz sondovania PROBE");
  // Starts with the same command the example label below shows.
  eProbeCmd = b.edit("eProbeCmd", "G38.3Z-30F10");
  b.row();
  b.label(" - Príklad: G38.3Z-30F10");

  b.title("Hlavička súboru gCode");
  chAddName = b.check("chAddName", "Vložiť názov", false);
  b.row();
  // Both header options start unchecked.
  chAddDate = b.check("chAddDate", "Vloźiť dátum a čas", false);
  b.finish();
}
