// Settings and language files on a small window holding one control of
// every kind.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>
#include <map>
#include <memory>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

#include "files/textfile.h"
#include "files/zk3loadsave_settings.h"
#include "tests/support/tempdir.h"

namespace {

// Header lines written before each file's body. The loaders read files that start with them.
const std::string kCfgHeader = "{ Configure file for application Tarnfel }\r\n";
const std::string kLngHeader = "{ Language file for application Tarnfel }\r\n";

// A bare QWidget holds one control of each kind plus a push button. components lists them in
// declaration order and is what Save and Load receive.
class SettingsForm : public testing::Test {
protected:
  TempDir dir;
  std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
  // Must be declared before the control members, because each control's initializer calls add(),
  // which appends here. Declared later, the vector would not exist yet.
  std::vector<QObject *> components;
  // Counts change signals per control name. The tests use it to prove whether loading touched a
  // control.
  std::map<std::string, int> signals_; // change signals seen, by control name

  QDoubleSpinBox *sWidth = add(new QDoubleSpinBox(form.get()), "sWidth");
  QSpinBox *sCount = add(new QSpinBox(form.get()), "sCount");
  QLineEdit *eProbeCmd = add(new QLineEdit("G38.2 Z-5 F50", form.get()), "eProbeCmd");
  QComboBox *comSpeed = add(new QComboBox(form.get()), "comSpeed");
  QComboBox *cEditable = add(new QComboBox(form.get()), "cEditable");
  QComboBox *cComponentType = add(new QComboBox(form.get()), "cComponentType");
  QCheckBox *chFlopX = add(new QCheckBox("Zrkadliť X", form.get()), "chFlopX");
  QLabel *lTitle = add(new QLabel("Šírka dosky", form.get()), "lTitle");
  // A push button belongs to no kind the files store, so it appears in neither file.
  QPushButton *bGo = add(new QPushButton("Štart", form.get()), "bGo");
  QPlainTextEdit *mPrecode = add(new QPlainTextEdit("G21\nG90", form.get()), "mPrecode");
  QAction *mOpen = add(new QAction("Otvoriť", form.get()), "mOpen");
  // An empty action that SetUp turns into a separator.
  QAction *N1 = add(new QAction(form.get()), "N1");
  QAction *mgsOKEn = add(new QAction("Freza.Status: Zobrazovať OK", form.get()), "mgsOKEn");
  QAction *mManual = add(new QAction("Ručne", form.get()), "mManual");

  // Names the control, appends it to components in declaration order, and returns it with its own
  // type so the member keeps that type.
  template <class T> T *add(T *control, const char *name) {
    control->setObjectName(name);
    components.push_back(control);
    return control;
  }

  // Values are set before the signal counters are connected, so setup itself is never counted.
  void SetUp() override {
    sWidth->setDecimals(2);
    sWidth->setRange(0, 300);
    sWidth->setValue(60);
    sCount->setRange(0, 100);
    sCount->setSuffix(" ks");
    sCount->setValue(7);
    comSpeed->addItems({"9600", "115200"});
    comSpeed->setCurrentIndex(1);
    cEditable->setEditable(true);
    cEditable->addItems({"nc", "knc"});
    cEditable->setEditText("abc");
    cComponentType->addItems({"Odpor", "Kondenzátor"});
    // With extendedCombo set, the save output leaves cComponentType out, and a loaded section for
    // it changes nothing.
    cComponentType->setProperty("extendedCombo", true);
    chFlopX->setChecked(true);
    N1->setSeparator(true);
    mgsOKEn->setCheckable(true);
    mManual->setCheckable(true);
    // mManual differs from mgsOKEn only by this property. The settings file lists mgsOKEn and
    // never mManual, although the language file keeps both captions.
    mManual->setProperty("autoCheck", false);
    count(sWidth, &QDoubleSpinBox::valueChanged);
    count(sCount, &QSpinBox::valueChanged);
    count(eProbeCmd, &QLineEdit::textChanged);
    count(comSpeed, &QComboBox::currentTextChanged);
    count(cEditable, &QComboBox::currentTextChanged);
    count(cComponentType, &QComboBox::currentTextChanged);
    count(chFlopX, &QCheckBox::toggled);
    count(mPrecode, &QPlainTextEdit::textChanged);
    count(mgsOKEn, &QAction::toggled);
    count(mManual, &QAction::toggled);
    count(mOpen, &QAction::changed);
  }

  // The lambda ignores the signal's arguments, so one helper serves valueChanged, textChanged,
  // toggled and changed alike. The name is copied at connect time.
  template <class T, class Signal> void count(T *control, Signal signal) {
    const std::string name = control->objectName().toStdString();
    // No context object is given, so the connection lasts as long as the control does.
    QObject::connect(control, signal, [this, name] { signals_[name]++; });
  }

  std::string cfg() const { return dir.file("Tarnfel2.cfg"); }
  std::string lng() const { return dir.file("Tarnfel2.lng"); }

  // Prepends the header so each test writes only its sections. An ASSERT inside this helper
  // returns from the helper only, not from the calling test.
  void LoadCfgText(const std::string &body) {
    WriteBytes(cfg(), kCfgHeader + body);
    ASSERT_TRUE(LoadSettings(components, cfg()));
  }
  void LoadLngText(const std::string &body) {
    WriteBytes(lng(), kLngHeader + body);
    ASSERT_TRUE(LoadLNG(components, lng()));
  }
};

// The expected save output. Each stored control becomes a " { name }" line and its value line,
// ended by CRLF. The spin text keeps its suffix ("7 ks"), check states become On or Off, and the
// memo starts with __CLEAR__ followed by its lines. Labels, the push button, the plain and
// non-auto-check actions, the separator and the extended combo are left out.
TEST_F(SettingsForm, SettingsFileListsStoredControlsInComponentOrder) {
  ASSERT_TRUE(SaveSettings(components, cfg()));
  EXPECT_EQ(ReadBytes(cfg()), kCfgHeader + " { sWidth }\r\n60.00\r\n"
                                           " { sCount }\r\n7 ks\r\n"
                                           " { eProbeCmd }\r\nG38.2 Z-5 F50\r\n"
                                           " { comSpeed }\r\n115200\r\n"
                                           " { cEditable }\r\nabc\r\n"
                                           " { chFlopX }\r\nOn\r\n"
                                           " { mPrecode }\r\n__CLEAR__\r\nG21\r\nG90\r\n"
                                           " { mgsOKEn }\r\nOff\r\n");
}

// Only captions appear here: the check box, the label and the actions, with the separator written
// as "-". No value control is listed.
TEST_F(SettingsForm, LanguageFileListsCaptionsInComponentOrder) {
  ASSERT_TRUE(SaveLNG(components, lng()));
  EXPECT_EQ(ReadBytes(lng()), kLngHeader + " { chFlopX }\r\nZrkadliť X\r\n"
                                           " { lTitle }\r\nŠírka dosky\r\n"
                                           " { mOpen }\r\nOtvoriť\r\n"
                                           " { N1 }\r\n-\r\n"
                                           " { mgsOKEn }\r\nFreza.Status: Zobrazovať OK\r\n"
                                           " { mManual }\r\nRučne\r\n");
}

TEST_F(SettingsForm, SettingsComeBackAfterSaveAndLoad) {
  sWidth->setValue(123.45);
  sCount->setValue(42);
  // The value holds a brace and a semicolon but no closing " }", and it must come back as plain
  // text.
  eProbeCmd->setText("G38.2 Z-10 F25 ; { not a name");
  comSpeed->setCurrentIndex(0);
  cEditable->setEditText("knc");
  chFlopX->setChecked(false);
  mgsOKEn->setChecked(true);
  // A leading newline, a blank line, trailing blanks, a tab and a final newline must all survive
  // the round trip unchanged.
  const QString memo = "\n(hlavička)\n\nG21  \n\tM3 S1000\n";
  mPrecode->setPlainText(memo);
  ASSERT_TRUE(SaveSettings(components, cfg()));

  // Every value is changed before the load, so each check below proves the file set it.
  sWidth->setValue(1);
  sCount->setValue(1);
  eProbeCmd->setText("x");
  comSpeed->setCurrentIndex(1);
  cEditable->setEditText("nc");
  chFlopX->setChecked(true);
  mgsOKEn->setChecked(false);
  mPrecode->setPlainText("iné");
  ASSERT_TRUE(LoadSettings(components, cfg()));

  EXPECT_DOUBLE_EQ(sWidth->value(), 123.45);
  EXPECT_EQ(sCount->value(), 42);
  EXPECT_EQ(eProbeCmd->text(), "G38.2 Z-10 F25 ; { not a name");
  EXPECT_EQ(comSpeed->currentText(), "9600");
  EXPECT_EQ(cEditable->currentText(), "knc");
  EXPECT_FALSE(chFlopX->isChecked());
  EXPECT_TRUE(mgsOKEn->isChecked());
  EXPECT_EQ(mPrecode->toPlainText(), memo);
}

TEST_F(SettingsForm, EmptyMemoComesBackEmpty) {
  mPrecode->clear();
  ASSERT_TRUE(SaveSettings(components, cfg()));
  // An empty memo is saved as the marker line alone, followed directly by the next section.
  EXPECT_NE(ReadBytes(cfg()).find(" { mPrecode }\r\n__CLEAR__\r\n { mgsOKEn }"), std::string::npos);
  mPrecode->setPlainText("G0");
  ASSERT_TRUE(LoadSettings(components, cfg()));
  EXPECT_EQ(mPrecode->toPlainText(), "");
}

TEST_F(SettingsForm, CaptionsComeBackAfterSaveAndLoad) {
  ASSERT_TRUE(SaveLNG(components, lng()));
  chFlopX->setText("Mirror X");
  lTitle->setText("Board width");
  mOpen->setText("Open");
  // N1 is turned into an ordinary item with text. Loading the "-" caption must make it a separator
  // again.
  N1->setSeparator(false);
  N1->setText("x");
  mgsOKEn->setText("Show OK");
  ASSERT_TRUE(LoadLNG(components, lng()));
  EXPECT_EQ(chFlopX->text(), "Zrkadliť X");
  EXPECT_EQ(lTitle->text(), "Šírka dosky");
  EXPECT_EQ(mOpen->text(), "Otvoriť");
  EXPECT_TRUE(N1->isSeparator());
  EXPECT_EQ(mgsOKEn->text(), "Freza.Status: Zobrazovať OK");
  EXPECT_EQ(mManual->text(), "Ručne");
}

// "-" turns any action into a separator with empty text. Any other text turns a separator back
// into an item that shows that text.
TEST_F(SettingsForm, SeparatorCaptionSwitchesSeparator) {
  LoadLngText(" { mOpen }\r\n-\r\n { N1 }\r\nNový\r\n");
  EXPECT_TRUE(mOpen->isSeparator());
  EXPECT_EQ(mOpen->text(), ""); // a separator carries no text
  EXPECT_FALSE(N1->isSeparator());
  EXPECT_EQ(N1->text(), "Nový");
}

// A multi-line label is saved as one line per text line. On load, each line replaces the one
// before it, so only "tretí" remains.
TEST_F(SettingsForm, ThreeLineLabelComesBackAsItsLastLine) {
  lTitle->setText("prvý\ndruhý\ntretí");
  ASSERT_TRUE(SaveLNG(components, lng()));
  EXPECT_NE(ReadBytes(lng()).find(" { lTitle }\r\nprvý\r\ndruhý\r\ntretí\r\n { mOpen }"),
            std::string::npos);
  ASSERT_TRUE(LoadLNG(components, lng()));
  EXPECT_EQ(lTitle->text(), "tretí");
}

struct CheckCase {
  const char *label;
  std::string value;
  bool checked;
};

class CheckValue : public SettingsForm, public testing::WithParamInterface<CheckCase> {};

// Each control is first set to the opposite state, so every case proves a change. "on" in any
// letter case checks both controls. Any other text, including "1", "true", an empty line and "On "
// with a trailing blank, unchecks them.
TEST_P(CheckValue, ChecksOnlyOnInAnyCase) {
  const bool want = GetParam().checked;
  chFlopX->setChecked(!want);
  mgsOKEn->setChecked(!want);
  LoadCfgText(" { chFlopX }\r\n" + GetParam().value + "\r\n { mgsOKEn }\r\n" + GetParam().value +
              "\r\n");
  EXPECT_EQ(chFlopX->isChecked(), want);
  EXPECT_EQ(mgsOKEn->isChecked(), want);
}

INSTANTIATE_TEST_SUITE_P(Values, CheckValue,
                         testing::Values(CheckCase{"on", "on", true}, CheckCase{"On", "On", true},
                                         CheckCase{"ON", "ON", true}, CheckCase{"oN", "oN", true},
                                         CheckCase{"Off", "Off", false},
                                         CheckCase{"One", "1", false},
                                         CheckCase{"True", "true", false},
                                         CheckCase{"Empty", "", false},
                                         CheckCase{"OnWithBlank", "On ", false}),
                         [](const auto &info) { return std::string(info.param.label); });

// A header plus a name line alone, and a name line plus a value with no header, are both two-line
// files and change nothing. With a header before them, the same name and value are read.
TEST_F(SettingsForm, TwoLineFileIsIgnored) {
  WriteBytes(cfg(), kCfgHeader + " { sWidth }\r\n");
  ASSERT_TRUE(LoadSettings(components, cfg()));
  WriteBytes(cfg(), " { sWidth }\r\n12.00");
  ASSERT_TRUE(LoadSettings(components, cfg()));
  EXPECT_DOUBLE_EQ(sWidth->value(), 60);
  // The same two lines with a value line are read.
  LoadCfgText(" { sWidth }\r\n12.00\r\n");
  EXPECT_DOUBLE_EQ(sWidth->value(), 12);
}

// Names match only with the same letter case: "swidth" and "SWIDTH" find nothing, and only the
// last section sets the value. SetComponent returns false when no component has that exact name.
TEST_F(SettingsForm, NamesAreComparedWithTheirLetterCase) {
  LoadCfgText(" { swidth }\r\n12.00\r\n { SWIDTH }\r\n13.00\r\n { sWidth }\r\n14.00\r\n");
  EXPECT_DOUBLE_EQ(sWidth->value(), 14);
  EXPECT_FALSE(SetComponent(components, "swidth", "15", TSettingsFileKind::Settings));
  EXPECT_TRUE(SetComponent(components, "sWidth", "15", TSettingsFileKind::Settings));
  EXPECT_DOUBLE_EQ(sWidth->value(), 15);
}

// The unknown section's two value lines are both skipped up to the next name line, so the "12.00"
// never reaches sWidth. Sections for controls the settings file does not store change nothing.
// Reading still goes on, so chFlopX does get Off.
TEST_F(SettingsForm, UnknownNamesAndOtherKindsAreSkippedWithTheirLines) {
  LoadCfgText(" { nothing }\r\nOn\r\n12.00\r\n"
              " { lTitle }\r\nOn\r\n"
              " { bGo }\r\nOn\r\n"
              " { mOpen }\r\nOn\r\n"
              " { mManual }\r\nOn\r\n"
              " { cComponentType }\r\nKondenzátor\r\n"
              " { N1 }\r\nOn\r\n"
              " { chFlopX }\r\nOff\r\n");
  EXPECT_EQ(lTitle->text(), "Šírka dosky");
  EXPECT_FALSE(mOpen->isChecked());
  EXPECT_FALSE(mManual->isChecked());
  EXPECT_EQ(cComponentType->currentText(), "Odpor");
  EXPECT_DOUBLE_EQ(sWidth->value(), 60);
  EXPECT_FALSE(chFlopX->isChecked());
  // Value controls are no captions, and the language file does not reach them.
  LoadLngText(" { sWidth }\r\n12.00\r\n { eProbeCmd }\r\nText\r\n { lTitle }\r\nNadpis\r\n");
  EXPECT_DOUBLE_EQ(sWidth->value(), 60);
  EXPECT_EQ(eProbeCmd->text(), "G38.2 Z-5 F50");
  EXPECT_EQ(lTitle->text(), "Nadpis");
}

TEST_F(SettingsForm, LastValueLineOfASectionWins) {
  LoadCfgText(" { sWidth }\r\n10.00\r\n20.00\r\n { eProbeCmd }\r\nA\r\nB\r\n");
  EXPECT_DOUBLE_EQ(sWidth->value(), 20);
  EXPECT_EQ(eProbeCmd->text(), "B");
  // Two signals show that each value line is applied in turn and the last one stays.
  EXPECT_EQ(signals_["sWidth"], 2);
}

// A memo section without the marker adds its lines to the existing text. The marker is matched in
// any letter case, and each one drops the lines gathered before it: A and B are dropped, and C and
// D remain.
TEST_F(SettingsForm, MemoWithoutClearAddsAndAnyCaseClearEmpties) {
  LoadCfgText(" { mPrecode }\r\nM3\r\n");
  EXPECT_EQ(mPrecode->toPlainText(), "G21\nG90\nM3");
  LoadCfgText(" { mPrecode }\r\nA\r\n__clear__\r\nB\r\n__Clear__\r\nC\r\nD\r\n");
  EXPECT_EQ(mPrecode->toPlainText(), "C\nD");
  // One signal per load shows the memo's lines are gathered first and set in a single step.
  EXPECT_EQ(signals_["mPrecode"], 2); // set once per section
}

// The saved memo line " { sWidth }" is read back as a name line, so the memo ends at "G21" and
// "99.00" goes to sWidth.
TEST_F(SettingsForm, MemoLineShapedLikeANameLineStartsThatSection) {
  mPrecode->setPlainText("G21\n { sWidth }\n99.00");
  ASSERT_TRUE(SaveSettings(components, cfg()));
  mPrecode->setPlainText("x");
  ASSERT_TRUE(LoadSettings(components, cfg()));
  EXPECT_EQ(mPrecode->toPlainText(), "G21");
  EXPECT_DOUBLE_EQ(sWidth->value(), 99);
}

TEST_F(SettingsForm, NameLineWithTextAroundTheBraces) {
  // Text before the opening brace and after the closing brace does not stop the name from being
  // found.
  LoadCfgText("xx { sWidth } yy\r\n33.00\r\n");
  EXPECT_DOUBLE_EQ(sWidth->value(), 33);
}

TEST_F(SettingsForm, HandlersRunOnlyWhenTheValueDiffers) {
  mgsOKEn->setChecked(true);
  ASSERT_TRUE(SaveSettings(components, cfg()));
  ASSERT_TRUE(SaveLNG(components, lng()));
  signals_.clear();
  ASSERT_TRUE(LoadSettings(components, cfg()));
  ASSERT_TRUE(LoadLNG(components, lng()));
  // The failure message is built only when the check fails, which is when the map has an entry to
  // name.
  EXPECT_TRUE(signals_.empty()) << signals_.begin()->first;

  // Every stored control gets a new value here, and each one must fire exactly once.
  LoadCfgText(" { sWidth }\r\n61.00\r\n { sCount }\r\n8 ks\r\n { eProbeCmd }\r\nG0\r\n"
              " { comSpeed }\r\n9600\r\n { cEditable }\r\nnc\r\n { chFlopX }\r\nOff\r\n"
              " { mPrecode }\r\n__CLEAR__\r\nG20\r\n { mgsOKEn }\r\nOff\r\n");
  LoadLngText(" { mOpen }\r\nOtvor\r\n");
  const std::map<std::string, int> once{{"sWidth", 1},  {"sCount", 1},    {"eProbeCmd", 1},
                                        {"comSpeed", 1}, {"cEditable", 1}, {"chFlopX", 1},
                                        {"mPrecode", 1}, {"mgsOKEn", 1},   {"mOpen", 1}};
  EXPECT_EQ(signals_, once);
}

// The cases run in sequence on the same controls, so text that is not a number keeps the value
// left by the case before. "abc" keeps the 0 and 0 from "-3". "12.5" sets the width but leaves the
// count at 0. "9 ks" sets the count to 9 while the width keeps 7. "99999999999" clamps to 300 and
// 100.
TEST_F(SettingsForm, SpinBoxesClampAndKeepTheirValueOnNonNumbers) {
  struct Case {
    std::string text;
    double width;
    int count;
  } cases[] = {{"500", 300, 100},   {"-3", 0, 0},        {"abc", 0, 0},      {"12.5", 12.5, 0},
               {" 7 ", 7, 7},       {"9 ks", 7, 9},      {"99999999999", 300, 100},
               {"nan", 300, 100},   {"inf", 300, 100},   {"", 300, 100},     {"1,5", 300, 100}};
  for (const Case &c : cases) {
    SetComponent(components, "sWidth", c.text, TSettingsFileKind::Settings);
    SetComponent(components, "sCount", c.text, TSettingsFileKind::Settings);
    EXPECT_DOUBLE_EQ(sWidth->value(), c.width) << c.text;
    EXPECT_EQ(sCount->value(), c.count) << c.text;
  }
}

// A fixed combo ignores "57600" because it is not one of its items. The editable combo takes any
// text, and when the text matches an item, the index follows it, as with "knc" at index 1.
TEST_F(SettingsForm, ComboTakesOnlyItsItemsUnlessEditable) {
  LoadCfgText(" { comSpeed }\r\n57600\r\n { cEditable }\r\nngc\r\n");
  EXPECT_EQ(comSpeed->currentText(), "115200");
  EXPECT_EQ(cEditable->currentText(), "ngc");
  LoadCfgText(" { comSpeed }\r\n9600\r\n { cEditable }\r\nknc\r\n");
  EXPECT_EQ(comSpeed->currentIndex(), 0);
  EXPECT_EQ(cEditable->currentIndex(), 1);
  EXPECT_EQ(cEditable->currentText(), "knc");
}

// A missing file counts as success. No signal fires and no message is written.
TEST_F(SettingsForm, MissingFileChangesNothing) {
  std::string error;
  EXPECT_TRUE(LoadSettings(components, dir.file("none.cfg"), &error));
  EXPECT_TRUE(LoadLNG(components, dir.file("none.lng"), &error));
  EXPECT_TRUE(signals_.empty());
  EXPECT_TRUE(error.empty());
}

// Loads every prefix of a valid file, then a pseudo-random byte stream with name lines mixed in.
// Each load must return true, and sWidth must stay within its range.
TEST_F(SettingsForm, DamagedFilesNeverCrash) {
  mPrecode->setPlainText("G21\nG90\nM3 S12000\n(koniec)");
  ASSERT_TRUE(SaveSettings(components, cfg()));
  ASSERT_TRUE(SaveLNG(components, lng()));
  const std::string cfgBytes = ReadBytes(cfg());
  const std::string lngBytes = ReadBytes(lng());
  const std::string damaged = dir.file("damaged");
  for (size_t n = 0; n <= cfgBytes.size(); n++) {
    WriteBytes(damaged, cfgBytes.substr(0, n));
    ASSERT_TRUE(LoadSettings(components, damaged));
  }
  for (size_t n = 0; n <= lngBytes.size(); n++) {
    WriteBytes(damaged, lngBytes.substr(0, n));
    ASSERT_TRUE(LoadLNG(components, damaged));
  }
  std::string binary;
  uint32_t x = 12345;
  // A fixed linear congruential sequence, so every run feeds the loader the same bytes.
  for (int i = 0; i < 20000; i++) {
    x = x * 1103515245u + 12345u;
    binary += static_cast<char>(x >> 16);
    if (i % 97 == 0)
      binary += " { sWidth }\n";
  }
  // The explicit length keeps the embedded NUL bytes, which a plain C string would stop at.
  binary += std::string("\0\0 { eProbeCmd }\r\n\xff\xfe\0x\r\n", 22);
  WriteBytes(damaged, binary);
  EXPECT_TRUE(LoadSettings(components, damaged));
  EXPECT_TRUE(LoadLNG(components, damaged));
  EXPECT_GE(sWidth->value(), 0);
  EXPECT_LE(sWidth->value(), 300);
}

TEST_F(SettingsForm, UnreadableFileIsReported) {
  // A folder at the settings path makes the file unreadable, so the load fails with a message and
  // the values stay unchanged.
  ASSERT_EQ(mkdir(cfg().c_str(), 0755), 0);
  std::string error;
  EXPECT_FALSE(LoadSettings(components, cfg(), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_DOUBLE_EQ(sWidth->value(), 60);
}

// A save into a missing folder fails with a message. A save cut off by the file size limit must
// fail as well, while the earlier file stays byte for byte and no extra file is left in the
// folder.
TEST_F(SettingsForm, FailedWriteKeepsTheEarlierFile) {
  ASSERT_TRUE(SaveSettings(components, cfg()));
  const std::string before = ReadBytes(cfg());
  std::string error;
  EXPECT_FALSE(SaveSettings(components, dir.file("no/such/folder.cfg"), &error));
  EXPECT_FALSE(error.empty());

  // A write cut short (as on a full disk) leaves the earlier file whole.
  mPrecode->setPlainText(QString(200000, 'G'));
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = 4096;
  // SIGXFSZ is ignored, so exceeding the limit makes the write fail with an error instead of
  // ending the process.
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  error.clear();
  const bool written = SaveSettings(components, cfg(), &error);
  // The limit and the signal handler are restored before any check, so a failing check never
  // leaves them in place.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadBytes(cfg()), before);
  // Exactly one entry in the folder means the interrupted save left no partial file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

} // namespace
