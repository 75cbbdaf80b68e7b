/*
 * A non-modal, stay-on-top dialog that edits one atom of the board's list. EditAtom remembers the
 * atom in sAtom, keeps a full copy in aMem and records what the fields show. "Použiť" and "Uložiť"
 * write back only fields the user changed, after checking the atom is still in the aBase list
 * under the same Index. They then rebuild the board through Form1, and "Uložiť" also hides the
 * dialog. "Storno" copies aMem back over the atom. Kind and layer can be changed only while
 * "Debug" is checked. aMem.Typ equal to tMetaData means no copy is held.
 */
#include "app/zk3paramform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "app/busy.h"
#include "app/mineform.h"
#include "render/zk3graphics.h"

TForm3 *Form3 = nullptr;
// The atom being edited; null when the dialog holds none.
pAtom sAtom = nullptr;
// The atom as it was when the dialog opened. Its Index identifies the atom later, and its Typ of
// tMetaData marks "nothing held".
tAtom aMem = [] {
  tAtom a;
  a.Typ = tMetaData;
  return a;
}();

namespace {

struct Entry {
  const char *text;
  int code;
};
// Combo index to atom code. "Edit" has code 0. The order sets the index stored in shown_.type.
constexpr Entry TypeEntries[] = {{"Diera", tHole},      {"Kruh", tCircle},       {"Čiara", tWay},
                                 {"Text", tText},       {"Obdlžník", tRectangle}, {"Komponent", tComponent},
                                 {"Edit", 0},           {"Rukoväť", tPosHan}};
constexpr Entry LayerEntries[] = {{"Meďená vrstva", tCopper}, {"Druhá strana medi", tBackCp},
                                  {"Rez", tCut},              {"Popis", tMarker},
                                  {"Kontúra", tContour},      {"Edit", 0},
                                  {"Rukoväť", tPosHan}};

// Linear search that returns the first entry with the code, or -1. Passed to setCurrentIndex, -1
// clears the selection.
template <size_t N> int EntryOf(const Entry (&table)[N], int code) {
  for (size_t i = 0; i < N; i++)
    if (table[i].code == code)
      return static_cast<int>(i);
  return -1;
}

// Starts disabled; chDbgChange enables it while "Debug" is checked.
template <size_t N> QComboBox *Combo(QWidget *parent, const char *name, const Entry (&table)[N]) {
  auto *c = new QComboBox(parent);
  c->setObjectName(name);
  for (const Entry &e : table)
    c->addItem(QString::fromUtf8(e.text), e.code);
  c->setEnabled(false);
  return c;
}

// Non-negative millimetre field with two decimals and 0.1 mm steps, matching the hundredths that
// iNumToSpin shows.
QDoubleSpinBox *Millimetres(QWidget *parent, const char *name, double max) {
  auto *s = new QDoubleSpinBox(parent);
  s->setObjectName(name);
  s->setRange(0, max);
  s->setSingleStep(0.1);
  s->setDecimals(2);
  return s;
}

// Auto-default is off, so Enter in one of the fields does not click a button.
QPushButton *Button(QWidget *parent, const char *name, const char *caption) {
  auto *b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

} // namespace

// A separate top-level window that stays on top. Being non-modal, it leaves the board usable while
// open.
TForm3::TForm3(QWidget *parent) : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName("Form3");
  setWindowTitle("Tarnfel2 - Parameter");
  setModal(false);
  cbType = Combo(this, "cbType", TypeEntries);
  cbLayer = Combo(this, "cbLayer", LayerEntries);
  seG = new QSpinBox(this);
  seG->setObjectName("seG");
  seG->setRange(0, 32000);
  fseX = Millimetres(this, "fseX", 10000);
  fseY = Millimetres(this, "fseY", 10000);
  fseToX = Millimetres(this, "fseToX", 10000);
  fseToY = Millimetres(this, "fseToY", 10000);
  fseR = Millimetres(this, "fseR", 1000);
  eText = new QLineEdit(this);
  eText->setObjectName("eText");
  btnStorno = Button(this, "btnStorno", "Storno");
  btnOK = Button(this, "btnOK", "Uložiť");
  btnApply = Button(this, "btnApply", "Použiť");
  chDbg = new QCheckBox("Debug", this);
  chDbg->setObjectName("chDbg");

  auto *grid = new QGridLayout(this);
  const auto label = [&](const char *text, int row, int col) {
    grid->addWidget(new QLabel(QString::fromUtf8(text), this), row, col);
  };
  label("Typ", 0, 0);
  grid->addWidget(cbType, 0, 1, 1, 3);
  label("Vrstva", 1, 0);
  grid->addWidget(cbLayer, 1, 1, 1, 3);
  label("Skupina", 2, 0);
  grid->addWidget(seG, 2, 1);
  label("Súradnice od X", 3, 0);
  grid->addWidget(fseX, 3, 1);
  label("Y", 3, 2);
  grid->addWidget(fseY, 3, 3);
  label("mm", 3, 4);
  label("Súradnice do X", 4, 0);
  grid->addWidget(fseToX, 4, 1);
  label("Y", 4, 2);
  grid->addWidget(fseToY, 4, 3);
  label("mm", 4, 4);
  label("Polomer", 5, 0);
  grid->addWidget(fseR, 5, 1);
  label("mm", 5, 2);
  label("Text", 6, 0);
  grid->addWidget(eText, 6, 1, 1, 4);
  grid->addWidget(chDbg, 7, 0);
  grid->addWidget(btnStorno, 7, 2);
  grid->addWidget(btnApply, 7, 3);
  grid->addWidget(btnOK, 7, 4);

  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnApply, &QPushButton::clicked, this, [this] { btnApplyClick(); });
  connect(btnStorno, &QPushButton::clicked, this, [this] { btnStornoClick(); });
  connect(chDbg, &QCheckBox::toggled, this, [this] { chDbgChange(); });
}

// The snapshot WriteBack compares against. A field left untouched is never rounded back through
// its spin box, so an atom value finer than hundredths survives.
void TForm3::RememberShown() {
  shown_ = {cbType->currentIndex(), cbLayer->currentIndex(), seG->value(), fseX->value(),
            fseY->value(), fseToX->value(), fseToY->value(), fseR->value(), eText->text()};
}

// Clears the held atom first, so a null Atom leaves nothing to write or restore. The copy is taken
// before the fields are filled.
void TForm3::EditAtom(pAtom Atom) {
  aMem.Typ = tMetaData;
  sAtom = nullptr;
  if (!Atom)
    return;
  sAtom = Atom;
  aMem = *Atom;
  // A kind or layer without an entry shows no selection.
  cbType->setCurrentIndex(EntryOf(TypeEntries, Atom->Typ));
  cbLayer->setCurrentIndex(EntryOf(LayerEntries, Atom->Layer));
  fseX->setValue(iNumToSpin(Atom->X));
  fseY->setValue(iNumToSpin(Atom->Y));
  fseToX->setValue(iNumToSpin(Atom->ToX));
  fseToY->setValue(iNumToSpin(Atom->ToY));
  fseR->setValue(iNumToSpin(Atom->R));
  seG->setValue(Atom->Group);
  eText->setText(QString::fromStdString(Atom->Name));
  RememberShown();
  show();
  raise();
}

// The atom is on the board under the number it had when the dialog opened
// (a freed atom's memory may hold another atom by now).
bool TForm3::AtomOnBoard() const {
  // Both the pointer and the Index must match. A pointer found with another Index is treated as
  // gone.
  for (pAtom a = aBase; a; a = a->Next)
    if (a == sAtom)
      return a->Index == aMem.Index;
  return false;
}

// Drops the atom and the copy, so a later "Storno" restores nothing. Hides the dialog and tells
// why in the tips panel.
void TForm3::Forget(const char *why) {
  sAtom = nullptr;
  aMem.Typ = tMetaData;
  hide();
  DispTips(why);
}

bool TForm3::WriteBack() {
  if (!AtomOnBoard()) {
    Forget("Upravovaný prvok už nie je na doske.");
    return false;
  }
  // Changes the kind only when Debug is on, an entry is selected, and it differs from the one
  // shown.
  if (chDbg->isChecked() && cbType->currentIndex() >= 0 && cbType->currentIndex() != shown_.type)
    sAtom->Typ = static_cast<uint8_t>(cbType->currentData().toInt());
  if (chDbg->isChecked() && cbLayer->currentIndex() >= 0 && cbLayer->currentIndex() != shown_.layer)
    sAtom->Layer = static_cast<uint8_t>(cbLayer->currentData().toInt());
  // Pairs each spin box with its shown value and a reference to the atom's field, so one loop
  // handles the five coordinates.
  const struct {
    QDoubleSpinBox *box;
    double shown;
    int32_t &field;
  } fields[] = {{fseX, shown_.x, sAtom->X},       {fseY, shown_.y, sAtom->Y},
                {fseToX, shown_.toX, sAtom->ToX}, {fseToY, shown_.toY, sAtom->ToY},
                {fseR, shown_.r, sAtom->R}};
  // An exact comparison is intended: an untouched box still equals its snapshot. For example, an X
  // shown as 12.35 but stored finer keeps its stored value unless the box is edited.
  for (const auto &f : fields)
    if (f.box->value() != f.shown)
      f.field = SpinToiNum(f.box->value());
  if (seG->value() != shown_.group)
    sAtom->Group = seG->value();
  if (eText->text() != shown_.text)
    sAtom->Name = aCutName(eText->text().toStdString());
  // A new snapshot, so a second "Použiť" compares against the values just written.
  RememberShown();
  // Kind and layer compare with the atom's own from now on.
  shown_.type = EntryOf(TypeEntries, sAtom->Typ);
  shown_.layer = EntryOf(LayerEntries, sAtom->Layer);
  return true;
}

void TForm3::btnOKClick() {
  // The busy check comes first, then whether an atom is held, then WriteBack, which may drop the
  // atom. The board is rebuilt only after a successful write.
  if (RefuseWhileBusy() || !sAtom || !WriteBack())
    return;
  if (Form1)
    Form1->gReconstruct();
  hide();
}

void TForm3::btnApplyClick() {
  if (RefuseWhileBusy() || !sAtom || !WriteBack())
    return;
  if (Form1)
    Form1->gRebuild();
}

void TForm3::btnStornoClick() {
  // During a job the atoms' marks are its progress: nothing is put back then.
  if (RefuseWhileBusy())
    return;
  // Restores only while a copy is held. It first checks the pointer still names the same atom,
  // before writing through it.
  if (aMem.Typ < tMetaData && sAtom) {
    if (!AtomOnBoard()) {
      Forget("Upravovaný prvok už nie je na doske.");
      return;
    }
    // The copy's Next dates from when the dialog opened. The atom's current link is kept so the
    // list stays connected.
    const pAtom next = sAtom->Next;
    *sAtom = aMem;
    sAtom->Next = next;
  }
  hide();
}

// Unlocks kind and layer only while Debug is checked.
void TForm3::chDbgChange() {
  cbType->setEnabled(chDbg->isChecked());
  cbLayer->setEnabled(chDbg->isChecked());
}
