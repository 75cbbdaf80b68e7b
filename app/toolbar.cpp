// The vertical tool bar on the left: the presets, the three layer
// visibility boxes beside the presets of their layers, then the layer and
// kind buttons.
#include <QCheckBox>
#include <QToolButton>

#include "app/formbuild.h"
#include "app/mineform.h"
#include "render/zk3graphics_bitmap.h"

namespace {

// The buttons take the colours of their layers on the board; tools of no
// layer are dark grey.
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
  sbMyHole = Tool(b, "sbMyHole", "Diera", "hole", Color_Cut);
  sbMyConture = Tool(b, "sbMyConture", "Kontúra", "rect", Color_Cut);
  sbComponent = Tool(b, "sbComponent", "Súčiastka", "component", Color_Label);
  b.space(4);
  sbUpWay = Tool(b, "sbUpWay", "Dolná cesta", "way", Color_Copper);
  sbUpCircle = Tool(b, "sbUpCircle", "Dolný kruh", "circle", Color_Copper);
  leCopper = LayerBox(b, "leCopper");
  sbDwWay = Tool(b, "sbDwWay", "Horná cesta", "way", Color_BackCp);
  sbDwCircle = Tool(b, "sbDwCircle", "Horný kruh", "circle", Color_BackCp);
  leBackCp = LayerBox(b, "leBackCp");
  sbLWay = Tool(b, "sbLWay", QString(), "way", Color_Label);
  sbLCircle = Tool(b, "sbLCircle", QString(), "circle", Color_Label);
  sbMyLabel = Tool(b, "sbMyLabel", "Popis", "text", Color_Label);
  leMarker = LayerBox(b, "leMarker");
  b.space(4);
  sbCupper = Tool(b, "sbCupper", "Meď\nz spodnej strany", "layer", Color_Copper);
  sbBackCp = Tool(b, "sbBackCp", "Meď\nzo vrchnej strany", "layer", Color_BackCp);
  sbCut = Tool(b, "sbCut", "Rez", "cut", Color_Cut);
  sbContour = Tool(b, "sbContour", "Kontúra", "contour", Color_Cut);
  sbLabel = Tool(b, "sbLabel", "Popis", "label", Color_Label);
  b.space(4);
  sbHole = Tool(b, "sbHole", "Diera", "hole", ColorTool);
  sbCircle = Tool(b, "sbCircle", "Kruh", "circle", ColorTool);
  sbRectangle = Tool(b, "sbRectangle", "Zaoblený štvorec", "rect", ColorTool);
  sbWay = Tool(b, "sbWay", "Cesta", "way", ColorTool);
  sbText = Tool(b, "sbText", "Text", "text", ColorTool);
  b.finish();
}
