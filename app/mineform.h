// The main window of the program: its controls (one page of them per
// file), its life cycle, the status bar and the refresh of the board picture.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

#include "model/zk3atom_database.h"

class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QMenu;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class QWidget;
class TComboBoxEx;
class TImage;
class TOperationList;
class TJobList;
class TPaintBox;
class TStatusBar;
class FormBuilder;

// State of the main window module (one instance for the whole run).
extern bool MousePushed, Updatting;
extern int32_t FromX, FromY;
extern int32_t mrX, mrY;
extern bool AltPushed, ShiftPushed, CtrlPushed;
extern int32_t EditType;
extern int32_t ShiftX, ShiftY;
extern int32_t aTxt;
extern std::string MyName;
extern std::string MyFileName;
extern TAtomDatabase *adbComponent;
extern std::vector<std::string> *sReadList;
extern bool sStopBtn, sRunning;
// The picture trace's halt: apart from the machine's Stop (sStopBtn), so
// that neither button nor the console's keys reach the other's work.
extern bool imgStopBtn;
extern uint8_t sTimerCnt;
extern int32_t regRow;
extern uint8_t ProbeStep;
extern int32_t probeX, probeY;
extern std::vector<std::string> *imDxf, *imExc;
extern uint8_t MyTyp, MyLayer, BkLayer;

// The autosaved board and the largest board side (300 mm).
extern const char *const MyNameFile;
constexpr int32_t MaximumX = 30000;
constexpr int32_t MaximumY = 30000;

// Status bar operations (they reach the window through Form1).
void Disp(const std::string &Text);
void DispXY(const std::string &Text, int32_t X, int32_t Y);
void DispPosition(const std::string &Text, int32_t X, int32_t Y, int32_t ToX, int32_t ToY);
void DispTips(const std::string &Text);
void DispLayer();

class TForm1 : public QMainWindow {
  Q_OBJECT
public:
  // `ProgramDir` is the program's own folder (step 18 makes it the current
  // directory); `FirstArg` is the first command-line argument.
  explicit TForm1(const std::string &ProgramDir = {}, const std::string &FirstArg = {},
                  QWidget *parent = nullptr);
  ~TForm1() override;

  // Every control and menu item of the window in definition order.
  std::vector<QObject *> Components;

  // First point of the path being drawn. Kept in the class because the
  // G-code generator has a begin point of the same name: inside the
  // window's own routines the plain name means this one.
  static int32_t BeginX, BeginY;

  // Life cycle.
  void FormCreate();
  void FormActivate();
  void FormResize();
  bool FormCloseQuery();
  void FormDestroy();

  // Refresh levels and the canvas.
  void gReconstruct();
  void gRebuild();
  void gMouseMove();
  void RebuildPaintBox();
  void PaintBoxPaint(QObject *Sender);
  void RepairPosHan();
  void CreateList();
  void PaintBoxMouseMove(QObject *Sender, Qt::KeyboardModifiers Shift, int X, int Y);

  // Board size and component zero point fields.
  void sWidthChange();
  void sOffsetXChange();
  void setWidthChange(int32_t dWidth, int32_t dHeight);
  void setOffsetChange(int32_t dWidth, int32_t dHeight);

  // "Vytvor súbor LNG": writes the language file.
  void mCreateLNGClick();

  // Status bar panel text (for the status operations and tests).
  QString panelText(int index) const;
  void setPanelText(int index, const QString &text, bool repaintNow);

  // Registers a created component under its design name.
  void addComponent(QObject *obj, const QString &name);
  int nextLabelNumber() { return ++labelCount_; }

  // ==== Editor tools, layers and parameter sets (app/editor_tools.cpp) ====
  void WireEditorTools();
  void ParameterToEdit(uint8_t Layer);
  void EditToParameter(uint8_t Layer);
  void ParameterObjChange();
  void ToolsChange(QObject *Sender);
  void speedSetTool(QObject *Sender);
  void leMarkerChange();
  void PageControlChange();
  void mFrezaClick();
  void msbEditClick();
  void mSetTo254Click();
  void bCut_BackSideClick();
  void bHole_MirrorClick();
  void btnOffsetMouseClick();
  void btnOffsetExit();
  // True while the window is still being created: values restored from the
  // settings file reach the engines then without confirmation messages.
  bool Restoring() const { return !created_; }

  // ==== Canvas mouse and keyboard editing (app/canvas_edit.cpp) ====
  void WireCanvasEdit();
  void PaintBoxMouseDown(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                         int Y);
  void PaintBoxMouseUp(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                       int Y);
  void PaintBoxMouseWheelDown();
  void PaintBoxMouseWheelUp();
  void FormKeyDown(QObject *Sender, int Key, Qt::KeyboardModifiers Shift);
  void FormKeyUp(QObject *Sender, int Key, Qt::KeyboardModifiers Shift);
  void FormKeyPress(QObject *Sender, char Key);
  // The keys typed next go to the board.
  void GiveBoardTheKeys();
  // The page buttons that change the board give it the keys once they have
  // acted; wired after every other handler.
  void WireBoardButtonKeys();
  // Draws the cursor and the tool's preview over the board picture.
  void PaintBoxOverlay(QPainter &Canvas);

  // ==== Board commands (app/board_commands.cpp) ====
  void WireBoardCommands();
  void sDrillChange();
  void sGridStepChange();
  void btn1mmClick();
  void Btn254Click();
  void bCut_FullRectClick();
  void bCut_GoToClick();
  void bCut_PutToClick();
  void mAutoSizeClick();
  void mBrakeLineClick();
  void AutoSetSize();
  void BrakeLine(int32_t Length);

  // ==== Operation list (app/operation_list.cpp) ====
  void WireOperationList();
  void ReCheckList();
  void ListClick();
  void ListDblClick();
  void ListDelete();
  void ListMouseDown();
  void ListMouseMove();
  void ListMouseUp();
  void mMedziClick();
  void lSelAllClick();
  void lUnSelAllClick();
  void lGroupInClick();
  void lGroupOutClick();
  void SelectedRotate();

  // ==== Component library and preview (app/component_library.cpp) ====
  void cCreateList();
  void cCreateList_1();
  void cCreateList_2();
  void ComponentListClick(QObject *Sender);
  void ComponentTreeClick(QObject *Sender);
  void mSaveToComponentClick(QObject *Sender);
  void ComponentFlopXChange(QObject *Sender);
  void cComponentRotate();
  void WireComponentLibrary();

  // ==== G-code settings, presets and program assembly (app/gcode_settings.cpp) ====
  void sBeginXChange();
  void sEndXChange();
  void sMoveZChange();
  void chFlopXChange();
  void chTopEnDrillChange();
  void bGRBLClick();
  void bProxxonClick();
  // Assembles both programs into gCode_Up and gCode_Down (and gCodeUpLines,
  // gCodeDownLines); no dialog, no busy check: its callers check.
  void creategCode();
  void mCreateGCodeClick();
  void WireGCodeSettings();

  // ==== File commands (app/file_commands.cpp) ====
  QFileDialog *OpenFileDialog = nullptr, *SaveFileDialog = nullptr, *SaveGCodeDialog = nullptr;
  void mNewFileClick();
  void mOpenFileClick();
  // Save and save as: false when the machine works or a write failed (a
  // cancelled dialog is no failure).
  bool mSaveMyFileClick();
  bool mSaveFileClick();
  bool SaveProjectAs(const std::string &path);
  void mSaveAllClick();
  void mSaveGCodeClick();
  void mBackClick();
  void mFowardClick();
  void mOptimalizeClick();
  // Milling order of holes and paths, then a full refresh (no busy check).
  void OptimalizeOrder();
  void mOpenImageClick();
  void mHTMLclick(QObject *Sender);
  void WireFileCommands();

  // ==== Machine link: console, connection, receive pump (machine/) ====
  QTimer *StartTimer = nullptr; // the receive pump's 100 ms timer, on while connected
  void WireMachineLink();
  void MachineLinkStart();
  void MachineLinkEnd();
  // A command line to the machine with its console echo "↑ txt": a CR
  // after it, or the chosen line end. False when nothing went out.
  bool comSend(const std::string &txt);
  bool comSend(const std::string &txt, bool Send13, bool Send10);
  void sStatus();
  void comConnectClick(QObject *Sender);
  void comControlClick(QObject *Sender);
  void comOKClick(QObject *Sender);
  void comTerminalKeyPress(QObject *Sender, int Key);
  void comPupupShowClick(QObject *Sender);
  void comPupupMenuClick(QObject *Sender);
  void comRefreshClick(QObject *Sender);
  void comStatusClick(QObject *Sender);
  void JdyBaudSwitch(bool To115200);
  void StartTimerTimer(QObject *Sender);

  // ==== Machine link: job, face milling, firmware settings, manual control, probing (machine/) ====
  void WireMachineJob();
  // Job streaming (machine/jobsender.cpp). SendCodeList and gsCopyGCodeList
  // return false when the stream was stopped before its last line.
  bool SendCodeList();
  bool gsCopyGCodeList();
  void gsStartClick(QObject *Sender);
  void gsStopClick();
  void SelCncPopup(QObject *Sender);
  void comCreateList();
  void comRecheckList();
  void gsAtomListClick();
  void gsInvertBtnClick();
  // Face milling (machine/facemilling.cpp).
  void fdStartClick();
  // Firmware settings editor (machine/registers_form.cpp). Rows are the
  // grid's rows counted from the title row 0.
  void regShowClick();
  void regCloseClick();
  void regListSelection(int Row);
  void regListGetEditText(int Row);
  void regListEditingDone();
  void regSaveClick();
  void regSetDefaultClick();
  // Manual control and probing (machine/manual.cpp).
  void spControl(QObject *Sender);
  void spMotorEnableChange();
  bool spOffsetZEnableRefused();
  void spOffsetZEnableChange();
  void spOffsetZEnableClick();
  void sbProbeClick();
  void spProbeMultiClick();
  void fsProbeClick();
  // One probe report from the receive pump: Z in millimetres and the
  // report's success field.

  // ==== Import: numbers, mirrors, single Gerber file page (import/) ====
  // Connects the unit buttons, the GERBER sheet's and the Edit menu's
  // mirrors, the single Gerber file sheet and the menu's Gerber import.
  void WireImportUnitsMirrorsGerber();
  // Unit buttons imbMM, imbInch, imbMic, imbMil: set imInch and im1000.
  void imSetConvert(QObject *Sender);
  // Mirror commands; the sender decides which atoms move (all, or the
  // group of the DXF, Excellon or picture import).
  void imfOsXClick(QObject *Sender);
  void imfOsYClick(QObject *Sender);
  // Makes a sheet's two mirror buttons run the mirror commands with
  // themselves as the sender.
  void WireMirrorButtons(QAbstractButton *OsX, QAbstractButton *OsY);
  // The File menu's import commands: the Import page and the sheet in
  // front, then the sheet's open button.
  void mImportClick(QObject *Sender);
  // The single Gerber file sheet "Clipper": open a file, run the reader on
  // the chosen layer, mirror that layer's import group.
  void clpOpenClick(QObject *Sender);
  void clpRefreshClick(QObject *Sender);
  void clpOsXClick(QObject *Sender);
  void clpOsYClick(QObject *Sender);
  // File-open dialog of the sheet (shared with the Gerber layer set).
  class QFileDialog *OpenClp = nullptr;


  // ==== Import: Excellon, Gerber layer set, DXF (import/) ====
  void WireImportSheets();
  // Excellon sheet (import/excellon.cpp).
  void excOpenClick(QObject *Sender);
  void excRefreshClick(QObject *Sender);
  void excListSelectionChange(QObject *Sender);
  void excListClick(QObject *Sender);
  class QFileDialog *OpenExc = nullptr;
  // FlatCam DXF sheet (import/dxfpolyline.cpp).
  void dxfOpenClick(QObject *Sender);
  void dxfRepaint();
  void dxfRefreshClick(QObject *Sender);
  void dxfListSelectionChange(QObject *Sender);
  void dxfListClick(QObject *Sender);
  class QFileDialog *OpenDXF = nullptr;
  // Gerber layer set on the GERBER sheet (import/layerset.cpp).
  void imfOpenFileClick(QObject *Sender);
  void imfRefreshClick(QObject *Sender);

  // ==== Import: picture page (import/) ====
  void WireImgPage();
  void imgOpenClick();
  void imgHaltClick();
  void ImgMetod1Click();
  void ImgMetod2Click();
  void imgMetod3Click();

  // ---- Window frame ----
  QWidget *ToolBar = nullptr;
  QWidget *ScrollBox = nullptr;
  TPaintBox *PaintBox = nullptr;
  QTabWidget *PageControl = nullptr;
  TStatusBar *StatusBar = nullptr;

  // ---- Tool bar ----
  QToolButton *sbEdit, *sbMyHole, *sbMyConture, *sbComponent;
  QToolButton *sbUpWay, *sbUpCircle, *sbDwWay, *sbDwCircle, *sbLWay, *sbLCircle, *sbMyLabel;
  QToolButton *sbCupper, *sbBackCp, *sbCut, *sbContour, *sbLabel;
  QToolButton *sbHole, *sbCircle, *sbRectangle, *sbWay, *sbText;
  QCheckBox *leCopper, *leBackCp, *leMarker;

  // ---- Page 0 "Projekt" ----
  QDoubleSpinBox *sWidth, *sHeight, *sDrill, *sOffsetX, *sOffsetY, *sGridStep, *sCursorStep;
  QPushButton *btn1mm, *Btn254, *btnOffsetMouse, *sbSaveAll, *sbSaveComponent;
  QCheckBox *chSaveGCode, *chSaveGCode_Bk, *chSaveImage, *chSaveMarkerImage, *chSaveCopperImage,
      *chSaveBackCpImage;
  QLineEdit *tCompName;
  TComboBoxEx *cComponentType;

  // ---- Page 1 "Parameter" ----
  QLabel *LCut_LayerLabel;
  QToolButton *bCut_Cooper, *bCut_BackCp, *bCut_Cut, *bCut_Contour, *bCut_Label;
  QToolButton *bCut_Hole, *bCut_Circle, *bCut_Rectangle, *bCut_Way, *bCut_Text;
  QDoubleSpinBox *sCut_Hole, *sCut_Circle, *sCut_Square, *sCut_FromX, *sCut_FromY, *sCut_ToX,
      *sCut_ToY;
  QLineEdit *ECut_Text;
  QCheckBox *chCut_LayerParameter, *chCut_RectAndHole;
  QPushButton *bCut_FullRect, *bCut_BackSide, *bHole_Mirror;
  QToolButton *bCut_GoTo, *bCut_PutTo;

  // ---- Page 2 "Komponent" ----
  QTabWidget *PageControlComponent;
  QListWidget *ComponentList;
  QTreeWidget *ComponentTree;
  QCheckBox *ComponentFlopY, *ComponentRotate, *ComponentFlopX;

  // ---- Page 3 "List" ----
  TOperationList *List;
  QCheckBox *ChNotGroup, *chOnlyPosHandler;
  QPushButton *lGroupIn, *lGroupOut;
  QToolButton *lSelAll, *lUnSelAll;
  QComboBox *lSelector;
  QMenu *PopupList;
  QAction *mDel, *mMedzi;

  // ---- Page 4 "Prekladač" (points, Z levels, mirroring) ----
  QDoubleSpinBox *sBeginX, *sBeginY, *sBeginZ, *sEndX, *sEndY, *sEndZ;
  QDoubleSpinBox *sMoveZ, *sZeroZ, *sCopperZ, *sCutZ;
  QCheckBox *chFlopX, *chFlopY, *chBFlopX, *chBFlopY;
  QCheckBox *chTopEnDrill, *chTopEnCut, *chTopEnContour, *chAddName, *chAddDate;
  QLineEdit *eProbeCmd;

  // ---- Page 5 "Prekladač" (header, trailer, presets) ----
  QPlainTextEdit *mPrecode, *mPostcode;
  QPushButton *bGRBL, *bProxxon;
  QLineEdit *egCodeExt;

  // ---- Page 6 "gCode" ----
  QTabWidget *pcGCode;
  QPlainTextEdit *gCode_Up, *gCode_Down;

  // ---- Page 7 "Fréza" ----
  QTabWidget *pcSender;
  QComboBox *comPort, *comSpeed;
  QPushButton *comConnect;
  QToolButton *comRefresh, *comControl, *comPupupShow, *comOK;
  QCheckBox *comMonitor;
  QPlainTextEdit *comStatus;
  QLineEdit *comTerminal;
  QToolButton *regShow, *fsStart, *fsStartWay, *fsStartDrill, *fsStartCut, *fsProbe;
  QMenu *ComPupup;
  TJobList *gsAtomList;
  QListWidget *gsCodeList;
  QPushButton *gsStart, *gsStartCh, *gsStop;
  QToolButton *gsInvertBtn;
  QCheckBox *comBack;
  QMenu *cncPopup;
  QTableWidget *regList;
  QPushButton *regClose, *regSave;
  QToolButton *regSetDefault;
  QComboBox *spLength, *spSpeedXY, *spSpeedZ, *spSpeedM;
  QCheckBox *spMotorEnable, *spOffsetZEnable;
  QToolButton *spBtnUp, *spBtnDown, *spBtnLeft, *spBtnRight, *spBtnZUp, *spBtnZDown;
  QPushButton *spSave, *spSaveXY, *spSaveZ, *sbProbe, *fdStart;
  QToolButton *spProbeMulti;
  QDoubleSpinBox *fdX, *fdY, *fdZ, *fdR;
  QDoubleSpinBox *spZy, *spZEnd, *spZBegin, *spZx, *spProbeHight, *spProbeStep;
  QCheckBox *fsCupperEn, *fsDrillEn, *fsCutEn;
  QDoubleSpinBox *fsCupperD, *fsCupperZ, *fsDrillD, *fsDrillZ, *fsCutD, *fsCutZ;
  QSpinBox *fsCupperS, *fsDrillS, *fsCutS;

  // ---- Page 8 "Import" ----
  QTabWidget *pcImport;
  QCheckBox *imInch, *im1000;
  QPushButton *imbMM, *imbInch, *imbMic, *imbMil, *imfOsX, *imfOsY, *imfOpenFile;
  QToolButton *imfRefresh;
  QCheckBox *imfAutosize, *imfGTL, *imfGBL, *imfGTO, *imfDRL, *infAutoFlop, *imfDRH, *imfMIL;
  QToolButton *excOpen, *excRefresh, *ExcOsX, *ExcOsY;
  QListView *excList;
  QSpinBox *excExponent;
  QCheckBox *excAppend;
  QToolButton *clpOpen, *clpRefresh, *clpOsX, *clpOsY;
  QComboBox *clpLayer;
  QDoubleSpinBox *clpDrill;
  QCheckBox *clpDrillEnable, *clpSetSize, *clpLayer_1, *clpLayer_2, *clpLayer_3, *clpLayer_4;
  QSpinBox *clpErrorComp, *clpCircleSteps;
  QToolButton *dxfOpen, *dxfRefresh, *dxfOsX, *dxfOsY;
  QListView *dxfList;
  QLineEdit *dxfLCooper, *dxfLBackCp, *dxfLCut, *dxfLContour, *dxfLMarker;
  QCheckBox *dxfSetSize, *dxfChangeWidth;
  QDoubleSpinBox *dxfSizeY, *dxfSizeX, *dxfWidth, *dxfStep;
  QToolButton *imgOpen, *imgOsX, *imgOsY, *imgHalt;
  TImage *imgPicture;
  QCheckBox *imgInvert, *imgCleaner, *imgSetSize;
  QPushButton *ImgMetod1, *ImgMetod2, *imgMetod3;
  QSpinBox *imgDPI;
  QDoubleSpinBox *imgDrill, *imgMaxLength;
  QComboBox *imgLayer;

  // ---- Main menu ----
  QAction *mFile, *mNewFile, *mOpenFile, *mSaveMyFile, *mSaveFile, *mSaveToComponent, *mSaveGCode,
      *mSaveAll, *mImport, *mGER, *mExc, *mDXF, *mImg, *mOpenImage;
  QAction *mEdit, *mBack, *mFoward, *msbEdit, *mSetTo254, *mFlopX, *mFlopY, *mAutoSize,
      *mBrakeLine, *mChKeyEn, *mHole_Mirror, *mOptimalize;
  QAction *mPrekladac, *mCreateGCode, *mSetGRBL, *mSetProxxon;
  QAction *mFreza;
  QAction *mOptions, *mOptimalizeEn, *mRegSendEdit, *mgsOKEn, *mgsStrEn, *mgsRepEn, *mgsDisConn,
      *mgsStopCmd, *mProbeMsg, *mAutoBreakLine, *mgsLesonPort;
  QAction *mHelp, *mHTML, *mVideo, *mMyName, *mAuthor, *mContact, *mVersion, *mCreateLNG;
  // Popup menu items.
  QAction *comPupupMenu, *MenuItem49, *MenuItem50, *MenuItem51, *MenuItem52;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void changeEvent(QEvent *event) override;

private:
  void BuildWindow();
  void BuildToolBar(QWidget *bar);
  void BuildPageProject(FormBuilder &b);
  void BuildPageParameter(FormBuilder &b);
  void BuildPageComponent(FormBuilder &b);
  void BuildPageList(FormBuilder &b);
  void BuildPageTranslator(FormBuilder &b);
  void BuildPageTranslator2(FormBuilder &b);
  void BuildPageGCode(FormBuilder &b);
  void BuildPageMachine(FormBuilder &b);
  void BuildPageMachineManual(FormBuilder &b);
  void BuildPageMachinePartial(FormBuilder &b);
  void BuildPageImport(FormBuilder &b);
  void BuildSheetGerber(FormBuilder &b);
  void BuildSheetExcellon(FormBuilder &b);
  void BuildSheetClipper(FormBuilder &b);
  void BuildSheetDxf(FormBuilder &b);
  void BuildSheetPicture(FormBuilder &b);
  void BuildMainMenu();
  void BuildStatusBar();
  void WireHandlers();

  void LoadSettingsFiles();
  bool LoadStartProject();
  void SaveSettingsFile();

  std::string programDir_;
  std::string firstArg_;
  int labelCount_ = 0;
  bool created_ = false;
  bool destroyed_ = false;
};

extern TForm1 *Form1;
