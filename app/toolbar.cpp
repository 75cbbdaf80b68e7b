// The vertical tool bar on the left: the presets, the three layer
// visibility boxes beside the presets of their layers, then the layer and
// kind buttons.
#include <QCheckBox>
#include <QToolButton>

#include "app/formbuild.h"
#include "app/mineform.h"

namespace {

constexpr unsigned ColorCopper = 0x008000;
constexpr unsigned ColorBackCp = 0x000080;
constexpr unsigned ColorCut = 0x800080;
constexpr unsigned ColorLabel = 0x808080;
constexpr unsigned ColorTool = 0x404040;

QToolButton *Tool(FormBuilder &b, const char *name, const QString &hint, const QString &shape,
                  unsigned color) {
  b.row();
  QToolButton *t = b.speed(name, QString(), hint, ToolIcon(shape, color));
  t->setFixedSize(28, 26);
  return t;
}

QCheckBox *LayerBox(FormBuilder &b, const char *name) {
  b.row();
  QCheckBox *c = b.check(name, QString(), true);
  c->setFixedWidth(28);
  return c;
}

} // namespace

void TForm1::BuildToolBar(QWidget *bar) {
  FormBuilder b(*this, bar);
  sbEdit = Tool(b, "sbEdit", "Editovať komponenty", "edit", ColorTool);
  sbMyHole = Tool(b, "sbMyHole", "Diera", "hole", ColorCut);
  sbMyConture = Tool(b, "sbMyConture", "Kontúra", "rect", ColorCut);
  sbComponent = Tool(b, "sbComponent", "Súčiastka", "component", ColorLabel);
  b.space(4);
  sbUpWay = Tool(b, "sbUpWay", "Dolná cesta", "way", ColorCopper);
  sbUpCircle = Tool(b, "sbUpCircle", "Dolný kruh", "circle", ColorCopper);
  leCopper = LayerBox(b, "leCopper");
  sbDwWay = Tool(b, "sbDwWay", "Horná cesta", "way", ColorBackCp);
  sbDwCircle = Tool(b, "sbDwCircle", "Horný kruh", "circle", ColorBackCp);
  leBackCp = LayerBox(b, "leBackCp");
  sbLWay = Tool(b, "sbLWay", QString(), "way", ColorLabel);
  sbLCircle = Tool(b, "sbLCircle", QString(), "circle", ColorLabel);
  sbMyLabel = Tool(b, "sbMyLabel", "Popis", "text", ColorLabel);
  leMarker = LayerBox(b, "leMarker");
  b.space(4);
  sbCupper = Tool(b, "sbCupper", "Meď\nz spodnej strany", "layer", ColorCopper);
  sbBackCp = Tool(b, "sbBackCp", "Meď\nzo vrchnej strany", "layer", ColorBackCp);
  sbCut = Tool(b, "sbCut", "Rez", "cut", ColorCut);
  sbContour = Tool(b, "sbContour", "Kontúra", "contour", ColorCut);
  sbLabel = Tool(b, "sbLabel", "Popis", "label", ColorLabel);
  b.space(4);
  sbHole = Tool(b, "sbHole", "Diera", "hole", ColorTool);
  sbCircle = Tool(b, "sbCircle", "Kruh", "circle", ColorTool);
  sbRectangle = Tool(b, "sbRectangle", "Zaoblený štvorec", "rect", ColorTool);
  sbWay = Tool(b, "sbWay", "Cesta", "way", ColorTool);
  sbText = Tool(b, "sbText", "Text", "text", ColorTool);
  b.finish();
}
