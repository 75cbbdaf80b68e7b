// The main window: its frame, start-up (FormCreate) and shutdown
// (FormDestroy).
#include "app/mineform.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <filesystem>

#include "app/busy.h"
#include "app/canvas.h"
#include "app/formbuild.h"
#include "app/statusbar.h"
#include "files/textfile.h"
#include "files/zk3loadsave.h"
#include "files/zk3loadsave_settings.h"
#include "gcode/zk3gcode.h"
#include "gcode/zk3vectors.h"
#include "import/import_units.h"
#include "import/zk3dxf.h"
#include "model/zk3atom.h"
#include "render/zk3graphics.h"

TForm1 *Form1 = nullptr;

bool MousePushed = false, Updatting = false;
int32_t FromX = -1, FromY = -1;
int32_t TForm1::BeginX = 0, TForm1::BeginY = 0;
int32_t mrX = -1, mrY = -10;
bool AltPushed = false, ShiftPushed = false, CtrlPushed = false;
int32_t EditType = 0;
int32_t ShiftX = 0, ShiftY = 0;
int32_t aTxt = 0;
std::string MyName = "Projekt";
std::string MyFileName;
TAtomDatabase *adbComponent = nullptr;
std::vector<std::string> *sReadList = nullptr;
bool sStopBtn = false, sRunning = false;
bool imgStopBtn = false;
uint8_t sTimerCnt = 0;
int32_t regRow = -1;
uint8_t ProbeStep = 0;
int32_t probeX = 0, probeY = 0;
std::vector<std::string> *imDxf = nullptr, *imExc = nullptr;
uint8_t MyTyp = 0, MyLayer = 0, BkLayer = 0;

const char *const MyNameFile = "MyWork.tnf";

namespace {

// The nine pages of the main page control, in order.
struct PageDef {
  const char *name;
  const char *caption;
  bool scroll;
};
constexpr PageDef Pages[9] = {
    {"tsProject", "Projekt", true},      {"tsParameter", "Parameter", true},
    {"tsComponent", "Komponent", false}, {"tsList", "List", false},
    {"tsTranslator", "Prekladač", true}, {"tsTranslator2", "Prekladač", false},
    {"tsGCode", "gCode", false},         {"tsMachine", "Fréza", false},
    {"tsImport", "Import", false},
};

void ShowFileError(const std::string &text) {
  QMessageBox::warning(Form1, "Tarnfel2", QString::fromUtf8(text.c_str()));
}

} // namespace

TForm1::TForm1(const std::string &ProgramDir, const std::string &FirstArg, QWidget *parent)
    : QMainWindow(parent), programDir_(ProgramDir), firstArg_(FirstArg) {
  Form1 = this;
  setObjectName("Form1");
  setWindowTitle("Tarnfel2");
  BuildWindow();
  WireHandlers();
  FormCreate();
}

TForm1::~TForm1() {
  FormDestroy();
  if (Form1 == this)
    Form1 = nullptr;
}

void TForm1::addComponent(QObject *obj, const QString &name) {
  obj->setObjectName(name);
  Components.push_back(obj);
}

void TForm1::BuildWindow() {
  auto *central = new QWidget(this);
  auto *column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto *middle = new QHBoxLayout;
  middle->setContentsMargins(0, 0, 0, 0);
  middle->setSpacing(2);
  column->addLayout(middle, 1);

  ToolBar = new QWidget(central);
  addComponent(ToolBar, "ToolBar");
  ToolBar->setFixedWidth(36);
  BuildToolBar(ToolBar);
  middle->addWidget(ToolBar);

  auto *box = new QFrame(central);
  box->setFrameShape(QFrame::StyledPanel);
  box->setStyleSheet("QFrame#ScrollBox { background: #505050; }");
  ScrollBox = box;
  ScrollBox->installEventFilter(this);
  addComponent(ScrollBox, "ScrollBox");
  PaintBox = new TPaintBox(ScrollBox);
  addComponent(PaintBox, "PaintBox");
  middle->addWidget(ScrollBox, 1);

  PageControl = new QTabWidget(central);
  addComponent(PageControl, "PageControl");
  PageControl->setTabPosition(QTabWidget::East);
  PageControl->setUsesScrollButtons(false);
  PageControl->setFixedWidth(330);
  middle->addWidget(PageControl);
  void (TForm1::*builders[9])(FormBuilder &) = {
      &TForm1::BuildPageProject,     &TForm1::BuildPageParameter, &TForm1::BuildPageComponent,
      &TForm1::BuildPageList,        &TForm1::BuildPageTranslator, &TForm1::BuildPageTranslator2,
      &TForm1::BuildPageGCode,       &TForm1::BuildPageMachine,   &TForm1::BuildPageImport,
  };
  for (int i = 0; i < 9; i++) {
    QWidget *host = FormBuilder::makeSheet(*this, PageControl, Pages[i].name,
                                           QString::fromUtf8(Pages[i].caption), Pages[i].scroll);
    FormBuilder b(*this, host);
    (this->*builders[i])(b);
  }

  BuildMainMenu();
  BuildStatusBar();
  column->addWidget(StatusBar);
  setCentralWidget(central);
}

// The change handlers this window owns so far.
void TForm1::WireHandlers() {
  auto spin = qOverload<double>(&QDoubleSpinBox::valueChanged);
  connect(sWidth, spin, this, [this] { sWidthChange(); });
  connect(sHeight, spin, this, [this] { sWidthChange(); });
  connect(sOffsetX, spin, this, [this] { sOffsetXChange(); });
  connect(sOffsetY, spin, this, [this] { sOffsetXChange(); });
  connect(mCreateLNG, &QAction::triggered, this, [this] { mCreateLNGClick(); });

  // Each subsystem wires its own controls (its WireXxx routine lives in its
  // own file).
  // -- editor tools, canvas, board commands, operation list
  WireEditorTools();
  WireCanvasEdit();
  WireBoardCommands();
  WireOperationList();

  // -- component library, G-code settings, file commands, parameter dialog
  WireComponentLibrary();
  WireGCodeSettings();
  WireFileCommands();

  // -- machine link: console, pump
  WireMachineLink();

  // -- machine link: job, face milling, settings, manual control, probing
  WireMachineJob();

  // -- import: numbers, mirrors, Gerber page
  WireImportUnitsMirrorsGerber();

  // -- import: Excellon, layer set, DXF
  WireImportSheets();

  // -- import: picture page
  WireImgPage();

  // Last: these run after the handlers of the buttons they watch.
  WireBoardButtonKeys();
}

// Start-up of the window. Subsystems that are not part of the program yet
// (Gerber reader, serial port, component library, parameter sets, G-code
// presets) join here in their place of the order.
void TForm1::FormCreate() {
  // 1-7: editor state and the objects that live for the whole run.
  MousePushed = Updatting = false;
  FromX = FromY = -1;
  MyName = "Projekt";
  mrX = -1;
  mrY = -10;
  BeginX = BeginY = 0;
  MyFileName.clear();
  CtrlPushed = AltPushed = ShiftPushed = false;
  EditType = 0;
  ShiftX = ShiftY = 0;
  adbComponent = new TAtomDatabase;
  sReadList = new std::vector<std::string>;
  sStopBtn = sRunning = WindowClosing = imgStopBtn = false;
  sTimerCnt = 0;
  regRow = -1;
  aTxt = 0;
  ProbeStep = 0;
  probeX = probeY = 0;
  sWidth->setMaximum(iNumToSpin(MaximumX));
  sHeight->setMaximum(iNumToSpin(MaximumY));
  sComponentType = 0;
  sComponentParam = 0;
  QLocale::setDefault(QLocale::c());
  imDxf = new std::vector<std::string>;
  imExc = new std::vector<std::string>;

  // 8: per-layer parameter sets from the Parameter page.
  for (uint8_t layer : {tMarker, tCopper, tBackCp, tCut, tContour})
    EditToParameter(layer);

  // 9-14: first page in front; height map, Gerber reader, serial port, board
  // model and view state.
  PageControl->setCurrentIndex(0);
  qvReset();
  // 11: Gerber and DXF reader state.
  dxfInit();

  // 12: serial port state.
  MachineLinkStart();

  AtomSystemInit();
  MyGraphicsInitialize();

  // 15-16: G-code generator, with the window's options as they stand now;
  // values restored later reach it through the controls' change handlers.
  MyGCodeInicialize();
  SetgCodeFlopXY(chFlopX->isChecked(), chFlopY->isChecked());
  SetgCodeBackSideFlopXY(chBFlopX->isChecked(), chBFlopY->isChecked());
  SetgCodeBackSideLayer(chTopEnDrill->isChecked(), chTopEnCut->isChecked(), chTopEnContour->isChecked());
  SetgCodeFinish(sEndX->value(), sEndY->value(), sEndZ->value());
  SetgCodeZParameter(sZeroZ->value(), sCutZ->value(), sCopperZ->value(), sMoveZ->value());

  // The project reader shows a loaded size and zero point in the fields.
  ::setWidthChange = [this](int32_t w, int32_t h) { setWidthChange(w, h); };
  ::setOffsetChange = [this](int32_t x, int32_t y) { setOffsetChange(x, y); };

  // 17-18: board picture; the program's folder becomes the current folder.
  RebuildPaintBox();
  std::error_code ec;
  if (!programDir_.empty() && std::filesystem::is_directory(programDir_, ec))
    std::filesystem::current_path(programDir_, ec);

  // 19: component library.
  cCreateList();

  // 20: GRBL preset when the header is empty.
  if (mPrecode->toPlainText().isEmpty())
    bGRBLClick();

  // 21-22: language file, then settings file.
  LoadSettingsFiles();
  // The view takes the board size of the size fields, so that the two agree
  // from the start (the view's own start size differs from the fields').
  LoadSizeFromSpinEdit(sWidth->value(), sHeight->value());

  // 23: the console starts empty.
  comStatus->clear();

  // 24: port search when the option is on.
  if (mgsLesonPort->isChecked())
    comRefreshClick(nullptr);

  // 25-26: the project named on the command line, else the autosaved board.
  if (!LoadStartProject() && std::filesystem::exists(MyNameFile, ec)) {
    std::string error;
    if (!dbLoad(MyNameFile, &error))
      Disp(error);
  }

  // 27-30: no height correction at start; full refresh; mouse tool.
  spOffsetZEnable->setChecked(false);
  gReconstruct();
  MyTyp = 0;
  MyLayer = 0;
  BkLayer = 0;
  // 30: apply the tool.
  ToolsChange(nullptr);
  created_ = true;
}

// The project named on the command line becomes the board and the open
// file; false when there is none. A file that cannot be read, or has not a
// single valid row (a G-code program, say), is not taken: adopting its name
// would let the next save overwrite it.
bool TForm1::LoadStartProject() {
  std::error_code ec;
  if (firstArg_.empty() || !std::filesystem::is_regular_file(firstArg_, ec))
    return false;
  std::vector<std::string> lines;
  std::string error;
  if (!ReadTextLines(firstArg_, lines, &error)) {
    Disp(error);
    return false;
  }
  if (!dbHasValidRow(lines)) {
    Disp("Súbor nie je projekt: " + firstArg_);
    return false;
  }
  MyFileName = firstArg_;
  dbLoadProjectLines(lines);
  return true;
}

// The one place where the language and settings files are applied at
// start-up (language first, so that the settings win).
void TForm1::LoadSettingsFiles() {
  std::string error;
  if (!LoadLNG(Components, LngFile, &error))
    Disp(error);
  if (!LoadSettings(Components, CfgFile, &error))
    Disp(error);
}

// The one place where the settings file is written at shutdown.
void TForm1::SaveSettingsFile() {
  std::string error;
  if (!SaveSettings(Components, CfgFile, &error))
    ShowFileError(error);
}

// "Vytvor súbor LNG": the captions of the window go to the language file.
void TForm1::mCreateLNGClick() {
  std::string error;
  if (!SaveLNG(Components, LngFile, &error))
    ShowFileError(error);
}

void TForm1::FormActivate() { AltPushed = ShiftPushed = CtrlPushed = false; }

void TForm1::FormResize() { gReconstruct(); }

bool TForm1::FormCloseQuery() {
  sStopBtn = true;
  imgStopBtn = true;
  WindowClosing = true;
  return true;
}

void TForm1::FormDestroy() {
  if (destroyed_)
    return;
  destroyed_ = true;
  // 1: disconnect the serial port.
  MachineLinkEnd();
  // 2: release the Gerber reader state.
  dxfFree();
  imUnitClickHook = nullptr;
  ::setWidthChange = nullptr;
  ::setOffsetChange = nullptr;
  delete imDxf;
  delete imExc;
  imDxf = imExc = nullptr;
  delete sReadList;
  sReadList = nullptr;
  std::string error;
  if (!dbSave(MyNameFile, &error))
    ShowFileError(error);
  SaveSettingsFile();
  delete adbComponent;
  adbComponent = nullptr;
  AtomFree();
  MyGCodeDestroy();
}

// The window's size reaches the canvas through the scroll box, once the
// layout has given the scroll box its new size.
bool TForm1::eventFilter(QObject *watched, QEvent *event) {
  if (watched == ScrollBox && event->type() == QEvent::Resize && created_)
    FormResize();
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent *event) {
  if (FormCloseQuery())
    event->accept();
  else
    event->ignore();
}

void TForm1::changeEvent(QEvent *event) {
  if (event->type() == QEvent::ActivationChange)
    FormActivate();
  QMainWindow::changeEvent(event);
}
