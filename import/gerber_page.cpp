// The single Gerber file sheet "Clipper" of the Import page: one Gerber file
// into one board layer, united and grown by the cutter or as plain lines,
// each layer in its own import group so that a repeated run replaces it.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QSpinBox>
#include <QToolButton>

#include "app/busy.h"
#include "app/mineform.h"
#include "files/textfile.h"
#include "import/import_page.h"
#include "import/import_units.h"
#include "import/zk3dxf.h"
#include "model/zk3atom.h"
#include "render/zk3graphics.h"

namespace {

// The items of `clpLayer`: layer, import group and the box that asks for
// polygon mode.
struct TClpLayer {
  uint8_t layer;
  int32_t group;
  QCheckBox *TForm1::*unite;
};
constexpr TClpLayer ClpLayers[4] = {{tCopper, gClpC, &TForm1::clpLayer_1},
                                    {tBackCp, gClpB, &TForm1::clpLayer_2},
                                    {tMarker, gClpM, &TForm1::clpLayer_3},
                                    {tContour, gClpF, &TForm1::clpLayer_4}};

const TClpLayer &ChosenLayer(TForm1 &f) {
  const int i = f.clpLayer->currentIndex();
  return ClpLayers[i >= 0 && i < 4 ? i : 0];
}

// A file that exists but cannot be read: the reason in a message box.
void ShowReadError(TForm1 &f, const std::string &reason) {
  auto *box = new QMessageBox(QMessageBox::Warning, "Tarnfel2", QString::fromStdString(reason),
                              QMessageBox::Ok, &f);
  box->setObjectName("ClpReadErrorBox");
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

} // namespace

void TForm1::clpOpenClick(QObject *) {
  RunImport(*this, [&] {
    if (RefuseWhileBusy())
      return;
    if (OpenClp->exec() != QDialog::Accepted || OpenClp->selectedFiles().isEmpty())
      return;
    const std::string file = OpenClp->selectedFiles().first().toStdString();
    if (!FileExists(file))
      return;
    Disp("Otváram súbor: " + file);
    std::string error;
    int64_t longLine = 0;
    if (!dxfOpenFile(file, &error, &longLine)) {
      if (longLine > 0) {
        Disp(imLongLineText(longLine));
        return;
      }
      Disp(dxfFormatRefused ? dxfFormatRefusedText : "Súbor sa nepodarilo otvoriť.");
      if (!error.empty())
        ShowReadError(*this, error);
      return;
    }
    const char *const types[3] = {"Súbor DXF otvorený.. ", "Súbor GEBER otvorený.. ",
                                  "Súbor EAGLE otvorený.. "};
    Disp(types[dxfFileType]);
    clpRefresh->click();
  });
}

// Only a loaded Gerber file runs: with none (or a DXF or Eagle file) the
// layer's earlier import stays and the failure is reported. A run the
// polygon library fails is taken back, as when memory runs out.
void TForm1::clpRefreshClick(QObject *) {
  RunImport(*this, [&] {
    if (RefuseWhileBusy())
      return;
    if (dxfFileType != dxfTypeGeber) {
      Disp("Nepodarilo sa spracovat subor");
      return;
    }
    const TClpLayer &l = ChosenLayer(*this);
    const int64_t pushes = aPushCount;
    aPush();
    aDeleteGroup(l.group);
    const int32_t cutter = clpDrillEnable->isChecked() ? SpinToiNum(clpDrill->value()) : 0;
    dxfSetParameter(l.layer, l.group, cutter, clpCircleSteps->value(), clpErrorComp->value(),
                    !(this->*l.unite)->isChecked());
    if (!dxfExecute()) {
      ImportTakenBack(*this, pushes,
                      "Zjednotenie mnohouholníkov zlyhalo: import sa nedokončil, doska zostala bez zmeny.");
      return;
    }
    Disp("Hotovo.");
    if (clpSetSize->isChecked()) {
      if (dxfWidthMax > 0 && dxfHeightMax > 0) {
        sWidth->setValue(iNumToSpin(dxfWidthMax));
        sHeight->setValue(iNumToSpin(dxfHeightMax));
      } else {
        AutoSetSize();
      }
    }
    gReconstruct();
    // Lines passed over end the status, after the size fields' own message.
    if (dxfSkippedLines > 0)
      Disp("Hotovo." + SkippedLinesNote(dxfSkippedLines));
  });
}

void TForm1::clpOsXClick(QObject *) { MirrorCommand(*this, false, true, ChosenLayer(*this).group); }

void TForm1::clpOsYClick(QObject *) { MirrorCommand(*this, true, true, ChosenLayer(*this).group); }
