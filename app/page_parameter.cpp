// Page 1 "Parameter": the layer and kind buttons of the editor, the sizes,
// text and coordinates of the current layer's parameter set, and the
// full-board contour.
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "app/formbuild.h"
#include "app/mineform.h"

namespace {

// Wraps b.speed with no caption, only the hint and a shape-and-colour icon, and fixes every button
// at 30 by 28 pixels. Unlike the tool bar's helper it starts no new row, so the caller groups five
// buttons to a row.
QToolButton *PageTool(FormBuilder &b, const char *name, const QString &hint, const QString &shape,
                      unsigned color) {
  QToolButton *t = b.speed(name, QString(), hint, ToolIcon(shape, color));
  t->setFixedSize(30, 28);
  return t;
}

} // namespace

void TForm1::BuildPageParameter(FormBuilder &b) {
  b.row();
  // Made directly rather than through b.label so its font can be set bold before b.place puts it
  // on the page under its object name.
  LCut_LayerLabel = new QLabel("Layer", b.host());
  QFont bold = LCut_LayerLabel->font();
  bold.setBold(true);
  LCut_LayerLabel->setFont(bold);
  b.place(LCut_LayerLabel, "LCut_LayerLabel");
  b.row();
  // These layer buttons use the hints and icon shapes of the tool bar's layer buttons, but their
  // colours are literal numbers here, not the Color_ constants.
  bCut_Cooper = PageTool(b, "bCut_Cooper", "Meď\nz spodnej strany", "layer", 0x008000);
  bCut_BackCp = PageTool(b, "bCut_BackCp", "Meď\nzo vrchnej strany", "layer", 0x000080);
  bCut_Cut = PageTool(b, "bCut_Cut", "Rez", "cut", 0x800080);
  bCut_Contour = PageTool(b, "bCut_Contour", "Kontúra", "contour", 0x800080);
  bCut_Label = PageTool(b, "bCut_Label", "Popis", "label", 0x808080);
  b.stretchRow();
  b.row();
  bCut_Hole = PageTool(b, "bCut_Hole", "Diera", "hole", 0x404040);
  bCut_Circle = PageTool(b, "bCut_Circle", "Kruh", "circle", 0x404040);
  bCut_Rectangle = PageTool(b, "bCut_Rectangle", "Zaoblený štvorec", "rect", 0x404040);
  bCut_Way = PageTool(b, "bCut_Way", "Cesta", "way", 0x404040);
  bCut_Text = PageTool(b, "bCut_Text", "Text", "text", 0x404040);
  b.stretchRow();

  b.space();
  b.row();
  b.label("Diera");
  b.label("Ø");
  // The fourth argument is the starting value: 1 mm hole, 3 mm circle and 5 mm rounded square. The
  // square passes no fifth argument, so its step is whatever the builder uses by default.
  sCut_Hole = b.floatSpin("sCut_Hole", 0.1, 300, 1, 0.1);
  b.label("mm");
  b.row();
  b.label("Kruh");
  b.label("Ø");
  sCut_Circle = b.floatSpin("sCut_Circle", 0.1, 300, 3, 0.5);
  b.label("mm");
  b.row();
  b.label("Zaoblený štvorec");
  b.label("Ø");
  sCut_Square = b.floatSpin("sCut_Square", 0.1, 300, 5);
  b.label("mm");

  // Start and end point share the 0 to 300 limits of the board size. Each ends with a button whose
  // hint says what it does: move the cursor there, or put a component there.
  b.title("Začiatočná súradnica:");
  b.label("X:");
  sCut_FromX = b.floatSpin("sCut_FromX", 0, 300, 0);
  b.label("Y:");
  sCut_FromY = b.floatSpin("sCut_FromY", 0, 300, 0);
  b.label("mm");
  bCut_GoTo = b.speed("bCut_GoTo", QString(), "Posuň kurzor na pozíciu..", ToolIcon("arrowright", 0x0000FF));
  b.title("Koncová súradnica:");
  b.label("X:");
  sCut_ToX = b.floatSpin("sCut_ToX", 0, 300, 0);
  b.label("Y:");
  sCut_ToY = b.floatSpin("sCut_ToY", 0, 300, 0);
  b.label("mm");
  bCut_PutTo = b.speed("bCut_PutTo", QString(), "Vlož komponent na pozíciu..", ToolIcon("start", 0x008000));

  b.space();
  b.row();
  b.label("Text");
  ECut_Text = b.edit("ECut_Text", QString());
  b.row();
  // Starts unchecked, so the layers keep separate parameter values until the user ties them
  // together.
  chCut_LayerParameter = b.check("chCut_LayerParameter", "Zjednotiť parametre vrstiev", false);

  b.space();
  b.row();
  // Three contour actions follow, each button on its own row. The "with holes" box between them is
  // unchecked at first.
  bCut_FullRect = b.button("bCut_FullRect", "Kontúra na celú plochu");
  b.stretchRow();
  b.row();
  chCut_RectAndHole = b.check("chCut_RectAndHole", "Kontúra s dierami", false);
  b.row();
  bCut_BackSide = b.button("bCut_BackSide", "Kontúra hornej vrstvy");
  b.stretchRow();
  b.row();
  bHole_Mirror = b.button("bHole_Mirror", "Diery na uchytenie");
  b.stretchRow();
  b.finish();
}
