// The main window's definition: component order, kinds, names, captions,
// defaults and limits of its controls.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <filesystem>
#include <gtest/gtest.h>

#include "app/mineform.h"
#include "tests/support/tempdir.h"

namespace {

// The kinds the settings and language files know.
enum class Kind { Other, FloatSpin, IntSpin, Edit, Combo, Check, CheckMenu, Menu, Memo, Label };

Kind KindOf(QObject *o) {
  if (qobject_cast<QDoubleSpinBox *>(o))
    return Kind::FloatSpin;
  if (qobject_cast<QSpinBox *>(o))
    return Kind::IntSpin;
  if (qobject_cast<QLineEdit *>(o))
    return Kind::Edit;
  if (qobject_cast<QComboBox *>(o))
    return Kind::Combo;
  if (qobject_cast<QCheckBox *>(o))
    return Kind::Check;
  if (auto *a = qobject_cast<QAction *>(o))
    return a->isCheckable() ? Kind::CheckMenu : Kind::Menu;
  if (qobject_cast<QPlainTextEdit *>(o))
    return Kind::Memo;
  if (qobject_cast<QLabel *>(o))
    return Kind::Label;
  return Kind::Other;
}

bool IsSetting(Kind k) {
  return k == Kind::FloatSpin || k == Kind::IntSpin || k == Kind::Edit || k == Kind::Combo ||
         k == Kind::Check || k == Kind::CheckMenu || k == Kind::Memo;
}

bool IsCaption(Kind k) {
  return k == Kind::Check || k == Kind::CheckMenu || k == Kind::Menu || k == Kind::Label;
}

// The settings file's sections, in component order.
const char *const SettingsOrder[] = {
    "leCopper", "leBackCp", "leMarker", "sWidth", "sHeight", "sDrill", "sOffsetX", "sOffsetY",
    "sGridStep", "sCursorStep", "chSaveGCode", "chSaveGCode_Bk", "chSaveImage", "chSaveMarkerImage",
    "chSaveCopperImage", "chSaveBackCpImage", "tCompName", "sCut_Hole", "sCut_Circle", "sCut_Square",
    "sCut_FromX", "sCut_FromY", "sCut_ToX", "sCut_ToY", "ECut_Text", "chCut_LayerParameter",
    "chCut_RectAndHole", "ComponentFlopY", "ComponentRotate", "ComponentFlopX", "ChNotGroup",
    "lSelector", "chOnlyPosHandler", "sBeginX", "sBeginY", "sBeginZ", "sEndX", "sEndY", "sEndZ",
    "chFlopX", "chFlopY", "sMoveZ", "sZeroZ", "sCopperZ", "sCutZ", "chBFlopX", "chBFlopY",
    "chTopEnDrill", "chTopEnCut", "chTopEnContour", "eProbeCmd", "chAddName", "chAddDate", "mPrecode",
    "mPostcode", "egCodeExt", "gCode_Up", "gCode_Down", "comStatus", "comTerminal", "comMonitor",
    "comPort", "comSpeed", "comBack", "spLength", "spMotorEnable", "spSpeedXY", "spSpeedZ", "spSpeedM",
    "fdX", "fdY", "fdZ", "fdR", "spOffsetZEnable", "spZy", "spZEnd", "spZBegin", "spZx",
    "spProbeHight", "spProbeStep", "fsCupperEn", "fsCupperD", "fsCupperZ", "fsDrillEn", "fsCutEn",
    "fsDrillD", "fsDrillZ", "fsCutD", "fsCutZ", "fsCupperS", "fsDrillS", "fsCutS", "imInch", "im1000",
    "imfAutosize", "imfGTL", "imfGBL", "imfGTO", "imfDRL", "infAutoFlop", "imfDRH", "imfMIL",
    "excExponent", "excAppend", "clpLayer", "clpDrill", "clpDrillEnable", "clpErrorComp", "clpSetSize",
    "clpCircleSteps", "clpLayer_1", "clpLayer_2", "clpLayer_3", "clpLayer_4", "dxfLCooper",
    "dxfLBackCp", "dxfLCut", "dxfLContour", "dxfLMarker", "dxfSetSize", "dxfSizeY", "dxfSizeX",
    "dxfWidth", "dxfStep", "dxfChangeWidth", "imgInvert", "imgDPI", "imgDrill", "imgCleaner",
    "imgMaxLength", "imgLayer", "imgSetSize", "mChKeyEn", "mHole_Mirror", "mOptimalizeEn",
    "mRegSendEdit", "mgsOKEn", "mgsStrEn", "mgsRepEn", "mgsDisConn", "mgsStopCmd", "mProbeMsg",
    "mAutoBreakLine", "mgsLesonPort",
};

class WindowDefinition : public testing::Test {
protected:
  void SetUp() override {
    cwd_ = std::filesystem::current_path();
    form_ = std::make_unique<TForm1>(dir_.path().string());
  }
  void TearDown() override {
    form_.reset();
    std::filesystem::current_path(cwd_);
  }
  template <class T> T *get(const char *name) {
    auto *w = form_->findChild<T *>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  TempDir dir_;
  std::filesystem::path cwd_;
  std::unique_ptr<TForm1> form_;
};

TEST_F(WindowDefinition, SettingsControlsComeInTheirOrderWithTheirKinds) {
  std::vector<std::string> names;
  std::map<Kind, int> count;
  for (QObject *o : form_->Components) {
    const Kind k = KindOf(o);
    if (IsSetting(k)) {
      names.push_back(o->objectName().toStdString());
      count[k]++;
    }
  }
  EXPECT_EQ(names, std::vector<std::string>(std::begin(SettingsOrder), std::end(SettingsOrder)));
  EXPECT_EQ(count[Kind::FloatSpin], 47);
  EXPECT_EQ(count[Kind::IntSpin], 7);
  EXPECT_EQ(count[Kind::Edit], 10);
  EXPECT_EQ(count[Kind::Combo], 9);
  EXPECT_EQ(count[Kind::Check], 54);
  EXPECT_EQ(count[Kind::CheckMenu], 12);
  EXPECT_EQ(count[Kind::Memo], 5);
}

TEST_F(WindowDefinition, CaptionControlsCount) {
  std::map<Kind, int> count;
  for (QObject *o : form_->Components)
    if (IsCaption(KindOf(o)))
      count[KindOf(o)]++;
  EXPECT_EQ(count[Kind::Check], 54);
  EXPECT_EQ(count[Kind::CheckMenu] + count[Kind::Menu], 88);
  EXPECT_EQ(count[Kind::Label], 157);
  EXPECT_EQ(count[Kind::Check] + count[Kind::CheckMenu] + count[Kind::Menu] + count[Kind::Label], 299);
}

TEST_F(WindowDefinition, EveryComponentHasAUniqueNameOnceInTheList) {
  std::set<QString> seen;
  for (QObject *o : form_->Components) {
    EXPECT_FALSE(o->objectName().isEmpty());
    EXPECT_TRUE(seen.insert(o->objectName()).second) << o->objectName().toStdString();
  }
}

} // namespace
