// The board editor's current tool and layer: the per-layer parameter sets
// behind the "Parameter" page, the layer, kind and preset buttons with their
// pushed look, the layer visibility boxes, page changes into and out of the
// machine view and the pick of a component's reference point.
#include "app/editor_tools.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

#include "app/busy.h"
#include "app/mineform.h"
#include "machine/qserial.h"
#include "model/zk3atom.h"
#include "render/zk3graphics.h"

// Indexed through GetParameterIndex, which only ever returns 0 to 4.
TParameterList MyParameter[11];

namespace {

constexpr int PageParameter = 1;
constexpr int PageComponent = 2;
constexpr int PageList = 3;
constexpr int PageMachine = 7;

// A preset: the tool and layer it sets, the visibility box it checks and the
// page it shows.
struct Preset {
  // Member pointers into TForm1, resolved with this->* once a window exists, so the tables can be
  // static.
  QToolButton *TForm1::*button;
  uint8_t typ, layer;
  QCheckBox *TForm1::*box;
  int page;
};

// In speedSetTool, a sender matching no entry leaves tool and layer as they were.
const Preset Presets[] = {
    {&TForm1::sbMyHole, tHole, tCut, nullptr, PageParameter},
    {&TForm1::sbMyConture, tRectangle, tContour, nullptr, PageParameter},
    {&TForm1::sbComponent, tComponent, tMarker, nullptr, PageComponent},
    {&TForm1::sbUpWay, tWay, tCopper, &TForm1::leCopper, PageParameter},
    {&TForm1::sbUpCircle, tCircle, tCopper, &TForm1::leCopper, PageParameter},
    {&TForm1::sbDwWay, tWay, tBackCp, &TForm1::leBackCp, PageParameter},
    {&TForm1::sbDwCircle, tCircle, tBackCp, &TForm1::leBackCp, PageParameter},
    {&TForm1::sbLWay, tWay, tMarker, &TForm1::leMarker, PageParameter},
    {&TForm1::sbLCircle, tCircle, tMarker, &TForm1::leMarker, PageParameter},
    {&TForm1::sbMyLabel, tText, tMarker, &TForm1::leMarker, PageParameter},
};

// The layer buttons (tool bar, page) and the kind buttons.
struct ToolButtons {
  QToolButton *TForm1::*bar;
  QToolButton *TForm1::*page;
  uint8_t code;
};

// Each layer and kind has a tool bar button and a page button; both select the same code and show
// pushed together.
const ToolButtons LayerButtons[] = {
    {&TForm1::sbCupper, &TForm1::bCut_Cooper, tCopper}, {&TForm1::sbBackCp, &TForm1::bCut_BackCp, tBackCp},
    {&TForm1::sbCut, &TForm1::bCut_Cut, tCut},          {&TForm1::sbContour, &TForm1::bCut_Contour, tContour},
    {&TForm1::sbLabel, &TForm1::bCut_Label, tMarker},
};

const ToolButtons KindButtons[] = {
    {&TForm1::sbHole, &TForm1::bCut_Hole, tHole},       {&TForm1::sbCircle, &TForm1::bCut_Circle, tCircle},
    {&TForm1::sbRectangle, &TForm1::bCut_Rectangle, tRectangle}, {&TForm1::sbWay, &TForm1::bCut_Way, tWay},
    {&TForm1::sbText, &TForm1::bCut_Text, tText},
};

// Layers without a caption return null, and ToolsChange then keeps the label's old text.
const char *LayerCaption(uint8_t Layer) {
  switch (Layer) {
  case tCopper: return "Vrstva: MEĎ (spodok)";
  case tBackCp: return "Vrstva: MEĎ (vrch)";
  case tCut: return "REZ";
  case tMarker: return "Vrstva: POPIS";
  case tContour: return "KONTÚRA (rez s úchytom)";
  default: return nullptr;
  }
}

void ShowPushed(QToolButton *b, bool pushed) {
  b->setCheckable(true);
  b->setChecked(pushed);
}

} // namespace

uint8_t GetParameterIndex(uint8_t Layer) {
  // While the shared box is ticked, every layer draws with set 0; a null Form1 skips the box and
  // gives the per-layer set.
  if (Form1 && Form1->chCut_LayerParameter->isChecked())
    return 0;
  switch (Layer) {
  case tCopper: return 1;
  case tBackCp: return 2;
  case tCut: return 3;
  case tContour: return 4;
  default: return 0;
  }
}

TParameterList &CurrentParameter() { return MyParameter[GetParameterIndex(MyLayer)]; }

void TForm1::ParameterToEdit(uint8_t Layer) {
  const TParameterList &p = MyParameter[GetParameterIndex(Layer)];
  // Sets store hundredths: a Hole of 125 shows as 1.25.
  sCut_Hole->setValue(p.Hole * 0.01);
  sCut_Circle->setValue(p.Circle * 0.01);
  sCut_Square->setValue(p.Rectangle * 0.01);
  ECut_Text->setText(QString::fromStdString(p.Text));
  sCut_FromX->setValue(p.X * 0.01);
  sCut_FromY->setValue(p.Y * 0.01);
  sCut_ToX->setValue(p.ToX * 0.01);
  sCut_ToY->setValue(p.ToY * 0.01);
}

void TForm1::EditToParameter(uint8_t Layer) {
  TParameterList &p = MyParameter[GetParameterIndex(Layer)];
  p.Hole = SpinToiNum(sCut_Hole->value());
  p.Circle = SpinToiNum(sCut_Circle->value());
  p.Rectangle = SpinToiNum(sCut_Square->value());
  p.Text = ECut_Text->text().toStdString();
  p.X = SpinToiNum(sCut_FromX->value());
  p.Y = SpinToiNum(sCut_FromY->value());
  p.ToX = SpinToiNum(sCut_ToX->value());
  p.ToY = SpinToiNum(sCut_ToY->value());
}

void TForm1::ParameterObjChange() {
  // Updatting is raised while ToolsChange loads a new layer's values into the fields. Each
  // setValue fires this handler, and without the guard the half-loaded fields would be written
  // into the new layer's set before its remaining values arrive.
  if (!Updatting)
    EditToParameter(MyLayer);
}

void TForm1::ToolsChange(QObject *Sender) {
  if (cncView || RefuseWhileBusy())
    return;
  FromX = FromY = -1;
  Updatting = true;
  uint8_t L = MyLayer, T = MyTyp;
  // The sender may be the tool bar or the page copy of a button; a sender in neither table keeps
  // the current layer or kind.
  for (const ToolButtons &b : LayerButtons)
    if (Sender && (Sender == this->*b.bar || Sender == this->*b.page))
      L = b.code;
  for (const ToolButtons &b : KindButtons)
    if (Sender && (Sender == this->*b.bar || Sender == this->*b.page))
      T = b.code;
  if (L != MyLayer) {
    // The old layer's fields are saved into its set before MyLayer changes; then the new layer's
    // set is shown.
    EditToParameter(MyLayer);
    MyLayer = L;
    ParameterToEdit(L);
  }
  // Text exists only on the marker layer: choosing copper while the text tool is active switches
  // the tool to hole.
  if (T == tText && L != tMarker)
    T = tHole;

  for (const ToolButtons &b : LayerButtons) {
    ShowPushed(this->*b.bar, L == b.code);
    ShowPushed(this->*b.page, L == b.code);
  }
  for (const ToolButtons &b : KindButtons) {
    ShowPushed(this->*b.bar, T == b.code);
    ShowPushed(this->*b.page, T == b.code);
  }
  ShowPushed(sbEdit, T == tBegin);
  // A preset shows pushed when both its kind and its layer match; the component preset needs only
  // its kind.
  for (const Preset &p : Presets)
    ShowPushed(this->*p.button, p.typ == T && (p.layer == L || p.button == &TForm1::sbComponent));

  const bool marker = L == tMarker;
  sbText->setEnabled(marker);
  bCut_Text->setEnabled(marker);
  ECut_Text->setEnabled(marker);
  MyLayer = L;
  MyTyp = T;
  if (const char *caption = LayerCaption(L))
    LCut_LayerLabel->setText(QString::fromUtf8(caption));
  // Every tool change clears the hole mirror; bHole_MirrorClick ticks it again afterwards.
  mHole_Mirror->setChecked(false);
  Updatting = false;
  DispLayer();
  FromX = FromY = -1;
  aSelectAllAtom(false);
  gReconstruct();
  // A chosen tool works on the board: the keys typed next go to the board,
  // also when a field had the focus or the page change moved it into one.
  GiveBoardTheKeys();
}

// A preset shows its page first: leaving the machine page resets the tool,
// so the preset's tool and layer are set after it.
void TForm1::speedSetTool(QObject *Sender) {
  if (RefuseWhileBusy())
    return;
  uint8_t T = MyTyp, L = MyLayer;
  QCheckBox *box = nullptr;
  int page = -1;
  if (Sender == sbEdit) {
    // The edit button toggles between the mouse tool and select, with no layer, and shows the list
    // page.
    T = MyTyp == tBegin ? tSelect : tBegin;
    L = tNone;
    page = PageList;
  }
  for (const Preset &p : Presets)
    if (Sender == this->*p.button) {
      T = p.typ;
      L = p.layer;
      box = p.box ? this->*p.box : nullptr;
      page = p.page;
    }
  // Changing the page runs PageControlChange at once, which can set MyTyp and MyLayer for the
  // machine view, so the values chosen here are written after it.
  if (page >= 0)
    PageControl->setCurrentIndex(page);
  if (cncView)
    return; // a running job keeps the machine page
  MyTyp = T;
  MyLayer = L;
  if (box)
    box->setChecked(true);
  // MyLayer is already the marker layer here, so the page's fields are copied into the marker's
  // set.
  if (Sender == sbMyLabel)
    ParameterObjChange();
  // MyLayer already holds the preset's layer, so ToolsChange sees no layer change and neither
  // saves nor loads a parameter set.
  ToolsChange(Sender);
  gMouseMove();
}

void TForm1::leMarkerChange() {
  // The layer being drawn on stays visible: its box is ticked again before the visibility is
  // passed on.
  if (MyLayer == tCopper)
    leCopper->setChecked(true);
  else if (MyLayer == tBackCp)
    leBackCp->setChecked(true);
  else if (MyLayer == tMarker)
    leMarker->setChecked(true);
  LoadLayerEnable(leCopper->isChecked(), leBackCp->isChecked(), leMarker->isChecked());
  gRebuild();
}

void TForm1::PageControlChange() {
  // A running job pins the machine page: leaving it switches straight back, and that nested call
  // does the rest.
  if (sRunning && PageControl->currentIndex() != PageMachine) {
    PageControl->setCurrentIndex(PageMachine); // runs this handler again
    return;
  }
  // When cncSetView reports true, the editor drops its tool and layer for the machine view.
  if (cncSetView(PageControl->currentIndex() == PageMachine)) {
    MyTyp = tCncView;
    MyLayer = tNone;
    // The job list follows the board whenever the machine page is entered
    // without a connection.
    if (PageControl->currentIndex() == PageMachine && !sIsConnected())
      comCreateList();
  }
  gRebuild();
}

void TForm1::mFrezaClick() {
  // Setting the page already shown emits no currentChanged, so the handler is called directly to
  // refresh the view.
  if (PageControl->currentIndex() == PageMachine)
    PageControlChange();
  else
    PageControl->setCurrentIndex(PageMachine);
}

void TForm1::msbEditClick() { speedSetTool(sbEdit); }

void TForm1::mSetTo254Click() {
  MyTyp = tSelect;
  GiveBoardTheKeys(); // as after ToolsChange
  DispTips("Meranie");
}

void TForm1::bCut_BackSideClick() {
  if (RefuseWhileBusy())
    return;
  // bCut_Contour is a layer button, so ToolsChange keeps MyTyp as the kind and sets the way tool
  // on the contour layer. The back contour layer is put in afterwards, which leaves the contour
  // buttons pushed. In the machine view ToolsChange does nothing and the layer is left alone.
  MyTyp = tWay;
  ToolsChange(bCut_Contour);
  if (!cncView)
    MyLayer = tBContour;
}

void TForm1::bHole_MirrorClick() {
  speedSetTool(sbMyHole);
  // speedSetTool cleared the mirror through ToolsChange, so it is ticked afterwards, and only when
  // the hole tool was actually taken.
  if (MyTyp == tHole)
    mHole_Mirror->setChecked(true);
}

// A second click while the pick is on keeps the layer saved by the first, so
// the pick can always be left to a real layer.
void TForm1::btnOffsetMouseClick() {
  btnOffsetMouse->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  if (MyLayer != tOffset)
    BkLayer = MyLayer;
  MyLayer = tOffset;
  Disp("Označenie referenčného bodu pre komponent ..");
}

void TForm1::btnOffsetExit() {
  Disp("Súradnice uložené");
  btnOffsetMouse->setIcon(QIcon());
  // Restores the layer saved by the first click of the pick.
  MyLayer = BkLayer;
}

void TForm1::WireEditorTools() {
  for (const ToolButtons &b : LayerButtons) {
    QToolButton *bar = this->*b.bar, *page = this->*b.page;
    connect(bar, &QToolButton::clicked, this, [this, bar] { ToolsChange(bar); });
    connect(page, &QToolButton::clicked, this, [this, page] { ToolsChange(page); });
  }
  for (const ToolButtons &b : KindButtons) {
    QToolButton *bar = this->*b.bar, *page = this->*b.page;
    connect(bar, &QToolButton::clicked, this, [this, bar] { ToolsChange(bar); });
    connect(page, &QToolButton::clicked, this, [this, page] { ToolsChange(page); });
  }
  connect(sbEdit, &QToolButton::clicked, this, [this] { speedSetTool(sbEdit); });
  for (const Preset &p : Presets) {
    QToolButton *b = this->*p.button;
    connect(b, &QToolButton::clicked, this, [this, b] { speedSetTool(b); });
  }
  for (QCheckBox *box : {leCopper, leBackCp, leMarker})
    connect(box, &QCheckBox::toggled, this, [this] { leMarkerChange(); });

  auto spin = qOverload<double>(&QDoubleSpinBox::valueChanged);
  for (QDoubleSpinBox *s : {sCut_Hole, sCut_Circle, sCut_Square, sCut_FromX, sCut_FromY, sCut_ToX, sCut_ToY})
    connect(s, spin, this, [this] { ParameterObjChange(); });
  connect(ECut_Text, &QLineEdit::textChanged, this, [this] { ParameterObjChange(); });

  connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
  connect(mFreza, &QAction::triggered, this, [this] { mFrezaClick(); });
  connect(msbEdit, &QAction::triggered, this, [this] { msbEditClick(); });
  connect(mSetTo254, &QAction::triggered, this, [this] { mSetTo254Click(); });
  connect(bCut_BackSide, &QPushButton::clicked, this, [this] { bCut_BackSideClick(); });
  connect(bHole_Mirror, &QPushButton::clicked, this, [this] { bHole_MirrorClick(); });
  connect(btnOffsetMouse, &QPushButton::clicked, this, [this] { btnOffsetMouseClick(); });
}
