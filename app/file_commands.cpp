// File commands of the main window: new, open, save, save as, save all,
// save G-code, undo and redo from the menu, the milling order, the picture
// viewer and the help addresses.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>

#include "app/busy.h"
#include "app/gcode_settings.h"
#include "app/mainmenu.h"
#include "app/mineform.h"
#include "files/textfile.h"
#include "files/zk3loadsave.h"
#include "render/zk3graphics_bitmap.h"
#include "render/zk3view.h"

namespace {

QString Q(const std::string &s) { return QString::fromStdString(s); }

QFileDialog *MakeDialog(TForm1 &f, const char *name, QFileDialog::AcceptMode mode,
                        const QStringList &filters) {
  auto *d = new QFileDialog(&f);
  d->setObjectName(name);
  d->setAcceptMode(mode);
  d->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  d->setNameFilters(filters);
  return d;
}

// The path the user chose, or empty when the dialog was cancelled.
std::string Ask(QFileDialog *d) {
  if (d->exec() != QDialog::Accepted || d->selectedFiles().isEmpty())
    return {};
  return d->selectedFiles().first().toStdString();
}

// A write error is shown like the platform's error dialog would; the steps
// after it do not run.
bool Written(bool ok, const std::string &error) {
  if (!ok) {
    DispTips(error);
    QMessageBox::warning(Form1, "Tarnfel2", Q(error));
  }
  return ok;
}

// The G-code names derived from the project file, or an empty name with a
// message when the extension cannot make a file beside it.
bool GCodeName(const std::string &ext, const std::string &base, std::string &name) {
  name = ChangeFileExt(base, "." + ext);
  const bool badExt = ext.find('/') != std::string::npos || ext.find('\\') != std::string::npos ||
                      ext.find("..") != std::string::npos;
  if (badExt || name == base) {
    DispTips("Prípona súboru gCode nie je platná: " + ext);
    return false;
  }
  return true;
}

std::string ProjectBase() { return MyFileName.empty() ? std::string(MyNameFile) : MyFileName; }

// The name without folder and extension.
std::string BareName(const std::string &fName) { return ChangeFileExt(ExtractFileName(fName), ""); }

} // namespace

void TForm1::mNewFileClick() {
  if (RefuseWhileBusy())
    return;
  PageControl->setCurrentIndex(0);
  aPush();
  aAllDelete();
  // The next save asks for a name instead of overwriting the last project.
  MyFileName.clear();
  CreateList();
  gReconstruct();
}

void TForm1::mOpenFileClick() {
  if (RefuseWhileBusy())
    return;
  const std::string path = Ask(OpenFileDialog);
  if (!path.empty() && FileExists(path)) {
    // Read whole first: only a file that could be read replaces the board.
    std::vector<std::string> lines;
    std::string error;
    if (!ReadTextLines(path, lines, &error)) {
      DispTips(error);
    } else if (!dbHasValidRow(lines)) {
      // A G-code program or any other file is no project: taking its name
      // would let the next save overwrite it with a table.
      DispTips("Súbor nie je projekt: " + path);
    } else {
      aPush();
      dbLoadProjectLines(lines);
      MyFileName = path;
      DispTips("Načitaný súbor: " + path);
    }
  }
  gReconstruct();
}

bool TForm1::SaveProjectAs(const std::string &path) {
  std::string error;
  if (!Written(dbSave(path, &error), error))
    return false;
  MyFileName = path;
  DispTips("Uložený súbor: " + path);
  return true;
}

bool TForm1::mSaveMyFileClick() {
  if (RefuseWhileBusy())
    return false;
  if (MyFileName.empty())
    return mSaveFileClick();
  return SaveProjectAs(MyFileName);
}

bool TForm1::mSaveFileClick() {
  if (RefuseWhileBusy())
    return false;
  const std::string path = Ask(SaveFileDialog);
  return path.empty() || SaveProjectAs(path);
}

void TForm1::mSaveAllClick() {
  if (RefuseWhileBusy() || !mSaveMyFileClick())
    return;
  std::string gName;
  if (!GCodeName(egCodeExt->text().toStdString(), ProjectBase(), gName))
    return;
  DispTips("Vytváram gCode..");
  MyName = BareName(gName);
  creategCode();
  std::string error;
  if (chSaveGCode->isChecked()) {
    DispTips("Ukladám: " + gName);
    if (!Written(WriteTextLines(gName, gCodeUpLines, &error), error))
      return;
  }
  const std::string bkName = ChangeFileExt(gName, "_bk" + ExtractFileExt(gName));
  if (chSaveGCode_Bk->isChecked()) {
    DispTips("Ukladám: " + bkName);
    if (!Written(WriteTextLines(bkName, gCodeDownLines, &error), error))
      return;
  }
  const std::string base = ProjectBase();
  DispTips("Ukladám obrázky projektu " + MyName);
  if (chSaveImage->isChecked() &&
      !Written(SaveBitmapAsBmp(MyBitmap, ChangeFileExt(base, ".bmp"), &error), error))
    return;
  struct Image {
    QCheckBox *box;
    const char *suffix;
    bool copper, backCp, marker;
  } const images[] = {{chSaveMarkerImage, "_o.bmp", false, false, true},
                      {chSaveCopperImage, "_d.bmp", true, false, false},
                      {chSaveBackCpImage, "_u.bmp", false, true, false}};
  for (const Image &im : images)
    if (im.box->isChecked() &&
        !Written(DrawToBitmapAndSaveTo(ChangeFileExt(base, im.suffix), true, true, im.copper,
                                       im.backCp, im.marker, &error),
                 error))
      return;
  DispTips("Uložený projekt " + MyName);
}

void TForm1::mSaveGCodeClick() {
  if (RefuseWhileBusy())
    return;
  const std::string ext = egCodeExt->text().toStdString();
  std::string proposed;
  if (!GCodeName(ext, ProjectBase(), proposed))
    return;
  SaveGCodeDialog->setDefaultSuffix(Q(ext));
  const int filter = ext == "nc" ? 0 : ext == "knc" ? 1 : 2;
  SaveGCodeDialog->selectNameFilter(SaveGCodeDialog->nameFilters().at(filter));
  // After the filter: choosing a filter puts its own extension on the name.
  SaveGCodeDialog->selectFile(Q(proposed));
  const std::string name = Ask(SaveGCodeDialog);
  if (name.empty())
    return;
  if (name == MyFileName) {
    DispTips("Prípona súboru gCode nie je platná: " + ext);
    return;
  }
  DispTips("Vytváram gCode..");
  MyName = BareName(name);
  creategCode();
  std::string error;
  DispTips("Ukladám: " + name);
  if (!Written(WriteTextLines(name, gCodeUpLines, &error), error))
    return;
  if (chSaveGCode_Bk->isChecked()) {
    const std::string dwName = ChangeFileExt(name, "_dw" + ExtractFileExt(name));
    DispTips("Ukladám: " + dwName);
    if (!Written(WriteTextLines(dwName, gCodeDownLines, &error), error))
      return;
  }
  DispTips("Uložený gCode projektu " + MyName);
}

// One step through the history; a path in progress ends first. At either
// end of the history the board stays as it is and is still refreshed.
static void HistoryStep(TForm1 &f, bool (*step)()) {
  if (RefuseWhileBusy())
    return;
  FromX = FromY = -1;
  step();
  f.gReconstruct();
}

void TForm1::mBackClick() { HistoryStep(*this, aGoBack); }

void TForm1::mFowardClick() { HistoryStep(*this, aGoFoward); }

void TForm1::OptimalizeOrder() {
  aOptimalizeHole();
  aOptimalizeWay();
  gReconstruct();
}

void TForm1::mOptimalizeClick() {
  if (RefuseWhileBusy())
    return;
  OptimalizeOrder();
}

void TForm1::mOpenImageClick() {
  if (!Form2)
    return;
  Form2->show();
  Form2->MenuItem1Click();
}

void TForm1::mHTMLclick(QObject *Sender) {
  QApplication::clipboard()->setText(Sender == mVideo ? HelpVideoAddress : HelpWebAddress);
}

void TForm1::WireFileCommands() {
  const QStringList project = {"Súbor projektu .tnf (*.TNF)", "Súbor databázy .csv (*.CSV)",
                               "Všetky súbory (*)"};
  OpenFileDialog = MakeDialog(*this, "OpenFileDialog", QFileDialog::AcceptOpen, project);
  SaveFileDialog = MakeDialog(*this, "SaveFileDialog", QFileDialog::AcceptSave, project);
  SaveFileDialog->setDefaultSuffix("tnf");
  SaveGCodeDialog = MakeDialog(*this, "SaveGCodeDialog", QFileDialog::AcceptSave,
                               {"Súbor NC kódu (*.NC)", "Súbor PROXON  (*.KNC)", "Všetky súbory (*)"});
  SaveGCodeDialog->setDefaultSuffix("nc");

  connect(mNewFile, &QAction::triggered, this, [this] { mNewFileClick(); });
  connect(mOpenFile, &QAction::triggered, this, [this] { mOpenFileClick(); });
  connect(mSaveMyFile, &QAction::triggered, this, [this] { mSaveMyFileClick(); });
  connect(mSaveFile, &QAction::triggered, this, [this] { mSaveFileClick(); });
  connect(mSaveAll, &QAction::triggered, this, [this] { mSaveAllClick(); });
  connect(sbSaveAll, &QPushButton::clicked, this, [this] { mSaveAllClick(); });
  connect(mSaveGCode, &QAction::triggered, this, [this] { mSaveGCodeClick(); });
  // Ctrl+Z and Ctrl+Shift+Z reach these items through the window's key
  // handler only (the captions name the keys), so a key undoes once.
  connect(mBack, &QAction::triggered, this, [this] { mBackClick(); });
  connect(mFoward, &QAction::triggered, this, [this] { mFowardClick(); });
  connect(mOptimalize, &QAction::triggered, this, [this] { mOptimalizeClick(); });
  connect(mOpenImage, &QAction::triggered, this, [this] { mOpenImageClick(); });
  connect(mHTML, &QAction::triggered, this, [this] { mHTMLclick(mHTML); });
  connect(mVideo, &QAction::triggered, this, [this] { mHTMLclick(mVideo); });
}
