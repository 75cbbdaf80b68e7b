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
#include <new>

#include "app/busy.h"
#include "app/formbuild.h"
#include "app/mineform.h"
#include "import/import_page.h"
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
    Disp(Text);
    StatusClock.restart();
  }
}

// The picture on the sheet while a run works on it: the tracer's own pixel
// buffer, shown without a copy. A repaint waits StatusPeriodMs from the end
// of the one before, and at least nine times as long as that one took, so
// that showing the fronts takes no more than a tenth of the run however
// large the picture. While it lives, the tracer's cycles call Progress. It
// ends the map's life: Finish, or (when the run is cut short by running out
// of memory) its end, saves the map and hands the buffer over to the sheet.
class TRunPicture {
public:
  TRunPicture(TImage *Control, TPixelBuffer &Buffer) : control_(Control), buffer_(Buffer) {
    mapProcessMessages = [this] { Progress(); };
    control_->setPicture(QImage(reinterpret_cast<uchar *>(Buffer.Pixels.data()), Buffer.Width, Buffer.Height,
                                qsizetype(Buffer.Width) * 4, QImage::Format_ARGB32));
    ended_.start();
  }
  ~TRunPicture() {
    if (finished_)
      return;
    try {
      Finish();
    } catch (const std::bad_alloc &) {
      mapSave(buffer_);
      control_->setPicture(QImage());
    }
  }
  TRunPicture(const TRunPicture &) = delete;
  TRunPicture &operator=(const TRunPicture &) = delete;

  // After each cycle: the picture repainted when it is due, then the
  // window's events.
  void Progress() {
    if (ended_.elapsed() >= wait_) {
      QElapsedTimer cost;
      cost.start();
      control_->repaint();
      wait_ = std::max(StatusPeriodMs, 9 * cost.elapsed());
      ended_.start();
    }
    PumpEvents(0);
  }

  // The map saved into the buffer, whose pixels (taken without a copy)
  // become the sheet's picture.
  QImage Finish() {
    mapProcessMessages = nullptr;
    mapSave(buffer_);
    const QImage traced = BufferToPicture(std::move(buffer_));
    control_->setPicture(traced);
    finished_ = true;
    return traced;
  }

private:
  TImage *control_;
  TPixelBuffer &buffer_;
  QElapsedTimer ended_;
  qint64 wait_ = StatusPeriodMs;
  bool finished_ = false;
};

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

// Qt refuses to decode a picture whose image would take more than its
// allocation limit (128 MB in Qt 6.4: about 33.5 million pixels of 32 bits),
// a limit of its own below the sheet's. While the sheet decodes, the limit
// is the sheet's: mapMaxPixels at the size of a pixel of the format Qt
// decodes into (at most 16 bytes), or of 32 bits when the header does not
// tell the size; the sheet's pixel count itself is checked from the header.
class TSheetAllocationLimit {
public:
  explicit TSheetAllocationLimit(bool SizeKnown) : qtLimit_(QImageReader::allocationLimit()) {
    const int64_t bytes = mapMaxPixels * (SizeKnown ? 16 : 4);
    QImageReader::setAllocationLimit(int((bytes >> 20) + 1));
  }
  ~TSheetAllocationLimit() { QImageReader::setAllocationLimit(qtLimit_); }
  TSheetAllocationLimit(const TSheetAllocationLimit &) = delete;
  TSheetAllocationLimit &operator=(const TSheetAllocationLimit &) = delete;

private:
  const int qtLimit_;
};

bool TooManyPixels(QSize Size) { return int64_t(Size.width()) * Size.height() > mapMaxPixels; }

// Decodes the picture file into `Into`; the decoders of the common formats
// fill an image given with the picture's size and format, else they make
// their own. False, with a message, when the picture is too large or cannot
// be decoded.
bool DecodePicture(const std::string &FileName, QImageReader &Reader, QImage &Into) {
  const QSize size = Reader.size();
  if (size.isValid() && TooManyPixels(size)) {
    // mapLoad refuses it too; saying so before decoding saves the memory.
    SayTooLarge();
    return false;
  }
  bool read = false;
  {
    const TSheetAllocationLimit limit(size.isValid());
    read = Reader.read(&Into);
  }
  if (read && TooManyPixels(Into.size())) {
    // A header that did not tell the size.
    Into = QImage();
    SayTooLarge();
    return false;
  }
  if (!read) {
    auto *box = new QMessageBox(QMessageBox::Warning, "Tarnfel2", "Obrázok sa nepodarilo načítať.",
                                QMessageBox::Ok, Form1);
    box->setObjectName("ImgLoadErrorBox");
    box->setInformativeText(QString::fromStdString(FileName) + "\n" + Reader.errorString());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return false;
  }
  return true;
}

// The picture in one 32-bit format, or a message why it cannot be traced.
bool ReadPicture(const std::string &FileName, QImage &Picture) {
  QImageReader reader(QString::fromStdString(FileName));
  QImage img;
  if (!DecodePicture(FileName, reader, img))
    return false;
  img.convertTo(QImage::Format_ARGB32);
  Picture = std::move(img);
  return true;
}

// The same straight into the tracer's pixel buffer: a picture in 32-bit
// colour (RGB32 keeps 0xFF in the fourth byte, as ARGB32 has it when
// opaque) is decoded there, any other is decoded and copied.
bool ReadPicture(const std::string &FileName, TPixelBuffer &Buffer) {
  QImageReader reader(QString::fromStdString(FileName));
  const QSize size = reader.size();
  const QImage::Format format = reader.imageFormat();
  QImage img;
  if (size.isValid() && !TooManyPixels(size) &&
      (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32)) {
    Buffer.Width = size.width();
    Buffer.Height = size.height();
    Buffer.Pixels.resize(size_t(Buffer.Width) * size_t(Buffer.Height));
    img = QImage(reinterpret_cast<uchar *>(Buffer.Pixels.data()), Buffer.Width, Buffer.Height,
                 qsizetype(Buffer.Width) * 4, format);
  }
  const uchar *const inBuffer = img.constBits();
  if (!DecodePicture(FileName, reader, img)) {
    Buffer = TPixelBuffer();
    return false;
  }
  if (!inBuffer || img.constBits() != inBuffer)
    Buffer = PictureToBuffer(img);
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
  TPixelBuffer buffer;
  if (!ReadPicture(ImgFileName, buffer))
    return;
  if (f.imgSetSize->isChecked()) {
    f.sWidth->setValue(iNumToSpin(imgPixToiNum(buffer.Width)));
    f.sHeight->setValue(iNumToSpin(imgPixToiNum(buffer.Height)));
  }
  if (!mapLoad(buffer)) {
    SayTooLarge();
    return;
  }
  const bool inverted = f.imgInvert->isChecked();
  const uint8_t cC = inverted ? 7 : 0, cN = inverted ? 0 : 7;
  mapCleaner = f.imgCleaner->isChecked();
  mapStopFlag = &imgStopBtn;
  // The sheet shows the picture read, then the fronts growing; the window
  // answers before the first cycle too.
  TRunPicture shown(f.imgPicture, buffer);
  shown.Progress();
  if (Kind == ImgRun::Centre)
    mapMetode1(cC, cN, cFront, cPath);
  else if (Kind == ImgRun::Contour)
    mapMetode2(cC, cN, cFront, cPath, imgDrillToPix());
  aPush();
  aDeleteGroup(gImg);
  TraceIntoAtoms(Kind == ImgRun::Convert ? cC : cPath);
  f.gReconstruct();
  const QImage traced = shown.Finish();
  if (Form2)
    Form2->OpenPicture(traced);
  Disp("Hotovo");
}

// The three runs: the halt flag cleared, the buttons disabled while the
// picture is in use and enabled again in every case. The run counts as busy
// work, so no machine work starts from the events it pumps.
void RunPicture(TForm1 &f, ImgRun Kind) {
  if (RefuseWhileBusy() || ImgRunning)
    return;
  imgStopBtn = false;
  ImgRunning = true;
  BusyTask = MachineTask::PictureTrace;
  EnableRunButtons(f, false);
  RunImport(f, [&] { TracePictureFile(f, Kind); });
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
  // Copied row after row into memory that is not filled first.
  b.Pixels.reserve(size_t(b.Width) * size_t(b.Height));
  for (int32_t y = 0; y < b.Height; y++) {
    const auto *row = reinterpret_cast<const uint32_t *>(img.constScanLine(y));
    b.Pixels.insert(b.Pixels.end(), row, row + b.Width);
  }
  return b;
}

QImage BufferToPicture(TPixelBuffer &&Buffer) {
  // The picture owns the pixels from now on and frees them with its last copy.
  auto *pixels = new std::vector<uint32_t>(std::move(Buffer.Pixels));
  const int32_t w = Buffer.Width, h = Buffer.Height;
  Buffer = TPixelBuffer();
  return QImage(
      reinterpret_cast<uchar *>(pixels->data()), w, h, qsizetype(w) * 4, QImage::Format_ARGB32,
      [](void *p) { delete static_cast<std::vector<uint32_t> *>(p); }, pixels);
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

void TForm1::imgHaltClick() { imgStopBtn = true; }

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
