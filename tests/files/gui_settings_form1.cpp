// Settings and language files of the real main window: which controls they
// hold, in which order, that a save and load changes nothing, and where
// start-up, shutdown and the menu read and write them.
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
#include "tests/app/window_fixture.h"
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

// Reads the file with ReadTextLines and splits it into sections, dropping the first, which is the
// header line. A failed read is only a non-fatal failure with its message, and whatever sections
// the lines give are still returned, so callers compare against an empty list instead of stopping.
std::vector<TSettingsSection> Sections(const std::string &fName) {
  std::vector<std::string> lines;
  std::string error;
  EXPECT_TRUE(ReadTextLines(fName, lines, &error)) << error;
  std::vector<TSettingsSection> sections = SplitSettingsSections(lines);
  if (!sections.empty())
    sections.erase(sections.begin()); // the header
  return sections;
}

// Names in file order with duplicates kept, so one comparison checks both order and count.
std::vector<std::string> Names(const std::vector<TSettingsSection> &sections) {
  std::vector<std::string> names;
  for (const TSettingsSection &s : sections)
    names.push_back(s.Name);
  return names;
}

// Linear search by Qt object name: the first match wins, null entries are skipped, and nullptr
// means no control has that name.
QObject *Find(const std::vector<QObject *> &components, const std::string &name) {
  for (QObject *o : components)
    if (o && o->objectName().toStdString() == name)
      return o;
  return nullptr;
}

// A null pointer, as Find gives for an unknown name, passes through every qobject_cast and becomes
// "other". No expected map holds "other", so a stored name without a control makes the count
// comparison fail.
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

// Starts a real main window before each test and keeps its component list; the files these tests
// save go to the fixture's own temporary folder.
class MainWindowFiles : public testing::Test {
protected:
  WindowFixture window;
  TempDir dir;
  std::vector<QObject *> components;

  void SetUp() override { components = window.start().Components; }
};

// The 144 names must come in exactly this order, and each must resolve to a control of an expected
// kind. The counts 47 + 7 + 10 + 9 + 54 + 12 + 5 add up to 144, one per section, so no label and
// no unknown name may be stored.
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

// The language file holds exactly the check boxes, menu items and labels of the component list, in
// list order: 54 + 88 + 157 = 299 sections. The settings file stores only 12 of those menu items.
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

// Loading follows the start-up order, captions first and values second. The settings file must
// then come back byte for byte, so every stored control has to read its own written text back as
// the same value.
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
  // Count and order of sections stay the same. A section written as the lines A and B is saved
  // again as just B, and a one-line caption comes back unchanged.
  ASSERT_EQ(again.size(), captions.size());
  for (size_t i = 0; i < again.size(); i++)
    EXPECT_EQ(again[i].Lines, std::vector<std::string>{captions[i].Lines.back()})
        << again[i].Name;
}

// Both files are written into the window's folder before start(), which reads them. Section names
// are indented by one space and every line ends in CR LF. __CLEAR__ leaves mPrecode empty, and
// comStatus also ends empty although a line follows its __CLEAR__, because start-up empties the
// console.
TEST(MainWindowStartup, LanguageThenSettingsAreAppliedAndTheConsoleEmptied) {
  WindowFixture window;
  WriteBytes(window.dir().file("Tarnfel2.lng"),
             "{ Language file for application Tarnfel }\r\n { chFlopX }\r\nMirror X\r\n"
             " { mgsOKEn }\r\nShow OK\r\n");
  WriteBytes(window.dir().file("Tarnfel2.cfg"),
             "{ Configure file for application Tarnfel }\r\n { chFlopX }\r\nOn\r\n"
             " { mgsOKEn }\r\nOn\r\n { sWidth }\r\n75.00\r\n { mPrecode }\r\n__CLEAR__\r\n"
             " { comStatus }\r\n__CLEAR__\r\nold reply\r\n");
  TForm1 &f = window.start();
  auto *chFlopX = qobject_cast<QCheckBox *>(Find(f.Components, "chFlopX"));
  auto *mgsOKEn = qobject_cast<QAction *>(Find(f.Components, "mgsOKEn"));
  auto *sWidth = qobject_cast<QDoubleSpinBox *>(Find(f.Components, "sWidth"));
  auto *mPrecode = qobject_cast<QPlainTextEdit *>(Find(f.Components, "mPrecode"));
  auto *comStatus = qobject_cast<QPlainTextEdit *>(Find(f.Components, "comStatus"));
  ASSERT_TRUE(chFlopX && mgsOKEn && sWidth && mPrecode && comStatus);
  EXPECT_EQ(chFlopX->text(), "Mirror X");
  EXPECT_TRUE(chFlopX->isChecked());
  EXPECT_EQ(mgsOKEn->text(), "Show OK");
  EXPECT_TRUE(mgsOKEn->isChecked());
  EXPECT_DOUBLE_EQ(sWidth->value(), 75);
  EXPECT_EQ(mPrecode->toPlainText(), "");
  EXPECT_EQ(comStatus->toPlainText(), "");
}

TEST(MainWindowStartup, DamagedSettingsFileDoesNotStopTheStart) {
  WindowFixture window;
  // Starts with non-text bytes, holds an embedded NUL and ends inside a section name. The length
  // is passed explicitly because the NUL would end a C string early, and sizeof minus one drops
  // only the array's own terminating NUL.
  const char damaged[] = "\xff\xfe\0 { sWidth }\r\n\x01\x02\r\n { sWid";
  WriteBytes(window.dir().file("Tarnfel2.cfg"), std::string(damaged, sizeof damaged - 1));
  WriteBytes(window.dir().file("Tarnfel2.lng"), "{ Language file");
  // start() must still return. sWidth ends at 60 and takes nothing from the damaged section.
  TForm1 &f = window.start();
  auto *sWidth = qobject_cast<QDoubleSpinBox *>(Find(f.Components, "sWidth"));
  ASSERT_TRUE(sWidth);
  EXPECT_DOUBLE_EQ(sWidth->value(), 60);
}

// close() writes the settings file into the window's folder. sWidth is the fourth section, at
// index 3, and 81 is written with two decimals as 81.00.
TEST(MainWindowShutdown, ClosingWritesTheSettingsFile) {
  WindowFixture window;
  TForm1 &f = window.start();
  auto *sWidth = qobject_cast<QDoubleSpinBox *>(Find(f.Components, "sWidth"));
  ASSERT_TRUE(sWidth);
  sWidth->setValue(81);
  window.close();
  const auto sections = Sections(window.dir().file("Tarnfel2.cfg"));
  EXPECT_EQ(Names(sections), kSettingsNames);
  ASSERT_GE(sections.size(), 4u);
  EXPECT_EQ(sections[3].Lines, std::vector<std::string>{"81.00"});
}

// A spin box, a check box, a memo and a menu item are changed, and the window is closed. A second
// start and close must write the same bytes, so loading these values and saving them again changes
// nothing.
TEST(MainWindowShutdown, SettingsSurviveARestart) {
  WindowFixture window;
  {
    TForm1 &f = window.start();
    qobject_cast<QDoubleSpinBox *>(Find(f.Components, "sCutZ"))->setValue(-0.25);
    qobject_cast<QCheckBox *>(Find(f.Components, "chAddDate"))->toggle();
    qobject_cast<QPlainTextEdit *>(Find(f.Components, "mPostcode"))->setPlainText("M5\n\nM30");
    qobject_cast<QAction *>(Find(f.Components, "mgsDisConn"))->toggle();
    window.close();
  }
  const std::string saved = ReadBytes(window.dir().file("Tarnfel2.cfg"));
  window.start();
  window.close();
  EXPECT_EQ(ReadBytes(window.dir().file("Tarnfel2.cfg")), saved);
  // A memo is stored as __CLEAR__ followed by its lines. The newlines in the text become CR LF,
  // and the empty middle line stays as a bare CR LF.
  EXPECT_NE(saved.find(" { mPostcode }\r\n__CLEAR__\r\nM5\r\n\r\nM30\r\n"), std::string::npos);
}

// No language file exists before the menu action. Triggering it writes all 299 captions, and rfind
// from position 0 checks that the file starts with the header line.
TEST(MainWindowMenu, CreateLanguageFileWritesTheCaptions) {
  WindowFixture window;
  TForm1 &f = window.start();
  auto *mCreateLNG = qobject_cast<QAction *>(Find(f.Components, "mCreateLNG"));
  ASSERT_TRUE(mCreateLNG);
  EXPECT_FALSE(FileExists(window.dir().file("Tarnfel2.lng")));
  mCreateLNG->trigger();
  const auto sections = Sections(window.dir().file("Tarnfel2.lng"));
  EXPECT_EQ(sections.size(), 299u);
  EXPECT_EQ(ReadBytes(window.dir().file("Tarnfel2.lng")).rfind(
                "{ Language file for application Tarnfel }\r\n", 0),
            0u);
}

} // namespace
