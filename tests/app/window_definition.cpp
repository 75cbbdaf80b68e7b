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
#include <map>
#include <set>
#include <gtest/gtest.h>

#include "app/mineform.h"
#include "tests/support/tempdir.h"

namespace {

// The kinds the settings and language files know.
enum class Kind { Other, FloatSpin, IntSpin, Edit, Combo, Check, CheckMenu, Menu, Memo, Label };

// Returns the kind of the first qobject_cast that succeeds and Other for anything else, such as a
// push button or a tab widget. None of the tested classes derives from another, so at most one
// cast can succeed and the order of the checks does not change the result.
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
  // Every QAction is a menu item, and only its checkable flag splits it into CheckMenu or Menu, so
  // a separator action counts as Menu.
  if (auto *a = qobject_cast<QAction *>(o))
    return a->isCheckable() ? Kind::CheckMenu : Kind::Menu;
  if (qobject_cast<QPlainTextEdit *>(o))
    return Kind::Memo;
  if (qobject_cast<QLabel *>(o))
    return Kind::Label;
  return Kind::Other;
}

// Kinds whose value goes into the settings file. Menu and Label only carry a caption and stay out.
// Check and CheckMenu are in this set and in the caption set as well.
bool IsSetting(Kind k) {
  return k == Kind::FloatSpin || k == Kind::IntSpin || k == Kind::Edit || k == Kind::Combo ||
         k == Kind::Check || k == Kind::CheckMenu || k == Kind::Memo;
}

// Kinds whose text goes into the language file. A check box or checkable menu item therefore has
// both a stored state and a stored caption.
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

// Each test gets a new TForm1 built on its own temporary folder, so no state carries from one test
// to the next. The current folder is saved first and restored last, so every test starts from the
// same folder.
class WindowDefinition : public testing::Test {
protected:
  void SetUp() override {
    cwd_ = std::filesystem::current_path();
    // The form gets the temporary folder's path as a string, so whatever it reads or writes lands
    // there.
    form_ = std::make_unique<TForm1>(dir_.path().string());
  }
  void TearDown() override {
    // The form is destroyed before the folder is restored, so its teardown still runs in the
    // folder that was current while it lived.
    form_.reset();
    std::filesystem::current_path(cwd_);
  }
  // findChild searches all descendants by object name. On a miss it records a non-fatal failure
  // naming the control and returns nullptr.
  template <class T> T *get(const char *name) {
    auto *w = form_->findChild<T *>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  // Members are destroyed in reverse order, so form_ goes first and the temporary folder outlives
  // it.
  TempDir dir_;
  std::filesystem::path cwd_;
  std::unique_ptr<TForm1> form_;
};

// Walks Components in order and keeps only settings kinds, then compares their names with
// SettingsOrder. A single moved, renamed or retyped control breaks the first check. The seven
// counts add up to 144, one for each SettingsOrder entry.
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
  // Compares whole vectors, so a difference in order fails even when both hold the same names.
  EXPECT_EQ(names, std::vector<std::string>(std::begin(SettingsOrder), std::end(SettingsOrder)));
  EXPECT_EQ(count[Kind::FloatSpin], 47);
  EXPECT_EQ(count[Kind::IntSpin], 7);
  EXPECT_EQ(count[Kind::Edit], 10);
  EXPECT_EQ(count[Kind::Combo], 9);
  EXPECT_EQ(count[Kind::Check], 54);
  EXPECT_EQ(count[Kind::CheckMenu], 12);
  EXPECT_EQ(count[Kind::Memo], 5);
}

// KindOf runs twice per component, once to filter and once to pick the counter, so both calls must
// agree.
TEST_F(WindowDefinition, CaptionControlsCount) {
  std::map<Kind, int> count;
  for (QObject *o : form_->Components)
    if (IsCaption(KindOf(o)))
      count[KindOf(o)]++;
  EXPECT_EQ(count[Kind::Check], 54);
  // Checkable and plain menu items are counted together, so changing an item's checkable flag
  // keeps this total at 88.
  EXPECT_EQ(count[Kind::CheckMenu] + count[Kind::Menu], 88);
  EXPECT_EQ(count[Kind::Label], 157);
  // The totals add up as 54 + 88 + 157 = 299 captions in the language file.
  EXPECT_EQ(count[Kind::Check] + count[Kind::CheckMenu] + count[Kind::Menu] + count[Kind::Label], 299);
}

// The object name is the key in both files, so each one must be non-empty and appear only once.
// insert returns false in .second for a repeat, and the repeated name is streamed into the
// failure.
TEST_F(WindowDefinition, EveryComponentHasAUniqueNameOnceInTheList) {
  std::set<QString> seen;
  for (QObject *o : form_->Components) {
    EXPECT_FALSE(o->objectName().isEmpty());
    EXPECT_TRUE(seen.insert(o->objectName()).second) << o->objectName().toStdString();
  }
}

// text is the spin box's display, which depends on its decimals as well as its value.
struct SpinCase {
  const char *name;
  double min, max, value, step;
  const char *text;
};

// Inherits WindowDefinition's SetUp and TearDown, so each parameter gets a freshly built form.
class FloatSpinDefinition : public WindowDefinition, public testing::WithParamInterface<SpinCase> {};

TEST_P(FloatSpinDefinition, LimitsDefaultAndStep) {
  const SpinCase &c = GetParam();
  auto *s = get<QDoubleSpinBox>(c.name);
  // Ends this case before the null pointer is dereferenced.
  ASSERT_NE(s, nullptr);
  EXPECT_DOUBLE_EQ(s->minimum(), c.min);
  EXPECT_DOUBLE_EQ(s->maximum(), c.max);
  EXPECT_DOUBLE_EQ(s->value(), c.value);
  EXPECT_DOUBLE_EQ(s->singleStep(), c.step);
  // Pins the formatting: with two decimals, a value of -0.7 is shown as "-0.70".
  EXPECT_EQ(s->text(), c.text);
}

// The name generator reuses the control name, so a failing case is reported as, for example,
// LimitsDefaultAndStep/sCopperZ.
INSTANTIATE_TEST_SUITE_P(
    Controls, FloatSpinDefinition,
    testing::Values(SpinCase{"sWidth", 10, 300, 60, 1, "60.00"}, SpinCase{"sHeight", 1, 300, 40, 1, "40.00"},
                    SpinCase{"sDrill", 0.1, 10, 1, 1, "1.00"}, SpinCase{"sOffsetY", 0, 150, 0, 1, "0.00"},
                    SpinCase{"sGridStep", 0.01, 10, 1, 0.01, "1.00"},
                    SpinCase{"sCursorStep", 0.01, 10, 0.5, 0.01, "0.50"},
                    SpinCase{"sCut_Circle", 0.1, 300, 3, 0.5, "3.00"},
                    SpinCase{"sCut_ToY", 0, 300, 0, 1, "0.00"}, SpinCase{"sBeginZ", -150, 150, 0, 1, "0.00"},
                    SpinCase{"sCopperZ", -50, 50, -0.7, 0.1, "-0.70"},
                    SpinCase{"sCutZ", -50, 50, -2.2, 0.1, "-2.20"}, SpinCase{"fdZ", -100, 100, -1, 0.1, "-1.00"},
                    SpinCase{"spZx", -20, 20, 0, 0.01, "0.00"},
                    SpinCase{"spProbeStep", 10, 1000, 10, 1, "10.00"},
                    SpinCase{"fsDrillZ", -100, 100, -2, 0.1, "-2.00"},
                    SpinCase{"clpDrill", 0, 10, 0.1, 0.1, "0.10"},
                    SpinCase{"dxfStep", 0, 200, 0.01, 0.01, "0.01"},
                    SpinCase{"imgMaxLength", 1, 10000, 10, 10, "10.00"}),
    [](const testing::TestParamInfo<SpinCase> &i) { return std::string(i.param.name); });

// Integer spin boxes are checked through a table of limits and a default. The line edits and combo
// boxes are checked one by one after that.
TEST_F(WindowDefinition, IntegerSpinsEditsAndCombos) {
  struct { const char *name; int min, max, value; } ints[] = {
      {"excExponent", 0, 6, 6}, {"clpErrorComp", 0, 1000, 3}, {"clpCircleSteps", 8, 180, 64},
      {"imgDPI", 1, 2000, 254}};
  for (const auto &c : ints) {
    auto *s = get<QSpinBox>(c.name);
    // Stops the test before a missing spin box is dereferenced.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->minimum(), c.min) << c.name;
    EXPECT_EQ(s->maximum(), c.max) << c.name;
    EXPECT_EQ(s->value(), c.value) << c.name;
  }
  EXPECT_EQ(get<QSpinBox>("fsCutS")->value(), 50);
  EXPECT_EQ(get<QLineEdit>("eProbeCmd")->text(), "G38.3Z-30F10");
  EXPECT_EQ(get<QLineEdit>("egCodeExt")->text(), "nc");
  EXPECT_EQ(get<QLineEdit>("dxfLCooper")->text(), "0, 1");
  EXPECT_EQ(get<QLineEdit>("dxfLMarker")->text(), "48");
  EXPECT_TRUE(get<QLineEdit>("tCompName")->text().isEmpty());

  auto *port = get<QComboBox>("comPort");
  // An editable port combo lets the user type a port name that is not in its five items.
  EXPECT_TRUE(port->isEditable());
  EXPECT_EQ(port->currentText(), "COM1");
  EXPECT_EQ(port->count(), 5);
  EXPECT_EQ(get<QComboBox>("comSpeed")->currentText(), "115200");
  // "115200" must be the eighth item, index 7, not only the shown text.
  EXPECT_EQ(get<QComboBox>("comSpeed")->currentIndex(), 7);
  EXPECT_EQ(get<QComboBox>("spLength")->currentText(), "0.1");
  EXPECT_EQ(get<QComboBox>("spSpeedXY")->currentText(), "8000");
  EXPECT_EQ(get<QComboBox>("spSpeedZ")->currentText(), "50");
  EXPECT_EQ(get<QComboBox>("spSpeedM")->currentText(), "40");
  EXPECT_EQ(get<QComboBox>("lSelector")->count(), 12);
  EXPECT_EQ(get<QComboBox>("lSelector")->currentText(), "Všetko");
  // Only the fourth item's text is checked, whatever the current selection is.
  EXPECT_EQ(get<QComboBox>("clpLayer")->itemText(3), "Frézovanie");
  EXPECT_EQ(get<QComboBox>("imgLayer")->currentText(), "Meď (spodná)");
}

TEST_F(WindowDefinition, CheckBoxesAndMenuItemsWithCaptionsAndStates) {
  // Each check box's caption and its initial checked state. The leMarker entry expects an empty
  // caption.
  struct { const char *name; const char *caption; bool checked; } boxes[] = {
      {"chSaveGCode", "Uložiť gCode", true},     {"chSaveMarkerImage", "Uložiť obárzok popisu", true},
      {"chSaveImage", "Uložiť farebný obrázok", false}, {"chBFlopX", "Vertikálne", true},
      {"chAddDate", "Vloźiť dátum a čas", false}, {"chOnlyPosHandler", "Edit súčiastky iba cez úchyt", true},
      {"ChNotGroup", "Označovať ako rozdelené", false}, {"comMonitor", "Monitor", false},
      {"imfGBL", "Dolná vrstva medi", true},     {"infAutoFlop", "Správne pretočiť", true},
      {"clpDrillEnable", "Povoliť odsadenie", true}, {"clpLayer_3", "Popis", false},
      {"imgSetSize", "Použiť rozmery obrázka", true}, {"leMarker", "", true}};
  for (const auto &c : boxes) {
    auto *b = get<QCheckBox>(c.name);
    ASSERT_NE(b, nullptr);
    // fromUtf8 decodes the literal's bytes, so the accented captions compare as the same
    // characters.
    EXPECT_EQ(b->text(), QString::fromUtf8(c.caption)) << c.name;
    EXPECT_EQ(b->isChecked(), c.checked) << c.name;
  }
  // Menu items carry checkable and checked separately. A plain item such as mBack is expected to
  // be neither.
  struct { const char *name; const char *caption; bool checkable, checked; } items[] = {
      {"mBack", "Späť [Ctrl+Z]", false, false},
      {"mHole_Mirror", "Režim uchytavcích dier", true, false},
      {"mProbeMsg", "Freza.Sonda: Upozorniť pred meraním", true, true},
      {"mAutoBreakLine", "Freza.Sonda: Pri Multi-meraní rozdeliť cesty", true, true},
      {"mgsOKEn", "Freza.Status: Zobrazovať OK", true, false},
      {"mgsLesonPort", "Port: Vyhľadať porty po štarte", true, false},
      {"MenuItem39", "Vymaže odchýlky G54-G59 WCS a pozície G28/30 uložené v EEPROM [$RST=#]", false, false},
      {"MenuItem52", "Výrez a frezovaná diera", false, false},
      {"N1", "", false, false}};
  for (const auto &c : items) {
    auto *a = get<QAction>(c.name);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(), QString::fromUtf8(c.caption)) << c.name;
    EXPECT_EQ(a->isCheckable(), c.checkable) << c.name;
    EXPECT_EQ(a->isChecked(), c.checked) << c.name;
  }
  // N1 is the one separator named in the table. Its empty caption is checked above.
  EXPECT_TRUE(get<QAction>("N1")->isSeparator());
  // Some styles draw a separator's text: every separator carries none.
  int separators = 0;
  // Scans every action, not only the named ones, so every separator in the window must have empty
  // text.
  for (QObject *o : form_->Components) {
    auto *a = qobject_cast<QAction *>(o);
    if (a && a->isSeparator()) {
      separators++;
      EXPECT_EQ(a->text(), "") << a->objectName().toStdString();
    }
  }
  // Requires at least five separators, so the loop cannot pass vacuously.
  EXPECT_GT(separators, 4);
}

// Two pages share the caption "Prekladač", so only the index tells them apart.
TEST_F(WindowDefinition, PagesInTheirOrder) {
  auto *pages = get<QTabWidget>("PageControl");
  const char *const captions[] = {"Projekt", "Parameter", "Komponent", "List", "Prekladač",
                                  "Prekladač", "gCode", "Fréza", "Import"};
  // ASSERT_EQ stops the test before tabText is read past the last page.
  ASSERT_EQ(pages->count(), 9);
  for (int i = 0; i < 9; i++)
    EXPECT_EQ(pages->tabText(i), QString::fromUtf8(captions[i]));
  EXPECT_EQ(pages->tabPosition(), QTabWidget::East);
  EXPECT_EQ(pages->currentIndex(), 0);
  auto *imports = get<QTabWidget>("pcImport");
  ASSERT_EQ(imports->count(), 5);
  EXPECT_EQ(imports->tabText(2), "Clipper");
  EXPECT_EQ(imports->tabPosition(), QTabWidget::West);
  auto *sender = get<QTabWidget>("pcSender");
  ASSERT_EQ(sender->count(), 5);
  EXPECT_EQ(sender->tabText(3), "Ruč");
  // A hidden page still counts in count(), so pcSender keeps five tabs while page 2 is not shown.
  EXPECT_FALSE(sender->isTabVisible(2));
  EXPECT_EQ(get<QLabel>("LCut_LayerLabel")->text(), "Layer");
}

} // namespace
