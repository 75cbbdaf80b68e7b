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

// A Gerber layer row: its box, extensions, item of clpLayer and message.
struct TSetRow {
  QCheckBox *TForm1::*box;
  std::initializer_list<const char *> exts;
  int item;
  bool plainLines; // silkscreen and milling: never offset by the cutter
  const char *message;
};

void ImportGerberRow(TForm1 &f, const TSetRow &row) {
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
  if (dxfOpenFile(file))
    f.clpRefresh->click();
  else
    Disp("Nepodarilo sa spracovať súbor.");
  if (row.plainLines)
    f.clpDrillEnable->setChecked(offset);
}

// A drill file through the Excellon open, without its dialog.
void ImportDrillFile(TForm1 &f, const std::string &file) {
  Disp("Spracuváva sa excellon.. [" + file + "]");
  excSetFileName(f, file);
  QCoreApplication::processEvents();
  f.excOpenClick(f.imfRefresh);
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

void TForm1::imfRefreshClick(QObject *) {
  if (RefuseWhileBusy() || imfFileName.empty())
    return;
  imfOpenFile->setEnabled(false);
  imfRefresh->setEnabled(false);
  QCoreApplication::processEvents();
  // One undo step brings back the board the set replaces.
  aPush();
  aAllDelete();

  const bool setSize = clpSetSize->isChecked();
  clpSetSize->setChecked(false);
  const TSetRow rows[4] = {
      {&TForm1::imfGTL, {".GTL", ".cmp"}, 1, false, "Spracuváva sa horná vrstva.."},
      {&TForm1::imfGBL, {".GBL", ".sol"}, 0, false, "Spracuváva sa dolná vrstva.."},
      {&TForm1::imfGTO, {".GTO", ".plc"}, 2, true, "Spracuváva sa vrstva popisu.."},
      {&TForm1::imfMIL, {".mil"}, 3, true, "Spracuváva sa vrstva frézovana.."},
  };
  for (const TSetRow &row : rows)
    ImportGerberRow(*this, row);
  clpSetSize->setChecked(setSize);

  // Drill files: the second one adds to the holes of the first.
  excAppend->setChecked(false);
  std::string drl;
  if (imfDRL->isChecked() && !(drl = FindFirst({".DRL", ".dpv", ".drh"})).empty()) {
    ImportDrillFile(*this, drl);
    excAppend->setChecked(true);
  }
  const std::string drh = FindSibling(".drh");
  if (imfDRH->isChecked() && !drh.empty() && drh != drl)
    ImportDrillFile(*this, drh);
  excAppend->setChecked(false);

  Disp("Vypočitávam veľkosť..");
  if (imfAutosize->isChecked())
    AutoSetSize();
  QCoreApplication::processEvents();
  Disp("Otáčam..");
  if (infAutoFlop->isChecked())
    imfOsX->click();
  QCoreApplication::processEvents();
  Disp("Hotovo.");
  imfOpenFile->setEnabled(true);
  imfRefresh->setEnabled(true);
}
