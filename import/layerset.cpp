// The Gerber layer set of the GERBER sheet: the files of one board found
// beside the chosen one, each Gerber layer imported through the single
// Gerber file sheet, the drill files through the Excellon open, then the
// board fitted and turned to be seen from the top. Also the wiring of the
// Excellon, layer set and DXF sheets.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QToolButton>
#include <filesystem>

#include "app/busy.h"
#include "app/mineform.h"
#include "import/import_page.h"
#include "import/importlist.h"
#include "import/zk3dxf.h"
#include "model/zk3atom.h"

namespace fs = std::filesystem;

namespace {

// The file chosen last: it gives the folder and base name of the set.
std::string imfFileName;

std::string LowerCase(std::string s) {
  for (char &c : s)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The file of the set with extension `ext`: the chosen file's folder and
// base name with that extension in any letter case (boards come from file
// systems that ignore case); the exact spelling wins when several exist.
// Empty when there is none.
std::string FindSibling(const std::string &ext) {
  const fs::path chosen(imfFileName);
  const fs::path folder = chosen.has_parent_path() ? chosen.parent_path() : fs::path(".");
  const std::string base = chosen.stem().string();
  std::error_code ec, entryEc;
  if (fs::is_regular_file(folder / (base + ext), ec))
    return (folder / (base + ext)).string();
  std::string found;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() != base.size() + ext.size() || name.compare(0, base.size(), base) != 0 ||
        LowerCase(name.substr(base.size())) != LowerCase(ext) || !it->is_regular_file(entryEc))
      continue;
    if (found.empty() || it->path().string() < found)
      found = it->path().string();
  }
  return found;
}

// The first of `exts` whose file exists.
std::string FindFirst(std::initializer_list<const char *> exts) {
  for (const char *ext : exts) {
    const std::string f = FindSibling(ext);
    if (!f.empty())
      return f;
  }
  return {};
}

// Atoms of one group on the board.
size_t GroupSize(int32_t Group) {
  size_t n = 0;
  for (pAtom a = aBase; a; a = a->Next)
    n += a->Group == Group;
  return n;
}

// What the rows of a run came to: layers tried, layers that put atoms on the
// board, the lines the Gerber layers passed over and the Gerber files refused
// for their format.
struct TSetCount {
  int tried = 0, read = 0;
  int64_t skipped = 0;
  std::string refused;
  void Add(bool Read) {
    tried++;
    read += Read;
  }
  // " Nepodporovaný formát súboru: a.GBL, a.GTL." for the closing status.
  std::string RefusedNote() const {
    return refused.empty() ? std::string() : " Nepodporovaný formát súboru: " + refused + ".";
  }
};

// A Gerber layer row: its box, extensions, item of clpLayer with the group
// that item fills, and message.
struct TSetRow {
  QCheckBox *TForm1::*box;
  std::initializer_list<const char *> exts;
  int item;
  int32_t group;
  bool plainLines; // silkscreen and milling: never offset by the cutter
  const char *message;
};

void ImportGerberRow(TForm1 &f, const TSetRow &row, TSetCount &count) {
  if (!(f.*row.box)->isChecked())
    return;
  const std::string file = FindFirst(row.exts);
  if (file.empty())
    return;
  Disp(std::string(row.message) + " [" + file + "]");
  f.clpLayer->setCurrentIndex(row.item);
  f.clpLayer->repaint();
  const bool offset = f.clpDrillEnable->isChecked();
  if (row.plainLines)
    f.clpDrillEnable->setChecked(false);
  QCoreApplication::processEvents();
  if (dxfOpenFile(file)) {
    f.clpRefresh->click();
    count.skipped += dxfSkippedLines;
  } else if (dxfFormatRefused) {
    Disp(std::string(dxfFormatRefusedText) + " [" + file + "]");
    count.refused += (count.refused.empty() ? "" : ", ") + fs::path(file).filename().string();
  } else {
    Disp("Nepodarilo sa spracovať súbor.");
  }
  if (row.plainLines)
    f.clpDrillEnable->setChecked(offset);
  count.Add(GroupSize(row.group) > 0);
}

// A drill file through the Excellon open, without its dialog.
void ImportDrillFile(TForm1 &f, const std::string &file, TSetCount &count) {
  Disp("Spracuváva sa excellon.. [" + file + "]");
  excSetFileName(f, file);
  QCoreApplication::processEvents();
  const size_t before = GroupSize(gExc);
  f.excOpenClick(f.imfRefresh);
  count.Add(GroupSize(gExc) > before);
}

// The Gerber layers through the single file sheet, then the drill files;
// the second drill file adds to the holes of the first.
TSetCount ImportSetRows(TForm1 &f) {
  TSetCount count;
  const bool setSize = f.clpSetSize->isChecked();
  f.clpSetSize->setChecked(false);
  const TSetRow rows[4] = {
      {&TForm1::imfGTL, {".GTL", ".cmp"}, 1, gClpB, false, "Spracuváva sa horná vrstva.."},
      {&TForm1::imfGBL, {".GBL", ".sol"}, 0, gClpC, false, "Spracuváva sa dolná vrstva.."},
      {&TForm1::imfGTO, {".GTO", ".plc"}, 2, gClpM, true, "Spracuváva sa vrstva popisu.."},
      {&TForm1::imfMIL, {".mil"}, 3, gClpF, true, "Spracuváva sa vrstva frézovana.."},
  };
  for (const TSetRow &row : rows)
    ImportGerberRow(f, row, count);
  f.clpSetSize->setChecked(setSize);

  f.excAppend->setChecked(false);
  std::string drl;
  if (f.imfDRL->isChecked() && !(drl = FindFirst({".DRL", ".dpv", ".drh"})).empty()) {
    ImportDrillFile(f, drl, count);
    f.excAppend->setChecked(true);
  }
  const std::string drh = FindSibling(".drh");
  if (f.imfDRH->isChecked() && !drh.empty() && drh != drl)
    ImportDrillFile(f, drh, count);
  f.excAppend->setChecked(false);
  return count;
}

bool AnyLayerChosen(const TForm1 &f) {
  for (const QCheckBox *b : {f.imfGTL, f.imfGBL, f.imfGTO, f.imfMIL, f.imfDRL, f.imfDRH})
    if (b->isChecked())
      return true;
  return false;
}

} // namespace

void TForm1::WireImportSheets() {
  WireExcellonSheet(*this);
  WireDxfSheet(*this);
  connect(imfOpenFile, &QPushButton::clicked, this, [this] { imfOpenFileClick(imfOpenFile); });
  connect(imfRefresh, &QToolButton::clicked, this, [this] { imfRefreshClick(imfRefresh); });
}

void TForm1::imfOpenFileClick(QObject *) {
  if (RefuseWhileBusy())
    return;
  if (OpenClp->exec() != QDialog::Accepted)
    return;
  const std::string name = DialogFileName(OpenClp);
  if (name.empty())
    return;
  imfFileName = name;
  imfRefresh->setEnabled(true);
  imfRefresh->click();
}

// With no layer box ticked, or when no layer could be read, the board stays
// as it was and the status says why; otherwise the status ends by counting
// the layers that failed. Either way it names the Gerber files refused for
// their format. The whole set is one undo step.
void TForm1::imfRefreshClick(QObject *) {
  if (RefuseWhileBusy() || imfFileName.empty())
    return;
  if (!AnyLayerChosen(*this)) {
    Disp("Nebola vybraná žiadna vrstva.");
    return;
  }
  imfOpenFile->setEnabled(false);
  imfRefresh->setEnabled(false);
  QCoreApplication::processEvents();
  RunImport(*this, [this] {
    // The set is one undo step: the steps that the layer runs, the fit and
    // the turn push of their own are taken back when nothing was read, and
    // folded into the set's step otherwise.
    const int64_t pushes = aPushCount;
    aPush();
    aAllDelete();

    const TSetCount count = ImportSetRows(*this);
    if (count.read == 0) {
      aTakeBack(aPushCount - pushes);
      gReconstruct();
      Disp("Nepodarilo sa načítať žiadnu vrstvu." + count.RefusedNote());
    } else {
      Disp("Vypočitávam veľkosť..");
      if (imfAutosize->isChecked())
        AutoSetSize();
      QCoreApplication::processEvents();
      Disp("Otáčam..");
      if (infAutoFlop->isChecked())
        imfOsX->click();
      QCoreApplication::processEvents();
      aFoldPushes(aPushCount - pushes);
      const int failed = count.tried - count.read;
      Disp((failed == 0 ? std::string("Hotovo.")
                        : "Hotovo. Nenačítané vrstvy: " + std::to_string(failed) + " z " +
                              std::to_string(count.tried) + ".") +
           count.RefusedNote() + SkippedLinesNote(count.skipped));
    }
  });
  imfOpenFile->setEnabled(true);
  imfRefresh->setEnabled(true);
}
