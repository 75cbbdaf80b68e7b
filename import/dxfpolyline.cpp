// The "FlatCam DXF" sheet of the Import page: opening a DXF file lists its
// polylines and builds the checked ones as line segments in group gDxf; a
// rebuild replaces them.
#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QToolButton>
#include <filesystem>

#include "app/busy.h"
#include "app/mineform.h"
#include "import/dxfpolyline_core.h"
#include "import/import_page.h"
#include "import/importlist.h"
#include "model/zk3atom.h"
#include "render/zk3graphics.h"

namespace {

TCheckListModel *dxfModel = nullptr;

} // namespace

void WireDxfSheet(TForm1 &f) {
  f.OpenDXF = MakeOpenDialog(f, "OpenDXF", {"Súbor DXF (*.DXF *.dxf)", "Všetky súbory (*)"});
  dxfModel = AttachCheckList(
      f.dxfList, [&f] { f.dxfListSelectionChange(f.dxfList); }, [&f] { f.dxfListClick(f.dxfList); });
  QObject::connect(f.dxfOpen, &QToolButton::clicked, &f, [&f] { f.dxfOpenClick(f.dxfOpen); });
  QObject::connect(f.dxfRefresh, &QToolButton::clicked, &f, [&f] { f.dxfRefreshClick(f.dxfRefresh); });
  // "Import FlatCamDXF": the Import page, the DXF sheet and its open button.
  QObject::connect(f.mDXF, &QAction::triggered, &f, [&f] { f.mImportClick(f.mDXF); });
  f.WireMirrorButtons(f.dxfOsX, f.dxfOsY);
}

void TForm1::dxfOpenClick(QObject *) {
  RunImport(*this, [&] {
    if (RefuseWhileBusy())
      return;
    if (OpenDXF->exec() != QDialog::Accepted)
      return;
    const std::string name = DialogFileName(OpenDXF);
    std::error_code ec;
    if (name.empty() || !std::filesystem::is_regular_file(name, ec))
      return;
    Disp("Načitávam súbor: " + name);
    if (!ReadImportFile(name, *imDxf))
      return;
    dxfModel->setItems(dxfListItems(*imDxf));
    dxfRepaint();
  });
}

// Rebuilds group gDxf from the file, the check marks and the sheet's fields.
void TForm1::dxfRepaint() {
  Disp("Vykreslijem DXF");
  aPush();
  aDeleteGroup(gDxf);
  TDxfSettings set;
  set.Width = SpinToiNum(dxfWidth->value());
  sDrill->setValue(dxfWidth->value());
  set.Step = SpinToiNum(dxfStep->value());
  const QLineEdit *fields[5] = {dxfLCooper, dxfLBackCp, dxfLCut, dxfLContour, dxfLMarker};
  for (size_t i = 0; i < set.Layers.size(); i++)
    set.Layers[i] = fields[i]->text().toStdString();
  set.Checked = dxfModel->checks();
  const TDxfBuild b = dxfBuild(*imDxf, set);
  for (const TDxfSegment &s : b.Segments)
    aAppend(tWay, s.Layer, s.X, s.Y, s.ToX, s.ToY, s.R, gDxf, "");
  // A width read from a POLYLINE header shows in the width field and the
  // tool diameter, so that the next rebuild starts from it.
  if (b.HeaderWidth && dxfChangeWidth->isChecked()) {
    dxfWidth->setValue(iNumToSpin(b.Width));
    sDrill->setValue(dxfWidth->value());
  }
  if (dxfSetSize->isChecked() && b.Xm > 0 && b.Ym > 0) {
    sWidth->setValue(iNumToSpin(b.Xm) + dxfSizeX->value());
    sHeight->setValue(iNumToSpin(b.Ym) + dxfSizeY->value());
  }
  gReconstruct();
  Disp("Načítaných " + std::to_string(b.Cr) + " zo " + std::to_string(b.Cm) + " položiek");
}

void TForm1::dxfRefreshClick(QObject *) {
  RunImport(*this, [&] {
    if (RefuseWhileBusy())
      return;
    dxfRepaint();
  });
}

void TForm1::dxfListSelectionChange(QObject *Sender) { dxfRefreshClick(Sender); }

void TForm1::dxfListClick(QObject *) {
  const std::string text = CurrentItemText(dxfList);
  if (!text.empty())
    DispTips(text);
}
