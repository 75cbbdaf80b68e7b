// Job streaming: the board is milled atom by atom, each atom's lines sent
// one at a time, every line waiting for the machine's answer before the
// next one goes out. The job list shows what is done, the line list what
// is in flight.
#include "machine/jobsender.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include "app/busy.h"
#include "app/canvas.h"
#include "app/mineform.h"
#include "app/operation_list.h"
#include "gcode/zk3gcode.h"
#include "machine/console.h"
#include "machine/joblist.h"
#include "machine/jobsender_core.h"
#include "machine/machinerun.h"
#include "machine/qserial.h"
#include "render/zk3graphics.h"
#include "render/zk3graphics_bitmap.h"

// ---- Shared by the job and face milling ----

std::vector<std::string> PreparedMemoLines(const QPlainTextEdit *Memo) {
  std::vector<std::string> lines;
  for (const QString &l : Memo->toPlainText().split('\n'))
    lines.push_back(l.toStdString());
  return PrepareJobLines(lines);
}

void AppendCodeLines(QListWidget *List, const std::vector<std::string> &Lines) {
  for (const std::string &l : Lines) {
    auto *item = new QListWidgetItem(QString::fromStdString(l));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    List->addItem(item);
  }
}

void StreamCodeLines(TForm1 &f, const std::vector<std::string> &Lines) {
  f.gsCodeList->clear();
  AppendCodeLines(f.gsCodeList, Lines);
  f.SendCodeList();
}

// ---- The job list: row k belongs to the k-th atom of the board ----

namespace {

int JobRows() { return Form1->gsAtomList->Count(); }

void JobRowTick(int k, bool On) { Form1->gsAtomList->SetTicked(k, On); }

// Shows one atom's new state: its row, and its part of the board picture
// only (a whole redraw per atom would make a job quadratic in the board).
void JobShowAtom(pAtom a, int k) {
  if (k < JobRows()) {
    if (a->Lighed)
      Form1->gsAtomList->SetCurrentRow(k);
    JobRowTick(k, a->Select);
  }
  if (MyBitmap.isNull())
    return;
  {
    QPainter pic(&MyBitmap);
    AddToCanvas(pic, AtomColour(*a), a);
  }
  Form1->PaintBox->update(AtomPixelBox(*a));
}

bool IsPartialStart(TForm1 &f, QObject *Sender) {
  return Sender == f.fsStart || Sender == f.fsStartWay || Sender == f.fsStartDrill ||
         Sender == f.fsStartCut;
}

// Commands that would change the board refuse while the job runs; should
// the board list still have been replaced (its head moved), the job stops
// rather than walk atoms that may be gone.
bool BoardKept(pAtom Head) {
  if (aBase == Head)
    return true;
  StreamLog.StopReason = "Doska sa počas práce zmenila.";
  sStopBtn = true;
  return false;
}

// One atom: highlighted while its lines stream; marked done only when the
// stream was not cut short, so a resume mills it again. False when the
// board was replaced meanwhile (the atom is then not touched again).
bool AtomChunk(TForm1 &f, pAtom Head, pAtom p, int k, bool Back) {
  p->Lighed = true;
  JobShowAtom(p, k);
  if (Back)
    AddBackLayerTogCode(p);
  else
    AddTogCode(p);
  const bool complete = f.gsCopyGCodeList();
  if (!BoardKept(Head))
    return false;
  p->Lighed = false;
  if (complete)
    p->Select = true;
  JobShowAtom(p, k);
  return true;
}

// Everything but the outline in list order, then the outline (first side
// only). The walk keeps its own cursor: the event pumps inside a chunk run
// repaints and list handlers that move the shared one.
void StreamAtoms(TForm1 &f, bool Back) {
  const pAtom head = aBase;
  int k = 0;
  for (pAtom p = aBase; p && !sStopBtn; p = p->Next, k++) {
    if (p->Layer == tContour || p->Select)
      continue;
    gCodeText.clear();
    if ((Back ? p->Layer == tBackCp : p->Layer != tBackCp) && !AtomChunk(f, head, p, k, Back))
      return;
  }
  if (Back)
    return;
  k = 0;
  for (pAtom p = aBase; p && !sStopBtn; p = p->Next, k++) {
    if (p->Layer != tContour || p->Select)
      continue;
    gCodeText.clear();
    if (!AtomChunk(f, head, p, k, false))
      return;
  }
}

// The preset of a partial start: its selection first (it compares hole
// sizes with the tool in force before the preset), then the tool diameter,
// the depth and the feed line when its box is ticked.
std::string ApplyPartialPreset(TForm1 &f, QObject *Sender) {
  struct Preset {
    QObject *button;
    QAction *selection;
    QCheckBox *enable;
    QDoubleSpinBox *diameter, *depth, *field;
    QSpinBox *feed;
  } presets[] = {
      {f.fsStartWay, f.MenuItem50, f.fsCupperEn, f.fsCupperD, f.fsCupperZ, f.sCopperZ, f.fsCupperS},
      {f.fsStartDrill, f.MenuItem51, f.fsDrillEn, f.fsDrillD, f.fsDrillZ, f.sCutZ, f.fsDrillS},
      {f.fsStartCut, f.MenuItem52, f.fsCutEn, f.fsCutD, f.fsCutZ, f.sCutZ, f.fsCutS},
  };
  for (const Preset &p : presets) {
    if (Sender != p.button)
      continue;
    f.SelCncPopup(p.selection);
    if (!p.enable->isChecked())
      return {};
    f.sDrill->setValue(p.diameter->value());
    p.field->setValue(p.depth->value());
    return "F" + p.feed->text().toStdString();
  }
  return {};
}

// The lines a job takes from the window when it starts: the header (and a
// partial start's feed line) and the trailer. They are checked then and
// sent as they were taken, whatever is typed into the memos meanwhile.
struct TJobFrame {
  std::vector<std::string> Header, Trailer;
};

TJobFrame TakeJobFrame(TForm1 &f, const std::string &Feed) {
  TJobFrame frame{PreparedMemoLines(f.mPrecode), PreparedMemoLines(f.mPostcode)};
  if (!Feed.empty())
    frame.Header.push_back(Feed);
  return frame;
}

// Header, the atoms from the begin point, the end move and the trailer;
// after a stop the rest is loaded but not sent. Then the machine is waited
// for until it has run the moves it took.
void StreamJob(TForm1 &f, bool Back, const TJobFrame &Frame) {
  StreamCodeLines(f, Frame.Header);
  if (Back)
    gCode_GoToBackBegin();
  else
    gCode_GoToBegin();
  StreamAtoms(f, Back);
  gCodeText.clear();
  if (Back)
    gCode_GotoBackEnd();
  else
    gCode_GotoEnd();
  f.gsCopyGCodeList();
  StreamCodeLines(f, Frame.Trailer);
  RunFinish();
}

} // namespace

// ---- Streaming ----

bool TForm1::SendCodeList() {
  if (sStopBtn)
    return false;
  const int n = gsCodeList->count();
  for (int i = 0; i < n; i++) {
    QListWidgetItem *item = gsCodeList->item(i);
    if (!item)
      return true;
    const std::string line = item->text().toStdString();
    if (line.empty())
      continue;
    if (line == "PAUSE") {
      if (!RunPause(500))
        return false;
      continue;
    }
    gsCodeList->setCurrentRow(i);
    const TLineWait w = SendRunLine(*this, line, true);
    if (w == TLineWait::Stopped)
      return false;
    if (w == TLineWait::Ok)
      item->setCheckState(Qt::Checked);
    if (w == TLineWait::Refused)
      StreamLog.Refused++;
  }
  return true;
}

bool TForm1::gsCopyGCodeList() {
  if (gCodeText.empty())
    return true;
  gsCodeList->clear();
  AppendCodeLines(gsCodeList, PrepareJobLines(gCodeText));
  return SendCodeList();
}

void TForm1::gsStartClick(QObject *Sender) {
  if (RefuseWhileBusy())
    return;
  const bool partial = IsPartialStart(*this, Sender);
  // The optimisation clears every mark, so a resume keeps the order it has;
  // after a reorder the job list follows the board again.
  if (mOptimalizeEn->isChecked() && Sender != gsStartCh) {
    mOptimalize->trigger();
    comCreateList();
  }
  if (Sender == gsStart || Sender == fsStart) {
    aSelectAllAtom(false);
    comRecheckList();
  }
  const std::string feed = ApplyPartialPreset(*this, Sender);

  // Nothing above handles events: the machine is marked busy before the
  // first pump, so that a second click (a double click) refuses.
  RunBegin(MachineTask::Job);
  gsStart->setEnabled(false);
  if (partial)
    pcSender->setCurrentIndex(1);
  QCoreApplication::processEvents();
  // The header, a partial start's feed line and the trailer are the lines
  // the user wrote; the board's lines are the generator's own.
  const TJobFrame frame = TakeJobFrame(*this, feed);
  const bool safe = RunLinesSafe(frame.Header) && RunLinesSafe(frame.Trailer);
  if (safe && EnsureConnected(*this)) {
    const bool back = comBack->isChecked();
    sRunning = true;
    if (RunGate())
      StreamJob(*this, back, frame);
  }
  if (partial) {
    pcSender->setCurrentIndex(0);
    QCoreApplication::processEvents();
  }
  RunEnd(mgsStopCmd->isChecked());
  sRunning = false;
  gsStart->setEnabled(true);
  if (partial && sIsConnected())
    comConnectClick(nullptr);
  if (sIsConnected() && mgsDisConn->isChecked())
    comConnectClick(nullptr);
  StreamLogShow(partial ? "Hotovo.." : "");
}

void TForm1::gsStopClick() {
  sStopBtn = true;
  gsStart->setEnabled(true);
}

// ---- Selections and the job list ----

void TForm1::SelCncPopup(QObject *Sender) {
  if (sRunning)
    return;
  JobSelection rule = JobSelection::All;
  if (Sender == MenuItem50)
    rule = JobSelection::Traces;
  else if (Sender == MenuItem51)
    rule = JobSelection::Drill;
  else if (Sender == MenuItem52)
    rule = JobSelection::Cut;
  JobSelect(rule, SpinToiNum(sDrill->value()));
  comRecheckList();
  gRebuild();
}

void TForm1::comCreateList() {
  std::vector<std::string> texts;
  std::vector<char> checks;
  for (pAtom a = aBase; a; a = a->Next) {
    texts.push_back(ComponentName(a));
    checks.push_back(a->Select);
  }
  gsAtomList->Reset(std::move(texts), std::move(checks));
}

void TForm1::comRecheckList() {
  gsAtomList->setUpdatesEnabled(false);
  int k = 0;
  const int rows = JobRows();
  for (pAtom a = aBase; a && k < rows; a = a->Next, k++) {
    if (a->Lighed)
      gsAtomList->SetCurrentRow(k);
    JobRowTick(k, a->Select);
  }
  gsAtomList->setUpdatesEnabled(true);
}

// While a job runs its ticks are the done marks: a click may not change
// them (the list shows the atoms' marks again).
void TForm1::gsAtomListClick() {
  if (RefuseWhileBusy()) {
    comRecheckList();
    return;
  }
  int k = 0;
  const int rows = JobRows();
  const int current = gsAtomList->CurrentRow();
  for (pAtom a = aBase; a && k < rows; a = a->Next, k++) {
    a->Select = gsAtomList->Ticked(k);
    a->Lighed = k == current;
  }
  gRebuild();
}

void TForm1::gsInvertBtnClick() {
  if (RefuseWhileBusy())
    return;
  int k = 0;
  const int rows = JobRows();
  for (pAtom a = aBase; a && k < rows; a = a->Next, k++)
    a->Select = !a->Select;
  comRecheckList();
  gRebuild();
}
