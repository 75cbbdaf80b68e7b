// G-code settings of the window: the change handlers that push the controls
// into the generator, the GRBL and PROXXON presets and the assembly of the
// bottom-side and top-side programs into their memos.
#include "app/gcode_settings.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTextBlock>
#include <QTime>
#include <QTimer>

#include "app/busy.h"
#include "app/mineform.h"
#include "gcode/zk3gcode.h"

std::vector<std::string> gCodeUpLines, gCodeDownLines;

std::vector<std::string> MemoTextLines(const QPlainTextEdit *memo) {
  std::vector<std::string> lines;
  const QTextDocument *doc = memo->document();
  if (doc->isEmpty())
    return lines;
  lines.reserve(static_cast<size_t>(doc->blockCount()));
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
    lines.push_back(b.text().toStdString());
  return lines;
}

void SetMemoLines(QPlainTextEdit *memo, const std::vector<std::string> &lines) {
  std::string text;
  size_t total = 0;
  for (const std::string &l : lines)
    total += l.size() + 1;
  text.reserve(total);
  for (size_t i = 0; i < lines.size(); i++) {
    if (i)
      text += '\n';
    text += lines[i];
  }
  memo->setPlainText(QString::fromStdString(text));
}

namespace {

// The setting groups, each pushed by one handler.
enum : unsigned { gsBegin = 1, gsEnd = 2, gsLevels = 4, gsFlop = 8, gsTopSide = 16 };

// Groups changed while the machine worked; they reach the generator once it
// is idle again, so a running job never changes depth or mirroring halfway.
unsigned PendingGroups = 0;

const char *PushGroup(TForm1 &f, unsigned group) {
  switch (group) {
  case gsBegin:
    SetgCodeBegin(f.sBeginX->value(), f.sBeginY->value(), f.sBeginZ->value());
    return "Súradnice začiatočného bodu sú uložené.";
  case gsEnd:
    SetgCodeFinish(f.sEndX->value(), f.sEndY->value(), f.sEndZ->value());
    return "Súradnice konečného bodu sú uložené.";
  case gsLevels:
    SetgCodeZParameter(f.sZeroZ->value(), f.sCutZ->value(), f.sCopperZ->value(), f.sMoveZ->value());
    return "Súradnice vrstiev sú uložené.";
  case gsFlop:
    SetgCodeFlopXY(f.chFlopX->isChecked(), f.chFlopY->isChecked());
    SetgCodeBackSideFlopXY(f.chBFlopX->isChecked(), f.chBFlopY->isChecked());
    return "Nastavenia prevrátenia boli uložené.";
  default:
    SetgCodeBackSideLayer(f.chTopEnDrill->isChecked(), f.chTopEnCut->isChecked(),
                          f.chTopEnContour->isChecked());
    return "Nastavenia boli uložené.";
  }
}

void PushPendingWhenIdle() {
  if (!Form1 || PendingGroups == 0)
    return;
  if (MachineWorks()) {
    QTimer::singleShot(200, Form1, PushPendingWhenIdle);
    return;
  }
  const char *message = nullptr;
  for (unsigned g = gsBegin; g <= gsTopSide; g <<= 1)
    if (PendingGroups & g)
      message = PushGroup(*Form1, g);
  PendingGroups = 0;
  Disp(message);
}

// One group's handler: pushes now (with its confirmation, unless the
// settings file is being restored), or later when the machine works.
void PushSetting(TForm1 &f, unsigned group) {
  if (MachineWorks()) {
    if (PendingGroups == 0)
      QTimer::singleShot(200, &f, PushPendingWhenIdle);
    PendingGroups |= group;
    Disp("Fréza pracuje: nastavenie sa použije po dokončení práce.");
    return;
  }
  const char *message = PushGroup(f, group);
  if (!f.Restoring())
    Disp(message);
}

void SetPreset(TForm1 &f, const QStringList &header, const QStringList &trailer, const char *ext) {
  f.mPrecode->setPlainText(header.join('\n'));
  f.mPostcode->setPlainText(trailer.join('\n'));
  f.egCodeExt->setText(ext);
}

// "; Datum: " with the system's short date and long time.
std::string DateLine() {
  const QLocale sys = QLocale::system();
  return "; Datum: " + sys.toString(QDate::currentDate(), QLocale::ShortFormat).toStdString() + " " +
         sys.toString(QTime::currentTime(), QLocale::LongFormat).toStdString();
}

// Adds a block of lines as the memo adds a piece: the lines, then the line
// break that ends the piece (one empty line).
void AddBlock(std::vector<std::string> &program, const std::vector<std::string> &block) {
  program.insert(program.end(), block.begin(), block.end());
  program.emplace_back();
}

std::vector<std::string> AssembleProgram(TForm1 &f, void (*generate)()) {
  std::vector<std::string> program;
  if (f.chAddName->isChecked())
    program.push_back("; Nazov: " + MyName);
  if (f.chAddDate->isChecked())
    program.push_back(DateLine());
  AddBlock(program, MemoTextLines(f.mPrecode));
  gCodeText.clear();
  generate();
  AddBlock(program, gCodeText);
  AddBlock(program, MemoTextLines(f.mPostcode));
  return program;
}

} // namespace

void TForm1::sBeginXChange() { PushSetting(*this, gsBegin); }
void TForm1::sEndXChange() { PushSetting(*this, gsEnd); }
void TForm1::sMoveZChange() { PushSetting(*this, gsLevels); }
void TForm1::chFlopXChange() { PushSetting(*this, gsFlop); }
void TForm1::chTopEnDrillChange() { PushSetting(*this, gsTopSide); }

// The presets replace header, trailer and extension; a job reads header and
// trailer while it runs, so they wait until it has ended.
void TForm1::bGRBLClick() {
  if (RefuseWhileBusy())
    return;
  SetPreset(*this,
            {"; Spustenie motora, rychlost 1000", "M4 S500", "G4 P1", "M4 S1000", "; Chladenie: Zapnut",
             "M8", "; Data su v mm", "G21", "; Rychlost posuvu", "F15", "; Absolutne kotovanie", "G90"},
            {"; Chaldenie: Vypnut", "M9", "; Koniec", "M2"}, "nc");
}

void TForm1::bProxxonClick() {
  if (RefuseWhileBusy())
    return;
  SetPreset(*this,
            {"; Spustenie motora, rychlost 5000", "M10 O6.1", "; Rychlost posuvu", "F1",
             "; Absolutne kotovanie", "G90"},
            {"; Motor: Vypnut", "M10 O6.0", "; Koniec", "G99"}, "knc");
}

void TForm1::creategCode() {
  if (mOptimalizeEn->isChecked())
    OptimalizeOrder();
  gCodeUpLines = AssembleProgram(*this, DrawToGcode);
  SetMemoLines(gCode_Up, gCodeUpLines);
  gCodeDownLines = AssembleProgram(*this, DrawBackSideToGcode);
  SetMemoLines(gCode_Down, gCodeDownLines);
}

void TForm1::mCreateGCodeClick() {
  if (RefuseWhileBusy())
    return;
  creategCode();
}

void TForm1::WireGCodeSettings() {
  auto spin = qOverload<double>(&QDoubleSpinBox::valueChanged);
  for (QDoubleSpinBox *s : {sBeginX, sBeginY, sBeginZ})
    connect(s, spin, this, [this] { sBeginXChange(); });
  for (QDoubleSpinBox *s : {sEndX, sEndY, sEndZ})
    connect(s, spin, this, [this] { sEndXChange(); });
  for (QDoubleSpinBox *s : {sZeroZ, sCutZ, sCopperZ, sMoveZ})
    connect(s, spin, this, [this] { sMoveZChange(); });
  for (QCheckBox *c : {chFlopX, chFlopY, chBFlopX, chBFlopY})
    connect(c, &QCheckBox::toggled, this, [this] { chFlopXChange(); });
  for (QCheckBox *c : {chTopEnDrill, chTopEnCut, chTopEnContour})
    connect(c, &QCheckBox::toggled, this, [this] { chTopEnDrillChange(); });
  connect(bGRBL, &QPushButton::clicked, this, [this] { bGRBLClick(); });
  connect(mSetGRBL, &QAction::triggered, this, [this] { bGRBLClick(); });
  connect(bProxxon, &QPushButton::clicked, this, [this] { bProxxonClick(); });
  connect(mSetProxxon, &QAction::triggered, this, [this] { bProxxonClick(); });
  connect(mCreateGCode, &QAction::triggered, this, [this] { mCreateGCodeClick(); });
}
