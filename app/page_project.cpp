// Page 0 "Projekt": board size, tool diameter, component zero point, grid
// and cursor steps, what "save all" writes, and saving the board as a
// library component.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "app/formbuild.h"
#include "app/mineform.h"

namespace {

// Items of the component category box: caption and category picture.
struct CategoryItem {
  const char *caption;
  int category;
};
// Twenty entries. Captions repeat with different numbers: two capacitors, three integrated
// circuits and three transistors. The category number is kept as the item's data, so code that
// reads the choice should use the data and not the caption.
constexpr CategoryItem ComponentCategories[20] = {
    {"Rezistor", 1},           {"Kondenzátor", 9},        {"Kondenzátor", 5},
    {"Cievka", 13},            {"Dióda", 17},             {"Integrovaný obvod", 3},
    {"Integrovaný obvod", 0},  {"Integrovaný obvod", 7},  {"Tranzistor", 2},
    {"Tranzistor", 8},         {"Tranzistor", 10},        {"Elektrónka", 11},
    {"LED", 15},               {"Displej", 4},            {"Zdroj", 12},
    {"Poistka", 6},            {"Prepínače", 16},         {"Potenciometer", 18},
    {"Konektor", 19},          {"Iné", 14},
};

} // namespace

void TForm1::BuildPageProject(FormBuilder &b) {
  b.title("Rozmer projektu:");
  b.label("X:");
  // The board defaults to 60 by 40 mm, but the minimum width is 10 while the minimum height is 1.
  sWidth = b.floatSpin("sWidth", 10, 300, 60);
  b.label("Y:");
  sHeight = b.floatSpin("sHeight", 1, 300, 40);
  b.label("mm");

  b.title("Priemer frézy:");
  sDrill = b.floatSpin("sDrill", 0.1, 10, 1);
  b.label("mm");
  b.stretchRow();

  b.title("Nulový bod komponentu:");
  b.label("X:");
  // The zero point is limited to 0 to 150 mm on each axis, half the largest board size.
  sOffsetX = b.floatSpin("sOffsetX", 0, 150, 0);
  b.label("Y:");
  sOffsetY = b.floatSpin("sOffsetY", 0, 150, 0);
  b.label("mm");
  b.row();
  btnOffsetMouse = b.button("btnOffsetMouse", "Nastav bod myšou");
  b.stretchRow();

  b.title("Mriežka a posuv kurzora:");
  // Grid step and cursor step sit in one row with one unit label. Both run from 0.01 to 10 mm in
  // steps of 0.01, with defaults 1 and 0.5.
  sGridStep = b.floatSpin("sGridStep", 0.01, 10, 1, 0.01);
  sCursorStep = b.floatSpin("sCursorStep", 0.01, 10, 0.5, 0.01);
  b.label("mm");
  b.row();
  // Two preset buttons beside the steps, 1 mm and the 2.54 mm pitch.
  btn1mm = b.button("btn1mm", "1mm");
  Btn254 = b.button("Btn254", "2.54mm");
  b.stretchRow();

  b.space();
  b.row();
  // Has no caption, only the style's standard save icon. Its caption is the label placed beside
  // it.
  sbSaveAll = b.button("sbSaveAll", QString());
  sbSaveAll->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  b.label("Uložiť všetko");
  b.stretchRow();
  b.row();
  // By default only the G-code and the marker picture are checked, so "save all" writes those two.
  chSaveGCode = b.check("chSaveGCode", "Uložiť gCode", true);
  b.row();
  chSaveGCode_Bk = b.check("chSaveGCode_Bk", "Uložiť gCode - druhú stranu", false);
  b.row();
  chSaveImage = b.check("chSaveImage", "Uložiť farebný obrázok", false);
  b.row();
  chSaveMarkerImage = b.check("chSaveMarkerImage", "Uložiť obárzok popisu", true);
  b.row();
  chSaveCopperImage = b.check("chSaveCopperImage", "Uložiť obrázok cestičiek", false);
  b.row();
  // Has the same caption as the copper picture box above it. Only the "- druhá strana" label
  // beside it tells the other side apart.
  chSaveBackCpImage = b.check("chSaveBackCpImage", "Uložiť obrázok cestičiek", false);
  b.label("- druhá strana");
  b.stretchRow();

  b.title("Názov komponentu");
  tCompName = b.edit("tCompName", QString());
  b.row();
  // Built by hand because it is a TComboBoxEx. Its inner box() gets one item per category, with
  // the number as item data, and index 0 ("Rezistor") is selected at start.
  cComponentType = new TComboBoxEx(b.host());
  for (const CategoryItem &c : ComponentCategories)
    cComponentType->box()->addItem(QString::fromUtf8(c.caption), c.category);
  cComponentType->box()->setCurrentIndex(0);
  b.place(cComponentType, "cComponentType", 1);
  b.row();
  sbSaveComponent = b.button("sbSaveComponent", "Uložiť komponent");
  b.stretchRow();
  b.finish();
}
