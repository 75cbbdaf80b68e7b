// G-code settings pushed into the generator, the two presets and the
// assembly of the two programs, driven through the window's controls.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/busy.h"
#include "app/gcode_settings.h"
#include "gcode/zk3gcode.h"
#include "model/zk3atom.h"
#include "tests/app/window_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// The header of the GRBL preset, line by line. Start-up fills an empty header with it, and
// `mSetGRBL` restores it.
const Lines GrblHeader = {"; Spustenie motora, rychlost 1000", "M4 S500", "G4 P1", "M4 S1000",
                          "; Chladenie: Zapnut", "M8", "; Data su v mm", "G21", "; Rychlost posuvu",
                          "F15", "; Absolutne kotovanie", "G90"};
// The trailer of the GRBL preset. The expected text must match the preset exactly.
const Lines GrblTrailer = {"; Chaldenie: Vypnut", "M9", "; Koniec", "M2"};

// Joins the parts in the given order, so an expected program can be written as header, block and
// trailer.
Lines Concat(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines &p : parts)
    all.insert(all.end(), p.begin(), p.end());
  return all;
}

// What the generator makes of the current board for one side.
Lines Generated(void (*generate)()) {
  // Cleared first so that the returned lines hold only this side's output.
  gCodeText.clear();
  generate();
  return gCodeText;
}

TEST(GCodePresets, GrblAndProxxonReplaceHeaderTrailerAndExtension) {
  WindowFixture w;
  TForm1 &f = w.start();
  // Start-up filled the empty header with the GRBL preset.
  EXPECT_EQ(MemoTextLines(f.mPrecode), GrblHeader);
  // The header is edited before the preset to show that the preset overwrites the user's own text.
  f.mPrecode->setPlainText("my own");
  f.bProxxon->click();
  EXPECT_EQ(MemoTextLines(f.mPrecode), (Lines{"; Spustenie motora, rychlost 5000", "M10 O6.1",
                                              "; Rychlost posuvu", "F1", "; Absolutne kotovanie", "G90"}));
  EXPECT_EQ(MemoTextLines(f.mPostcode), (Lines{"; Motor: Vypnut", "M10 O6.0", "; Koniec", "G99"}));
  EXPECT_EQ(f.egCodeExt->text(), "knc");
  f.mSetGRBL->trigger();
  EXPECT_EQ(MemoTextLines(f.mPrecode), GrblHeader);
  EXPECT_EQ(MemoTextLines(f.mPostcode), GrblTrailer);
  EXPECT_EQ(f.egCodeExt->text(), "nc");
}

TEST(GCodeAssembly, ProgramsAreHeaderGeneratedBlockAndTrailerEachEndedByAnEmptyLine) {
  WindowFixture w;
  TForm1 &f = w.start();
  aAppend(tHole, tCut, 1000, 1000, 0, 0, 80, 0, "");
  aAppend(tWay, tBackCp, 500, 500, 1500, 500, 0, 0, "");
  f.mCreateGCode->trigger();
  // Each program is laid out as header, empty line, generated block, empty line, trailer, empty
  // line. The top side comes from `DrawToGcode` and the bottom side from `DrawBackSideToGcode`.
  EXPECT_EQ(MemoTextLines(f.gCode_Up), Concat({GrblHeader, {""}, Generated(DrawToGcode), {""}, GrblTrailer, {""}}));
  EXPECT_EQ(MemoTextLines(f.gCode_Down),
            Concat({GrblHeader, {""}, Generated(DrawBackSideToGcode), {""}, GrblTrailer, {""}}));
  // `gCodeUpLines` holds the same lines that the top memo shows.
  EXPECT_EQ(gCodeUpLines, MemoTextLines(f.gCode_Up));

  // Empty header and trailer give one empty line each.
  f.mPrecode->clear();
  f.mPostcode->clear();
  f.creategCode();
  // An empty header and an empty trailer each still leave one empty line, alongside the separator
  // lines.
  EXPECT_EQ(MemoTextLines(f.gCode_Up), Concat({{""}, Generated(DrawToGcode), {""}, {""}}));

  // Name and date lines come first, without an empty line after them.
  f.chAddName->setChecked(true);
  f.chAddDate->setChecked(true);
  MyName = "board";
  f.creategCode();
  for (QPlainTextEdit *memo : {f.gCode_Up, f.gCode_Down}) {
    const Lines lines = MemoTextLines(memo);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "; Nazov: board");
    EXPECT_EQ(lines[1].rfind("; Datum: ", 0), 0u) << lines[1];
    // The prefix "; Datum: " has 9 characters, so more than 12 means at least four characters of
    // date follow it.
    EXPECT_GT(lines[1].size(), 12u);
    EXPECT_EQ(lines[2], "");
  }
}

TEST(GCodeAssembly, AutomaticOptimisationReordersTheBoardFirst) {
  WindowFixture w;
  TForm1 &f = w.start();
  for (int x : {3000, 100, 2000, 1000})
    aAppend(tHole, tCut, x, 100, 0, 0, 80, 0, "");
  // With automatic optimisation on, assembling the programs reorders the board first. The test
  // only checks that the order appended above changed.
  f.mOptimalizeEn->setChecked(true);
  f.creategCode();
  std::vector<int> xs;
  for (pAtom a = aBase; a; a = a->Next)
    xs.push_back(a->X);
  EXPECT_NE(xs, (std::vector<int>{3000, 100, 2000, 1000}));
}

// Each group's controls push into the generator with their confirmation.
TEST(GCodeSettings, ControlsPushTheirGroupWithAMessage) {
  WindowFixture w;
  TForm1 &f = w.start();
  // Each case pairs a control change with a check on the generator's globals and the confirmation
  // that the change must show.
  struct Case {
    std::function<void()> change;
    std::function<bool()> pushed;
    const char *message;
  } cases[] = {
      {[&] { f.sBeginY->setValue(12.5); }, [] { return BeginY == 1250; }, "Súradnice začiatočného bodu sú uložené."},
      {[&] { f.sEndZ->setValue(7); }, [] { return EndZ == 700; }, "Súradnice konečného bodu sú uložené."},
      {[&] { f.sCutZ->setValue(-1.5); }, [] { return CutZ == -150; }, "Súradnice vrstiev sú uložené."},
      {[&] { f.chBFlopY->setChecked(true); }, [] { return BFlopY && BFlopX; }, "Nastavenia prevrátenia boli uložené."},
      {[&] { f.chTopEnCut->setChecked(true); }, [] { return BEnCut && !BEnDrill; }, "Nastavenia boli uložené."},
  };
  for (const Case &c : cases) {
    // The panel is blanked before each change, so the text read afterwards comes from that change
    // alone.
    f.setPanelText(0, "", false);
    c.change();
    EXPECT_TRUE(c.pushed()) << c.message;
    EXPECT_EQ(f.panelText(0), QString::fromUtf8(c.message));
  }
}

// Restored settings reach the generator at start-up, without messages.
TEST(GCodeSettings, RestoredValuesReachTheGeneratorQuietly) {
  WindowFixture w;
  // A minimal configuration: the file's first line, then for each control a " { name }" line
  // followed by its value. Millimetre values are stored as hundredths, so "10.00" becomes 1000 and
  // "-1.50" becomes -150. `__CLEAR__` empties the header, and this wins over the GRBL fill at
  // start-up.
  WriteBytes(w.dir().file("Tarnfel2.cfg"),
             "{ Configure file for application Tarnfel }\r\n { sBeginX }\r\n10.00\r\n"
             " { chFlopX }\r\nOn\r\n { sCutZ }\r\n-1.50\r\n { mPrecode }\r\n__CLEAR__\r\n");
  TForm1 &f = w.start();
  EXPECT_EQ(BeginX, 1000);
  EXPECT_EQ(CutZ, -150);
  EXPECT_TRUE(FlopX);
  EXPECT_TRUE(f.mPrecode->toPlainText().isEmpty()); // the stored empty header wins
  EXPECT_NE(f.panelText(0), QString::fromUtf8("Súradnice vrstiev sú uložené."));
  EXPECT_NE(f.panelText(0), QString::fromUtf8("Súradnice začiatočného bodu sú uložené."));
}

// While the machine works a depth change waits for the end of the work, and
// the presets and the assembly refuse.
TEST(GCodeSettings, ChangesWaitWhileTheMachineWorks) {
  WindowFixture w;
  TForm1 &f = w.start();
  const int32_t cut = CutZ;
  // While a job runs, the depth change is held back, the Proxxon preset leaves the extension at
  // "nc", and assembly leaves the top memo empty.
  BusyTask = MachineTask::Job;
  f.sCutZ->setValue(-3);
  f.bProxxon->click();
  f.mCreateGCode->trigger();
  EXPECT_EQ(CutZ, cut);
  EXPECT_EQ(f.egCodeExt->text(), "nc");
  EXPECT_TRUE(f.gCode_Up->toPlainText().isEmpty());
  BusyTask = MachineTask::None;
  QElapsedTimer t;
  t.start();
  // After the job ends, events are processed for up to 3 seconds until the held change arrives: -3
  // mm becomes -300, with its confirmation.
  while (CutZ == cut && t.elapsed() < 3000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(CutZ, -300);
  EXPECT_EQ(f.panelText(0), QString::fromUtf8("Súradnice vrstiev sú uložené."));
}

} // namespace
