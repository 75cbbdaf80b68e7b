// The "List" page: the board as a list of operations with a check mark per
// atom, bulk marking by filter, marking between, grouping, deleting and the
// quarter turn of the selection.
#include "app/operation_list.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

#include "app/busy.h"
#include "app/canvas.h"
#include "app/mineform.h"
#include "app/zk3paramform.h"
#include "render/zk3graphics.h"
#include "render/zk3graphics_bitmap.h"

namespace {

// Row of the list under the pressed button, between press and release.
int PushInteger = -1;

// Unknown layers give an empty glyph, so their row shows only the kind text after the group mark.
const char *LayerGlyph(uint8_t Layer) {
  switch (Layer) {
  case tCopper: return "▼";
  case tBackCp: return "▲";
  case tCut: return "↕";
  case tMarker: return "▒";
  case tContour: return "↨";
  default: return "";
  }
}

// The subtraction is done in unsigned arithmetic and cast back, so it wraps instead of
// overflowing. For example, from 100 and to 350 give "250", and from 350 and to 100 give "-250",
// each formatted by iNumToStr.
std::string Size(int32_t from, int32_t to) {
  return iNumToStr(static_cast<int32_t>(static_cast<uint32_t>(to) - static_cast<uint32_t>(from)));
}

// Whether an atom matches the filter item of lSelector.
bool Matches(const tAtom &a, int item) {
  // Item 0 matches every atom, items 1–5 filter by layer, 6–10 by type and 11 by group membership.
  // Any other index, including -1 when lSelector has no current item, matches nothing.
  switch (item) {
  case 0: return true;
  case 1: return a.Layer == tCopper;
  case 2: return a.Layer == tBackCp;
  case 3: return a.Layer == tCut;
  case 4: return a.Layer == tContour;
  case 5: return a.Layer == tMarker;
  case 6: return a.Typ == tHole;
  case 7: return a.Typ == tCircle;
  case 8: return a.Typ == tRectangle;
  case 9: return a.Typ == tWay;
  case 10: return a.Typ == tText;
  case 11: return a.Group > 0;
  default: return false;
  }
}

} // namespace

// Builds the row text: a group mark ("▌ ", or three spaces to keep the columns aligned), the layer
// glyph, then the kind. A null atom or an unlisted type gives an empty string, but CreateList
// still gives that atom a row so rows and atoms stay in step.
std::string ComponentName(pAtom Atom) {
  if (!Atom)
    return {};
  std::string kind;
  switch (Atom->Typ) {
  case tHole: kind = " Diera: " + iNumToStr(Atom->R) + " [mm]"; break;
  case tCircle: kind = " Kruh: " + iNumToStr(Atom->R) + " [mm]"; break;
  case tWay: kind = " Cesta: " + Size(Atom->X, Atom->ToX) + " x " + Size(Atom->Y, Atom->ToY) + " [mm]"; break;
  case tRectangle:
    kind = " Obdlžník: " + Size(Atom->X, Atom->ToX) + " x " + Size(Atom->Y, Atom->ToY) + " [mm]";
    break;
  case tText: kind = " Text: " + Atom->Name; break;
  case tPosHan: kind = " Data: " + Atom->Name; break;
  default: return {};
  }
  return (Atom->Group != 0 ? "▌ " : "   ") + std::string(LayerGlyph(Atom->Layer)) + kind;
}

// ---- The model and the view ----

int TOperationListModel::rowCount(const QModelIndex &parent) const {
  // The list is flat: only the invisible root has rows.
  return parent.isValid() ? 0 : Count();
}

// Rows past Count get an empty value, which guards against a view asking during a reset.
QVariant TOperationListModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= Count())
    return {};
  if (role == Qt::DisplayRole)
    return QString::fromStdString(Text(index.row()));
  if (role == Qt::CheckStateRole)
    return Checked(index.row()) ? Qt::Checked : Qt::Unchecked;
  return {};
}

// Only the check state can be edited. Besides notifying the view, it sets toggled_ and emits
// CheckToggled, which runs ListClick. The clicked handler then reads toggled_ so the same click
// does not run ListClick twice.
bool TOperationListModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= Count())
    return false;
  checks_[static_cast<size_t>(index.row())] = value.toInt() == Qt::Checked;
  emit dataChanged(index, index, {Qt::CheckStateRole});
  toggled_ = true;
  emit CheckToggled();
  return true;
}

// Every valid row is checkable, so the view draws a check box for each atom.
Qt::ItemFlags TOperationListModel::flags(const QModelIndex &index) const {
  if (!index.isValid())
    return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

// Texts and checks are replaced together inside a model reset, one entry per atom in aBase order.
void TOperationListModel::Reset(std::vector<std::string> &&texts, std::vector<char> &&checks) {
  beginResetModel();
  texts_ = std::move(texts);
  checks_ = std::move(checks);
  endResetModel();
}

// Compares only up to the shorter of the two vectors. Changed rows are reported as one span: rows
// 2 and 7 changing give one dataChanged from 2 to 7. It raises no CheckToggled, so these changes
// never re-enter ListClick.
void TOperationListModel::SetChecks(const std::vector<char> &checks) {
  int first = -1, last = -1;
  for (size_t i = 0; i < checks.size() && i < checks_.size(); i++)
    if ((checks_[i] != 0) != (checks[i] != 0)) {
      checks_[i] = checks[i] != 0;
      if (first < 0)
        first = static_cast<int>(i);
      last = static_cast<int>(i);
    }
  if (first >= 0)
    emit dataChanged(index(first), index(last), {Qt::CheckStateRole});
}

// The row must be an existing row. An unchanged state sends no signal, and like SetChecks it
// leaves toggled_ and CheckToggled alone.
void TOperationListModel::SetChecked(int row, bool checked) {
  char &c = checks_[static_cast<size_t>(row)];
  if ((c != 0) == checked)
    return;
  c = checked;
  const QModelIndex i = index(row);
  emit dataChanged(i, i, {Qt::CheckStateRole});
}

// Reads and clears the flag in one step.
bool TOperationListModel::TakeToggled() {
  const bool t = toggled_;
  toggled_ = false;
  return t;
}

// The model is parented to the view. With single selection, the current row is the one highlighted
// row.
TOperationList::TOperationList(QWidget *parent) : QListView(parent), rows_(new TOperationListModel(this)) {
  setModel(rows_);
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

int TOperationList::CurrentRow() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.row() : -1;
}

// Any row out of range, -1 included, clears the current index.
void TOperationList::SetCurrentRow(int row) {
  if (row < 0 || row >= rows_->Count())
    setCurrentIndex(QModelIndex());
  else
    setCurrentIndex(rows_->index(row));
}

// The flag is cleared before the base handler, so only a box toggled by this press is seen by the
// clicked handler. ListMouseDown runs after the base handler has moved the current row.
void TOperationList::mousePressEvent(QMouseEvent *event) {
  rows_->TakeToggled();
  QListView::mousePressEvent(event);
  if (event->button() == Qt::LeftButton && Form1)
    Form1->ListMouseDown();
}

// The highlighted row follows the mouse while the button is held.
void TOperationList::mouseMoveEvent(QMouseEvent *event) {
  // While dragging, the base handler is bypassed so no drag selection starts. ListMouseMove then
  // toggles the rows the mouse enters.
  if (MousePushed && (event->buttons() & Qt::LeftButton)) {
    const QModelIndex i = indexAt(event->position().toPoint());
    if (i.isValid() && i != currentIndex())
      setCurrentIndex(i);
    if (Form1)
      Form1->ListMouseMove();
    return;
  }
  QListView::mouseMoveEvent(event);
}

void TOperationList::mouseReleaseEvent(QMouseEvent *event) {
  QListView::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && Form1)
    Form1->ListMouseUp();
}

// ---- Handlers ----

void TForm1::CreateList() {
  // Rebuilds every row from aBase. The last lit atom's row becomes current, or none when no atom
  // is lit. Painting is held off so the view repaints once.
  std::vector<std::string> texts;
  std::vector<char> checks;
  int lit = -1;
  for (pAtom a = aBase; a; a = a->Next) {
    if (a->Lighed)
      lit = static_cast<int>(texts.size());
    texts.push_back(ComponentName(a));
    checks.push_back(a->Select);
  }
  List->setUpdatesEnabled(false);
  List->Rows()->Reset(std::move(texts), std::move(checks));
  List->SetCurrentRow(lit);
  List->setUpdatesEnabled(true);
}

// The current row moves to the last row that became checked (each such row
// in turn would end there too), and the view is told once about the rows.
void TForm1::ReCheckList() {
  TOperationListModel *rows = List->Rows();
  std::vector<char> checks;
  checks.reserve(static_cast<size_t>(rows->Count()));
  int newest = -1, i = 0;
  // The walk stops at the row count in case there are more atoms than rows.
  for (pAtom a = aBase; a && i < rows->Count(); a = a->Next, i++) {
    if (a->Select && !rows->Checked(i))
      newest = i;
    checks.push_back(a->Select);
  }
  rows->SetChecks(checks);
  if (newest >= 0)
    List->SetCurrentRow(newest);
}

namespace {

// Most clicks change one or two atoms: only their part of the board picture
// is redrawn then. Past this many the whole picture is rebuilt.
constexpr size_t MostBoxes = 32;

// Each box is re-rendered into the bitmap and queued for repaint. gMouseMove runs once after all
// boxes.
void RedrawBoxes(TForm1 &f, const std::vector<QRect> &boxes) {
  for (const QRect &r : boxes) {
    RebuildBitmapRect(r);
    f.PaintBox->update(r);
  }
  f.gMouseMove();
}

} // namespace

// When busy, the rows are set back to the atoms' state. The before-state packs Select in bit 0 and
// Lighed in bit 1 per atom.
void TForm1::ListClick() {
  if (RefuseWhileBusy()) {
    ReCheckList();
    return;
  }
  std::vector<char> before;
  for (pAtom a = aBase; a; a = a->Next)
    before.push_back(static_cast<char>(a->Select | a->Lighed << 1));
  TOperationListModel *rows = List->Rows();
  bool spread = false;
  int i = 0;
  for (pAtom a = aBase; a && i < rows->Count();) {
    // Read on every step, because ReCheckList during a group spread can move the current row.
    const int current = List->CurrentRow();
    if (i == current)
      DispTips(rows->Text(i));
    const bool checked = rows->Checked(i);
    // The first grouped atom whose row disagrees spreads that check to its whole group, then the
    // walk restarts. The spread happens only once, so the restart cannot loop.
    if (!spread && checked != a->Select && !ChNotGroup->isChecked() && a->Group > 0) {
      aSelectGroup(a->Group, checked);
      ReCheckList();
      spread = true;
      a = aBase;
      i = 0;
      continue;
    }
    a->Select = checked;
    a->Lighed = i == current;
    a = a->Next;
    i++;
  }
  std::vector<QRect> changed;
  size_t k = 0;
  // Collecting stops at 33 boxes; more than MostBoxes means a full rebuild. Checking one current,
  // ungrouped atom usually changes two boxes: that atom and the previously lit one.
  for (pAtom a = aBase; a && changed.size() <= MostBoxes; a = a->Next, k++)
    if (before[k] != static_cast<char>(a->Select | a->Lighed << 1))
      changed.push_back(AtomPixelBox(*a));
  if (changed.size() > MostBoxes)
    gRebuild();
  else
    RedrawBoxes(*this, changed);
}

// The parameter dialog opens the highlighted row's atom.
void TForm1::ListDblClick() {
  // Steps through the atoms to the current row. With no current row, or no Form3, nothing opens.
  const int row = List->CurrentRow();
  pAtom a = row >= 0 ? aBase : nullptr;
  for (int i = 0; a && i < row; i++)
    a = a->Next;
  if (a && Form3)
    Form3->EditAtom(a);
}

// The checked atoms can be brought back with one undo step.
void TForm1::ListDelete() {
  // With nothing checked, no undo step is pushed.
  if (RefuseWhileBusy() || !aSearchBySelected())
    return;
  aPush();
  if (aDeleteChecked()) {
    DispTips("Zmazané..");
    gReconstruct();
  }
}

// Records the pressed row so that a drag does not toggle the row it started on.
void TForm1::ListMouseDown() {
  MousePushed = true;
  PushInteger = List->CurrentRow();
}

void TForm1::ListMouseMove() {
  if (!MousePushed || List->Rows()->Count() == 0)
    return;
  const int row = List->CurrentRow();
  // Each newly entered row toggles once. Moving back onto the previous row toggles it again, since
  // PushInteger now holds the newer row.
  if (row < 0 || row == PushInteger)
    return;
  PushInteger = row;
  List->Rows()->SetChecked(row, !List->Rows()->Checked(row));
  ListClick();
}

void TForm1::ListMouseUp() { MousePushed = false; }

void TForm1::mMedziClick() {
  if (RefuseWhileBusy())
    return;
  const int item = lSelector->currentIndex();
  bool between = false;
  // between flips at each selected atom. With atoms 2 and 6 selected, atoms 3–5 that match the
  // filter get selected. With an odd count of selected atoms, every matching atom after the last
  // one is marked. Atoms marked here do not flip the state, because their Select is read before it
  // is set.
  for (pAtom a = aBase; a; a = a->Next) {
    if (a->Select)
      between = !between;
    if (between && Matches(*a, item))
      a->Select = true;
  }
  gReconstruct();
}

namespace {

// Atoms that do not match the filter keep their mark.
void MarkByFilter(TForm1 &f, bool selected) {
  if (RefuseWhileBusy())
    return;
  const int item = f.lSelector->currentIndex();
  std::vector<char> checks;
  for (pAtom a = aBase; a; a = a->Next) {
    if (Matches(*a, item))
      a->Select = selected;
    checks.push_back(a->Select);
  }
  f.List->Rows()->SetChecks(checks); // before ReCheckList: the current row stays
  f.ReCheckList();
  f.gRebuild();
}

} // namespace

void TForm1::lSelAllClick() { MarkByFilter(*this, true); }

void TForm1::lUnSelAllClick() { MarkByFilter(*this, false); }

// CreateList follows because the group mark in the row texts changes.
void TForm1::lGroupInClick() {
  if (RefuseWhileBusy())
    return;
  aSelectIsNewGroup();
  ReCheckList();
  gRebuild();
  CreateList();
}

void TForm1::lGroupOutClick() {
  if (RefuseWhileBusy())
    return;
  // Only when aSearchBySelected reports a selected atom is the group of Atom dissolved.
  if (aSearchBySelected())
    aUnGroup(Atom->Group);
  ReCheckList();
  gRebuild();
  CreateList();
}

// Turns about the last mouse position on the board; without one there is
// no pivot and nothing turns.
void TForm1::SelectedRotate() {
  // mrX and mrY are pixels, converted by PixToiNum for the pivot. Each selected text's R steps
  // 0→1→2→3→0, and any other value becomes 0.
  if (mrX < 0 || mrY < 0 || RefuseWhileBusy())
    return;
  aPush();
  aRotateSelected(PixToiNum(mrX), PixToiNum(mrY), false);
  for (pAtom a = aBase; a; a = a->Next)
    if (a->Select && a->Typ == tText)
      a->R = a->R >= 0 && a->R < 3 ? a->R + 1 : 0;
  RepairPosHan();
  ReCheckList();
  gRebuild();
}

void TForm1::WireOperationList() {
  // A toggled check box runs ListClick through CheckToggled. The clicked lambda skips it when that
  // same click already toggled a box.
  connect(List->Rows(), &TOperationListModel::CheckToggled, this, [this] { ListClick(); });
  connect(List, &QAbstractItemView::clicked, this, [this] {
    if (!List->Rows()->TakeToggled())
      ListClick();
  });
  connect(List, &QAbstractItemView::doubleClicked, this, [this] { ListDblClick(); });
  connect(mDel, &QAction::triggered, this, [this] { ListDelete(); });
  connect(mMedzi, &QAction::triggered, this, [this] { mMedziClick(); });
  connect(lSelAll, &QToolButton::clicked, this, [this] { lSelAllClick(); });
  connect(lUnSelAll, &QToolButton::clicked, this, [this] { lUnSelAllClick(); });
  connect(lGroupIn, &QPushButton::clicked, this, [this] { lGroupInClick(); });
  connect(lGroupOut, &QPushButton::clicked, this, [this] { lGroupOutClick(); });
}
