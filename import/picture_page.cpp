// The "Obrázok" sheet of the Import page: opens a picture of a board and
// traces it into line atoms of the group gImg, by centre lines between the
// copper ("Stred"), by the cutter's path around the copper ("Kontúra"), or
// from the copper pixels themselves ("Iba konvertovať").
#include "import/picture_page.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>
#include <limits>

#include "app/busy.h"
#include "app/formbuild.h"
#include "app/mineform.h"
#include "model/zk3atom.h"
#include "render/zk3graphics.h"
#include "render/zk3view.h"

namespace {

// The sheet's open dialog and the picture file it confirmed last: every run
// reads the file again.
QFileDialog *OpenImg = nullptr;
std::string ImgFileName;
// A run is going on (its cycles let other handlers run in between).
bool ImgRunning = false;

// Path, front and traced values handed to the tracer.
constexpr uint8_t cFront = 4, cPath = 1, cTraced = 2;

// Status texts during a run go to the panel at once but are painted at most
// a few times a second: a picture with many short paths would otherwise
// spend its time repainting.
QElapsedTimer StatusClock;
constexpr qint64 StatusPeriodMs = 250;

void RunDisp(const std::string &Text) {
  Form1->setPanelText(0, QString::fromStdString(Text), false);
  if (!StatusClock.isValid() || StatusClock.elapsed() >= StatusPeriodMs) {
    StatusClock.restart();
    Disp(Text);
  }
}

void SayTooLarge() {
  Disp("Obrázok je príliš veľký: najviac " + std::to_string(mapMaxPixels) + " bodov.");
}

int32_t ClampToInt32(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max()));
}

int32_t Dpi() { return std::max(1, Form1->imgDPI->value()); }

// Layer codes of the sheet's layer list, by item.
uint8_t ImgLayer() {
  switch (Form1->imgLayer->currentIndex()) {
  case 1: return tBackCp;
  case 2: return tCut;
  case 3: return tContour;
  case 4: return tMarker;
  default: return tCopper;
  }
}

// The picture in one 32-bit format, or a message why it cannot be traced.
bool ReadPicture(const std::string &FileName, QImage &Picture) {
  QImageReader reader(QString::fromStdString(FileName));
  const QSize size = reader.size();
  if (size.isValid() && int64_t(size.width()) * size.height() > mapMaxPixels) {
    // mapLoad refuses it too; saying so before decoding saves the memory.
    SayTooLarge();
    return false;
  }
  QImage img;
  if (!reader.read(&img)) {
    auto *box = new QMessageBox(QMessageBox::Warning, "Tarnfel2", "Obrázok sa nepodarilo načítať.",
                                QMessageBox::Ok, Form1);
    box->setObjectName("ImgLoadErrorBox");
    box->setInformativeText(QString::fromStdString(FileName) + "\n" + reader.errorString());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return false;
  }
  Picture = img.convertToFormat(QImage::Format_ARGB32);
  return true;
}

void EnableRunButtons(TForm1 &f, bool on) {
  f.ImgMetod2->setEnabled(on);
  f.ImgMetod1->setEnabled(on);
  f.imgMetod3->setEnabled(on);
  // A second open during a run would replace the picture under it.
  f.imgOpen->setEnabled(on);
}

enum class ImgRun { Centre, Contour, Convert };

// Every path becomes a chain of segments from its start through the end of
// each straight run.
void TraceIntoAtoms(uint8_t PathValue) {
  const int32_t MaxPix = imgiNumToPix(SpinToiNum(Form1->imgMaxLength->value()));
  const uint8_t layer = ImgLayer();
  const int32_t R = imgDrillToiNum();
  int32_t Cmd = 0, X = 0, Y = 0, bX = 0, bY = 0;
  while (mapGetCoordinate(PathValue, cTraced, Cmd, X, Y, MaxPix)) {
    if (Cmd == 1) {
      bX = X;
      bY = Y;
      RunDisp("Linkujem...");
    } else if (Cmd >= 2 && Cmd <= 9) {
      aAppend(tWay, layer, imgPixToiNum(bX), imgPixToiNum(bY), imgPixToiNum(X), imgPixToiNum(Y), R,
              gImg, "");
      bX = X;
      bY = Y;
    } else if (Cmd == 30) {
      Cmd = 0;
      RunDisp("Linlka dokončená.");
    }
  }
}

// Steps 2 to 9 of a run: the picture file read again, traced and turned
// into the atoms of gImg.
void TracePictureFile(TForm1 &f, ImgRun Kind) {
  if (ImgFileName.empty() || !QFileInfo(QString::fromStdString(ImgFileName)).isFile())
    return;
  Disp("Pracujem..");
  QImage picture;
  if (!ReadPicture(ImgFileName, picture))
    return;
  f.imgPicture->setPicture(picture);
  if (f.imgSetSize->isChecked()) {
    f.sWidth->setValue(iNumToSpin(imgPixToiNum(picture.width())));
    f.sHeight->setValue(iNumToSpin(imgPixToiNum(picture.height())));
  }
  TPixelBuffer buffer = PictureToBuffer(picture);
  if (!mapLoad(buffer)) {
    SayTooLarge();
    return;
  }
  const bool inverted = f.imgInvert->isChecked();
  const uint8_t cC = inverted ? 7 : 0, cN = inverted ? 0 : 7;
  mapCleaner = f.imgCleaner->isChecked();
  mapStopFlag = &sStopBtn;
  QElapsedTimer shown;
  shown.start();
  mapProcessMessages = [&] {
    // The sheet shows the fronts growing, a few times a second.
    if (shown.elapsed() >= StatusPeriodMs) {
      shown.restart();
      f.imgPicture->setPicture(BufferToPicture(buffer));
    }
    PumpEvents(0);
  };
  if (Kind == ImgRun::Centre)
    mapMetode1(cC, cN, cFront, cPath);
  else if (Kind == ImgRun::Contour)
    mapMetode2(cC, cN, cFront, cPath, imgDrillToPix());
  mapProcessMessages = nullptr;
  aPush();
  aDeleteGroup(gImg);
  TraceIntoAtoms(Kind == ImgRun::Convert ? cC : cPath);
  f.gReconstruct();
  mapSave(buffer);
  const QImage traced = BufferToPicture(buffer);
  f.imgPicture->setPicture(traced);
  if (Form2)
    Form2->OpenPicture(traced);
  Disp("Hotovo");
}

// The three runs: the stop flag cleared, the buttons disabled while the
// picture is in use and enabled again in every case. The run counts as busy
// work, so no machine work starts from the events it pumps (the two would
// share the stop flag, and the halt button would stop the machine's work).
void RunPicture(TForm1 &f, ImgRun Kind) {
  if (RefuseWhileBusy() || ImgRunning)
    return;
  sStopBtn = false;
  ImgRunning = true;
  BusyTask = MachineTask::PictureTrace;
  EnableRunButtons(f, false);
  TracePictureFile(f, Kind);
  BusyTask = MachineTask::None;
  ImgRunning = false;
  EnableRunButtons(f, true);
}

} // namespace

int32_t imgPixToiNum(int64_t Pix) { return ClampToInt32(Pix * 2540 / Dpi()); }

int32_t imgiNumToPix(int64_t Num) { return ClampToInt32(int64_t(Dpi()) * Num / 2540); }

int32_t imgDrillToiNum() { return SpinToiNum(Form1->imgDrill->value()); }

int32_t imgDrillToPix() {
  const int32_t iNum = imgDrillToiNum();
  const int32_t p = imgiNumToPix(iNum);
  Form1->setPanelText(1, QString::fromStdString(iNumToStr(iNum) + "mm"), false);
  Form1->setPanelText(2, QString::number(p) + "pix", false);
  return p;
}

TPixelBuffer PictureToBuffer(const QImage &Picture) {
  const QImage img = Picture.format() == QImage::Format_ARGB32
                         ? Picture
                         : Picture.convertToFormat(QImage::Format_ARGB32);
  TPixelBuffer b;
  b.Width = img.width();
  b.Height = img.height();
  b.Pixels.resize(size_t(b.Width) * size_t(b.Height));
  for (int32_t y = 0; y < b.Height; y++) {
    const auto *row = reinterpret_cast<const uint32_t *>(img.constScanLine(y));
    std::copy(row, row + b.Width, b.Pixels.begin() + int64_t(y) * b.Width);
  }
  return b;
}

QImage BufferToPicture(const TPixelBuffer &Buffer) {
  QImage img(Buffer.Width, Buffer.Height, QImage::Format_ARGB32);
  for (int32_t y = 0; y < Buffer.Height; y++)
    std::copy(Buffer.Pixels.begin() + int64_t(y) * Buffer.Width,
              Buffer.Pixels.begin() + int64_t(y + 1) * Buffer.Width,
              reinterpret_cast<uint32_t *>(img.scanLine(y)));
  return img;
}

QFileDialog *OpenImgDialog() { return OpenImg; }

void TForm1::imgOpenClick() {
  if (OpenImg->exec() != QDialog::Accepted || OpenImg->selectedFiles().isEmpty())
    return;
  ImgFileName = OpenImg->selectedFiles().first().toStdString();
  if (!QFileInfo(QString::fromStdString(ImgFileName)).isFile())
    return;
  QImage picture;
  if (!ReadPicture(ImgFileName, picture))
    return;
  imgPicture->setPicture(picture);
  Disp("Súbor načitaný: " + ImgFileName);
  DispTips("Width:" + std::to_string(picture.width()) + " Height:" + std::to_string(picture.height()));
}

void TForm1::imgHaltClick() { sStopBtn = true; }

void TForm1::ImgMetod1Click() { RunPicture(*this, ImgRun::Centre); }

void TForm1::ImgMetod2Click() { RunPicture(*this, ImgRun::Contour); }

void TForm1::imgMetod3Click() { RunPicture(*this, ImgRun::Convert); }

void TForm1::WireImgPage() {
  ImgFileName.clear();
  OpenImg = new QFileDialog(this);
  OpenImg->setObjectName("OpenImg");
  OpenImg->setFileMode(QFileDialog::ExistingFile);
  QStringList patterns;
  for (const QByteArray &format : QImageReader::supportedImageFormats())
    patterns << "*." + QString::fromLatin1(format);
  OpenImg->setNameFilter("Obrázky (" + patterns.join(' ') + ");;Všetky súbory (*)");

  connect(imgOpen, &QToolButton::clicked, this, [this] { imgOpenClick(); });
  connect(imgHalt, &QToolButton::clicked, this, [this] { imgHaltClick(); });
  connect(ImgMetod1, &QPushButton::clicked, this, [this] { ImgMetod1Click(); });
  connect(ImgMetod2, &QPushButton::clicked, this, [this] { ImgMetod2Click(); });
  connect(imgMetod3, &QPushButton::clicked, this, [this] { imgMetod3Click(); });
  WireMirrorButtons(imgOsX, imgOsY);
  connect(mImg, &QAction::triggered, this, [this] { mImportClick(mImg); });
}
