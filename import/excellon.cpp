// The "Excellon" sheet of the Import page: opening a drill file lists its
// positions and builds the holes in group gExc; a rebuild replaces them.
#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QListView>
#include <QSpinBox>
#include <QToolButton>
#include <filesystem>

#include "app/busy.h"
#include "app/mineform.h"
#include "import/excellon_core.h"
#include "import/import_page.h"
#include "import/importlist.h"
#include "model/zk3atom.h"

namespace {

TCheckListModel *excModel = nullptr;
// The file the layer set hands over (its name also shows in OpenExc).
std::string excFileName;

} // namespace

void WireExcellonSheet(TForm1 &f) {
  f.OpenExc = MakeOpenDialog(f, "OpenExc", {"Excellon file (*)"});
  excModel = AttachCheckList(
      f.excList, [&f] { f.excListSelectionChange(f.excList); }, [&f] { f.excListClick(f.excList); });
  QObject::connect(f.excOpen, &QToolButton::clicked, &f, [&f] { f.excOpenClick(f.excOpen); });
  QObject::connect(f.excRefresh, &QToolButton::clicked, &f, [&f] { f.excRefreshClick(f.excRefresh); });
  // "Import Excellon": the Import page, the Excellon sheet and its open button.
  QObject::connect(f.mExc, &QAction::triggered, &f, [&f] { f.mImportClick(f.mExc); });
  f.WireMirrorButtons(f.ExcOsX, f.ExcOsY);
}

// Opens a drill file: from the dialog, or (for the layer set) the name the
// caller put into the dialog.
void TForm1::excOpenClick(QObject *Sender) {
  RunImport(*this, [&] {
    if (RefuseWhileBusy())
      return;
    std::string name = excFileName;
    if (Sender != imfRefresh) {
      if (OpenExc->exec() != QDialog::Accepted)
        return;
      name = DialogFileName(OpenExc);
    }
    std::error_code ec;
    if (name.empty() || !std::filesystem::is_regular_file(name, ec))
      return;
    Disp("Načítavam súbor: " + name);
    if (!ReadImportFile(name, *imExc))
      return;
    // The list always reads three implied decimals; unit statements press
    // the GERBER sheet's unit buttons.
    const auto positions = excReadPositions(*imExc, 3, true);
    std::vector<std::string> items;
    items.reserve(positions.size());
    for (size_t k = 0; k < positions.size(); k++)
      items.push_back(excItemText(static_cast<int64_t>(k + 1), positions[k]));
    excModel->setItems(std::move(items));
    excRefreshClick(Sender);
  });
}

// Rebuilds the holes of group gExc from the file, the check marks, the
// number of decimals and the unit boxes.
void excSetFileName(TForm1 &f, const std::string &FileName) {
  excFileName = FileName;
  f.OpenExc->selectFile(QString::fromStdString(FileName));
}

void TForm1::excRefreshClick(QObject *) {
  RunImport(*this, [&] {
    if (RefuseWhileBusy())
      return;
    Disp("Načitávam..");
    aPush();
    if (!excAppend->isChecked())
      aDeleteGroup(gExc);
    // The closing message counts every coordinate line of the file, so a
    // partial read never looks complete.
    int64_t coordinateLines = 0;
    const auto positions = excReadPositions(*imExc, excExponent->value(), false, &coordinateLines);
    int64_t holes = 0;
    for (size_t k = 0; k < positions.size(); k++) {
      if (!excModel->isChecked(static_cast<int64_t>(k)))
        continue;
      const TExcPosition &p = positions[k];
      aAppend(tHole, tCut, p.X, p.Y, 0, 0, p.R, gExc, "");
      holes++;
    }
    Disp("Vykreslujem..");
    gReconstruct();
    Disp("Načítaných " + std::to_string(holes) + " položiek z " + std::to_string(coordinateLines));
  });
}

void TForm1::excListSelectionChange(QObject *Sender) { excRefreshClick(Sender); }

void TForm1::excListClick(QObject *) {
  const std::string text = CurrentItemText(excList);
  if (!text.empty())
    DispTips(text);
}
