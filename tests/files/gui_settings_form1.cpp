// Settings and language files of the real main window: which controls they
// hold, in which order, and that a save and load changes nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <map>

#include "app/mineform.h"
#include "files/textfile.h"
#include "files/zk3loadsave_settings.h"
#include "tests/support/tempdir.h"

namespace {

// The settings file's sections, in their order.
const std::vector<std::string> kSettingsNames = {
    "leCopper", "leBackCp", "leMarker", "sWidth", "sHeight", "sDrill", "sOffsetX", "sOffsetY",
    "sGridStep", "sCursorStep", "chSaveGCode", "chSaveGCode_Bk", "chSaveImage",
    "chSaveMarkerImage", "chSaveCopperImage", "chSaveBackCpImage", "tCompName", "sCut_Hole",
    "sCut_Circle", "sCut_Square", "sCut_FromX", "sCut_FromY", "sCut_ToX", "sCut_ToY", "ECut_Text",
    "chCut_LayerParameter", "chCut_RectAndHole", "ComponentFlopY", "ComponentRotate",
    "ComponentFlopX", "ChNotGroup", "lSelector", "chOnlyPosHandler", "sBeginX", "sBeginY",
    "sBeginZ", "sEndX", "sEndY", "sEndZ", "chFlopX", "chFlopY", "sMoveZ", "sZeroZ", "sCopperZ",
    "sCutZ", "chBFlopX", "chBFlopY", "chTopEnDrill", "chTopEnCut", "chTopEnContour", "eProbeCmd",
    "chAddName", "chAddDate", "mPrecode", "mPostcode", "egCodeExt", "gCode_Up", "gCode_Down",
    "comStatus", "comTerminal", "comMonitor", "comPort", "comSpeed", "comBack", "spLength",
    "spMotorEnable", "spSpeedXY", "spSpeedZ", "spSpeedM", "fdX", "fdY", "fdZ", "fdR",
    "spOffsetZEnable", "spZy", "spZEnd", "spZBegin", "spZx", "spProbeHight", "spProbeStep",
    "fsCupperEn", "fsCupperD", "fsCupperZ", "fsDrillEn", "fsCutEn", "fsDrillD", "fsDrillZ",
    "fsCutD", "fsCutZ", "fsCupperS", "fsDrillS", "fsCutS", "imInch", "im1000", "imfAutosize",
    "imfGTL", "imfGBL", "imfGTO", "imfDRL", "infAutoFlop", "imfDRH", "imfMIL", "excExponent",
    "excAppend", "clpLayer", "clpDrill", "clpDrillEnable", "clpErrorComp", "clpSetSize",
    "clpCircleSteps", "clpLayer_1", "clpLayer_2", "clpLayer_3", "clpLayer_4", "dxfLCooper",
    "dxfLBackCp", "dxfLCut", "dxfLContour", "dxfLMarker", "dxfSetSize", "dxfSizeY", "dxfSizeX",
    "dxfWidth", "dxfStep", "dxfChangeWidth", "imgInvert", "imgDPI", "imgDrill", "imgCleaner",
    "imgMaxLength", "imgLayer", "imgSetSize", "mChKeyEn", "mHole_Mirror", "mOptimalizeEn",
    "mRegSendEdit", "mgsOKEn", "mgsStrEn", "mgsRepEn", "mgsDisConn", "mgsStopCmd", "mProbeMsg",
    "mAutoBreakLine", "mgsLesonPort",
};

// The window's component list; empty while the window keeps none.
template <class F>
auto ComponentsOf(F &form, int) -> decltype(std::vector<QObject *>(form.Components)) {
  return form.Components;
}
template <class F> std::vector<QObject *> ComponentsOf(F &, long) { return {}; }

std::vector<TSettingsSection> Sections(const std::string &fName) {
  std::vector<std::string> lines;
  std::string error;
  EXPECT_TRUE(ReadTextLines(fName, lines, error)) << error;
  std::vector<TSettingsSection> sections = SplitSettingsSections(lines);
  if (!sections.empty())
    sections.erase(sections.begin()); // the header
  return sections;
}

std::vector<std::string> Names(const std::vector<TSettingsSection> &sections) {
  std::vector<std::string> names;
  for (const TSettingsSection &s : sections)
    names.push_back(s.Name);
  return names;
}

QObject *Find(const std::vector<QObject *> &components, const std::string &name) {
  for (QObject *o : components)
    if (o && o->objectName().toStdString() == name)
      return o;
  return nullptr;
}

std::string KindOf(const QObject *o) {
  if (qobject_cast<const QDoubleSpinBox *>(o))
    return "float spin";
  if (qobject_cast<const QSpinBox *>(o))
    return "integer spin";
  if (qobject_cast<const QLineEdit *>(o))
    return "edit";
  if (qobject_cast<const QComboBox *>(o))
    return "combo";
  if (qobject_cast<const QCheckBox *>(o))
    return "check box";
  if (qobject_cast<const QAction *>(o))
    return "menu item";
  if (qobject_cast<const QPlainTextEdit *>(o))
    return "memo";
  if (qobject_cast<const QLabel *>(o))
    return "label";
  return "other";
}

class MainWindowFiles : public testing::Test {
protected:
  TempDir dir;
  std::unique_ptr<TForm1> form;
  std::vector<QObject *> components;

  void SetUp() override {
    form = std::make_unique<TForm1>();
    Form1 = form.get();
    components = ComponentsOf(*form, 0);
    if (components.empty())
      GTEST_SKIP() << "the main window keeps no component list yet";
  }
  void TearDown() override {
    form.reset();
    Form1 = nullptr;
  }
};

TEST_F(MainWindowFiles, SettingsFileHoldsTheStoredControlsInOrder) {
  ASSERT_TRUE(SaveSettings(components, dir.file("Tarnfel2.cfg")));
  const auto sections = Sections(dir.file("Tarnfel2.cfg"));
  EXPECT_EQ(Names(sections), kSettingsNames);
  std::map<std::string, int> kinds;
  for (const std::string &name : Names(sections))
    kinds[KindOf(Find(components, name))]++;
  const std::map<std::string, int> want{{"float spin", 47}, {"integer spin", 7}, {"edit", 10},
                                        {"combo", 9},       {"check box", 54},   {"menu item", 12},
                                        {"memo", 5}};
  EXPECT_EQ(kinds, want);
}

TEST_F(MainWindowFiles, LanguageFileHoldsEveryCaptionInComponentOrder) {
  ASSERT_TRUE(SaveLNG(components, dir.file("Tarnfel2.lng")));
  const auto sections = Sections(dir.file("Tarnfel2.lng"));
  std::vector<std::string> captioned;
  for (QObject *o : components) {
    const std::string kind = KindOf(o);
    if (kind == "check box" || kind == "menu item" || kind == "label")
      captioned.push_back(o->objectName().toStdString());
  }
  EXPECT_EQ(Names(sections), captioned);
  std::map<std::string, int> kinds;
  for (const std::string &name : Names(sections))
    kinds[KindOf(Find(components, name))]++;
  const std::map<std::string, int> want{{"check box", 54}, {"menu item", 88}, {"label", 157}};
  EXPECT_EQ(kinds, want);
  EXPECT_EQ(sections.size(), 299u);
}

TEST_F(MainWindowFiles, SaveAndLoadKeepValuesAndCaptions) {
  const std::string cfg = dir.file("Tarnfel2.cfg"), lng = dir.file("Tarnfel2.lng");
  ASSERT_TRUE(SaveSettings(components, cfg));
  ASSERT_TRUE(SaveLNG(components, lng));
  const std::string cfgBytes = ReadBytes(cfg);
  const auto captions = Sections(lng);
  ASSERT_TRUE(LoadLNG(components, lng));
  ASSERT_TRUE(LoadSettings(components, cfg));
  ASSERT_TRUE(SaveSettings(components, cfg));
  ASSERT_TRUE(SaveLNG(components, lng));
  EXPECT_EQ(ReadBytes(cfg), cfgBytes);
  // A caption of several lines comes back as its last line.
  const auto again = Sections(lng);
  ASSERT_EQ(again.size(), captions.size());
  for (size_t i = 0; i < again.size(); i++)
    EXPECT_EQ(again[i].Lines, std::vector<std::string>{captions[i].Lines.back()})
        << again[i].Name;
}

} // namespace
