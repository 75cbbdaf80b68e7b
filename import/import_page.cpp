// What the import sheets share on the window: the unit buttons of the
// GERBER sheet, the mirror commands of the import sheets and the Edit menu,
// and the File menu's import commands.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <new>
#include <optional>

#include "app/busy.h"
#include "app/mineform.h"
#include "import/import_page.h"
#include "import/import_units.h"
#include "import/zk3dxf.h"
#include "model/zk3atom.h"
#include "render/zk3graphics.h"

namespace {

// The PageControl index that mImportClick switches to before choosing a sheet of pcImport.
constexpr int ImportPage = 8;

// Which atoms a mirror sender moves: none (`any` false), every atom (no
// group) or the atoms of one import group.
struct MirrorTarget {
  bool any = false;
  std::optional<int32_t> group;
};

// The board-wide buttons and the Flop menu items give no group, so every atom moves. The DXF,
// Excellon and image sheets' buttons give their own import group. Any other sender gives any =
// false, and MirrorCommand then still snapshots and refreshes but moves nothing.
MirrorTarget MirrorTargetOf(TForm1 &f, QObject *Sender) {
  if (Sender == f.imfOsX || Sender == f.imfOsY || Sender == f.mFlopX || Sender == f.mFlopY)
    return {true, std::nullopt};
  if (Sender == f.dxfOsX || Sender == f.dxfOsY)
    return {true, gDxf};
  if (Sender == f.ExcOsX || Sender == f.ExcOsY)
    return {true, gExc};
  if (Sender == f.imgOsX || Sender == f.imgOsY)
    return {true, gImg};
  return {};
}

} // namespace

void MirrorCommand(TForm1 &f, bool AcrossY, bool Any, std::optional<int32_t> Group) {
  if (RefuseWhileBusy())
    return;
  // Mirroring across the vertical axis reflects X, so the board width is the extent; otherwise the
  // height is. Example: width 10000 board units, an atom at X 2500 goes to 7500.
  const int32_t extent = SpinToiNum(AcrossY ? f.sWidth->value() : f.sHeight->value());
  // The snapshot comes before any atom moves and is taken even when Any is false, so each mirror
  // command is exactly one undo step.
  aPush();
  if (Any)
    imMirrorAtoms(AcrossY, extent, Group);
  f.gReconstruct();
}

void RunImport(TForm1 &f, const std::function<void()> &Command) {
  // The count is kept before the command runs, so every snapshot the command takes, however many,
  // can be undone if memory runs out part way.
  const int64_t pushes = aPushCount;
  try {
    Command();
  } catch (const std::bad_alloc &) {
    ImportTakenBack(f, pushes, "Nedostatok pamäte: import sa nedokončil, doska zostala bez zmeny.");
  }
}

void ImportTakenBack(TForm1 &f, int64_t Pushes, const std::string &Text) {
  // Swapping with an empty container gives the memory back, which clearing alone need not do.
  TPaths64().swap(dxfSubject); // the polygons of a Gerber run cut short
  // Example: Pushes 5 and one aPush in the run makes aPushCount 6, so one step is taken back. This
  // happens before gReconstruct, so the window draws the restored board.
  aTakeBack(aPushCount - Pushes);
  f.gReconstruct();
  Disp(Text);
}

std::string SkippedLinesNote(int64_t Lines) {
  // Example: 3 gives " Preskočené riadky: 3."; 0 or less gives an empty string.
  return Lines > 0 ? " Preskočené riadky: " + std::to_string(Lines) + "." : std::string();
}

void TForm1::imSetConvert(QObject *Sender) {
  const std::pair<QObject *, TUnitButton> buttons[] = {
      {imbMM, TUnitButton::MM}, {imbInch, TUnitButton::Inch},
      {imbMic, TUnitButton::Mic}, {imbMil, TUnitButton::Mil}};
  for (const auto &[button, unit] : buttons)
    if (Sender == button) {
      // Only the two boxes are set here. Their toggled handlers, wired in
      // WireImportUnitsMirrorsGerber, update imUnit. A sender that is not one of the four buttons
      // changes nothing.
      const TImportUnit u = imUnitOf(unit);
      imInch->setChecked(u.Inch);
      im1000->setChecked(u.Thousandth);
    }
}

void TForm1::imfOsXClick(QObject *Sender) {
  const MirrorTarget t = MirrorTargetOf(*this, Sender);
  MirrorCommand(*this, false, t.any, t.group);
}

void TForm1::imfOsYClick(QObject *Sender) {
  const MirrorTarget t = MirrorTargetOf(*this, Sender);
  MirrorCommand(*this, true, t.any, t.group);
}

void TForm1::WireMirrorButtons(QAbstractButton *OsX, QAbstractButton *OsY) {
  // The button itself is passed as the sender, so MirrorTargetOf can pick its import group.
  connect(OsX, &QAbstractButton::clicked, this, [this, OsX] { imfOsXClick(OsX); });
  connect(OsY, &QAbstractButton::clicked, this, [this, OsY] { imfOsYClick(OsY); });
}

void TForm1::mImportClick(QObject *Sender) {
  if (RefuseWhileBusy())
    return;
  // The position in this list is the pcImport sheet index. The plain Import item has no button and
  // only opens the page. The others also click their sheet's open button, which starts that
  // sheet's file dialog.
  const std::pair<QAction *, QAbstractButton *> items[] = {
      {mImport, nullptr}, {mExc, excOpen}, {mGER, clpOpen}, {mDXF, dxfOpen}, {mImg, imgOpen}};
  for (int sheet = 0; sheet < 5; sheet++) {
    if (Sender != items[sheet].first)
      continue;
    PageControl->setCurrentIndex(ImportPage);
    pcImport->setCurrentIndex(sheet);
    if (items[sheet].second)
      items[sheet].second->click();
  }
}

void TForm1::WireImportUnitsMirrorsGerber() {
  // The unit state follows the two boxes, whoever changes them; readers
  // that meet a unit statement click the unit buttons.
  imUnit = {imInch->isChecked(), im1000->isChecked()};
  connect(imInch, &QCheckBox::toggled, this, [](bool on) { imUnit.Inch = on; });
  connect(im1000, &QCheckBox::toggled, this, [](bool on) { imUnit.Thousandth = on; });
  for (QPushButton *b : {imbMM, imbInch, imbMic, imbMil})
    connect(b, &QPushButton::clicked, this, [this, b] { imSetConvert(b); });
  // The hook clicks the real button, so a unit statement in a file changes the boxes and imUnit
  // the same way a user click does.
  imUnitClickHook = [this](TUnitButton unit) {
    const std::pair<TUnitButton, QPushButton *> buttons[] = {
        {TUnitButton::MM, imbMM}, {TUnitButton::Inch, imbInch},
        {TUnitButton::Mic, imbMic}, {TUnitButton::Mil, imbMil}};
    for (const auto &[u, button] : buttons)
      if (u == unit)
        button->click();
  };

  WireMirrorButtons(imfOsX, imfOsY);
  connect(mFlopX, &QAction::triggered, this, [this] { imfOsXClick(mFlopX); });
  connect(mFlopY, &QAction::triggered, this, [this] { imfOsYClick(mFlopY); });

  for (QAction *item : {mImport, mGER})
    connect(item, &QAction::triggered, this, [this, item] { mImportClick(item); });

  // The dialog is created once, owned by the window, and allows one existing file. clpOpenClick
  // runs it, so this wiring must come before the open button can be used.
  OpenClp = new QFileDialog(this);
  OpenClp->setObjectName("OpenClp");
  OpenClp->setFileMode(QFileDialog::ExistingFile);
  connect(clpOpen, &QToolButton::clicked, this, [this] { clpOpenClick(clpOpen); });
  connect(clpRefresh, &QToolButton::clicked, this, [this] { clpRefreshClick(clpRefresh); });
  connect(clpOsX, &QToolButton::clicked, this, [this] { clpOsXClick(clpOsX); });
  connect(clpOsY, &QToolButton::clicked, this, [this] { clpOsYClick(clpOsY); });
}
