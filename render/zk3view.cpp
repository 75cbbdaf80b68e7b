/*
 * Builds the picture viewer window. TForm2 holds a TViewerImage as its central widget, a status
 * bar, and a menu bar with two actions: open a file and stay on top. A picture arrives either from
 * OpenPicture, which fits a small picture's window to it before showing it, or from the file
 * dialog through MenuItem1Click and OpenPictureFile, which sends a failure to ShowLoadError.
 * TViewerImage keeps its own QImage and paints it stretched or centred according to its Stretch
 * flag. The menu bar paints through TIconTextMenuBarStyle, so each item shows both its picture and
 * its caption.
 */
#include "render/zk3view.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionMenuItem>

TForm2 *Form2 = nullptr;

namespace {

// The window was laid out at 120 pixels per inch; Qt's pixels are at 96.
int Design(int v) { return v * 96 / 120; }

// Small pictures of the stay-on-top switch: a filled sheet in front of an
// empty one (on top), or behind it (normal).
QIcon StackIcon(bool OnTop) {
  // Filled transparent so that only the two sheets show on the menu bar.
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  const QRect back(1, 1, 9, 9), front(6, 6, 9, 9);
  const auto sheet = [&](const QRect &r, bool filled) {
    p.setPen(Qt::black);
    p.setBrush(filled ? QBrush(QColor(0x20, 0x60, 0xC0)) : QBrush(Qt::white));
    p.drawRect(r);
  };
  // The empty sheet is painted first so the filled one overlaps it; with OnTop the filled sheet is
  // the one at (6,6), in front.
  sheet(OnTop ? back : front, false);
  sheet(OnTop ? front : back, true);
  return QIcon(pm);
}

// Menu bar items show their picture and their caption side by side (a plain
// menu bar would show the picture alone).
class TIconTextMenuBarStyle : public QProxyStyle {
public:
  using QProxyStyle::QProxyStyle;

  void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                   const QWidget *widget) const override {
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    // Anything but a menu bar item with a picture goes to the base style unchanged.
    if (element != CE_MenuBarItem || !item || item->icon.isNull()) {
      QProxyStyle::drawControl(element, option, painter, widget);
      return;
    }
    // The base style paints the item's background from a copy with no picture and no caption, so
    // neither is drawn twice; both are then painted by hand below.
    QStyleOptionMenuItem plain(*item);
    plain.icon = QIcon();
    plain.text.clear();
    QProxyStyle::drawControl(element, &plain, painter, widget);
    // A disabled item gets the disabled picture mode and disabled text colours.
    const bool enabled = item->state & State_Enabled;
    const int size = IconSize(option, widget);
    // The picture sits at the left margin, centred vertically, and the caption starts one margin
    // past it; with a small-icon size of 16 the caption begins 4 + 16 + 4 = 24 pixels into the
    // item.
    const QRect r = item->rect.adjusted(Margin, 0, -Margin, 0);
    item->icon.paint(painter, QRect(r.left(), r.center().y() - size / 2, size, size),
                     Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
    drawItemText(painter, r.adjusted(size + Margin, 0, 0, 0),
                 Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, item->palette, enabled,
                 item->text, QPalette::ButtonText);
  }

  QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                         const QWidget *widget) const override {
    QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    // The base width is raised by the caption's width plus two margins, and the height to at least
    // one text line plus two margins; '&' is removed before measuring because it shows as an
    // underline, not as a character.
    if (type == CT_MenuBarItem && item && !item->icon.isNull()) {
      const QFontMetrics fm(item->font);
      QString text = item->text;
      text.remove('&');
      s.rwidth() += fm.horizontalAdvance(text) + 2 * Margin;
      s.rheight() = std::max(s.height(), fm.height() + 2 * Margin);
    }
    return s;
  }

private:
  static constexpr int Margin = 4;
  int IconSize(const QStyleOption *option, const QWidget *widget) const {
    return pixelMetric(PM_SmallIconSize, option, widget);
  }
};

// Gives one "*.ext" pattern for each format QImageReader can read, then an all-files entry.
QString PictureFilter() {
  QStringList patterns;
  for (const QByteArray &f : QImageReader::supportedImageFormats())
    patterns << "*." + QString::fromLatin1(f);
  return "Obrázky (" + patterns.join(' ') + ");;Všetky súbory (*)";
}

} // namespace

TViewerImage::TViewerImage(QWidget *parent) : QWidget(parent) {}

void TViewerImage::SetPicture(const QImage &img) {
  picture_ = img;
  // Needed because sizeHint follows the picture's size.
  updateGeometry();
  update();
}

QSize TViewerImage::sizeHint() const {
  // Without a picture the hint is the designed box: Design(320) x Design(186) = 256 x 148.
  return picture_.isNull() ? QSize(Design(320), Design(186)) : picture_.size();
}

// Lets the window shrink below the picture, which is then stretched or clipped when painted.
QSize TViewerImage::minimumSizeHint() const { return QSize(1, 1); }

void TViewerImage::paintEvent(QPaintEvent *) {
  if (picture_.isNull())
    return;
  QPainter p(this);
  if (Stretch) {
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rect(), picture_);
  } else {
    // Moves the picture's centre onto the widget's. Example: a 100x60 picture in a 256x148 box has
    // centres (49,29) and (127,73), so it is drawn at (78,44).
    const QRect r(QPoint(0, 0), picture_.size());
    p.drawImage(r.translated(rect().center() - r.center()), picture_);
  }
}

// Top-level window with no Qt parent; the main window is kept only as a guarded pointer for the
// size check in OpenPicture.
TForm2::TForm2(QWidget *MainForm) : QMainWindow(nullptr), mainForm_(MainForm) {
  setObjectName("Form2");
  setWindowTitle("Viewer - Tarnfel");
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  // Closing the main window ends the program even while the viewer shows.
  setAttribute(Qt::WA_QuitOnClose, false);

  Image1 = new TViewerImage(this);
  Image1->setObjectName("Image1");
  setCentralWidget(Image1);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setFixedHeight(Design(29));
  setStatusBar(StatusBar1);

  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName("MainMenu1");
  // setStyle does not take ownership, so the menu bar is made the style's parent and deletes it.
  auto *menuStyle = new TIconTextMenuBarStyle();
  menuStyle->setParent(MainMenu1);
  MainMenu1->setStyle(menuStyle);
  setMenuBar(MainMenu1);
  MenuItem1 = MainMenu1->addAction(style()->standardIcon(QStyle::SP_DialogOpenButton),
                                   "Otvoriť súbor");
  MenuItem1->setObjectName("MenuItem1");
  connect(MenuItem1, &QAction::triggered, this, &TForm2::MenuItem1Click);
  MenuItem2 = MainMenu1->addAction(StackIcon(true), "Zostať na povrchu");
  MenuItem2->setObjectName("MenuItem2");
  // Starts checked to match the flag set above. It is connected to toggled, so a setChecked call
  // also reaches MenuItem2Click.
  MenuItem2->setCheckable(true);
  MenuItem2->setChecked(true);
  connect(MenuItem2, &QAction::toggled, this, &TForm2::MenuItem2Click);

  OpenPictureDialog1 = new QFileDialog(this);
  OpenPictureDialog1->setObjectName("OpenPictureDialog1");
  OpenPictureDialog1->setFileMode(QFileDialog::ExistingFile);
  OpenPictureDialog1->setNameFilter(PictureFilter());

  // Designed place and size: (266,178); 256 wide, and 172 plus the menu bar high.
  move(Design(333), Design(223));
  resize(Design(320), Design(215) + MainMenu1->sizeHint().height());
}

void TForm2::MenuItem1Click() {
  // exec blocks until the dialog closes; cancelling keeps the current picture.
  if (OpenPictureDialog1->exec() != QDialog::Accepted)
    return;
  const QStringList files = OpenPictureDialog1->selectedFiles();
  if (!files.isEmpty())
    OpenPictureFile(files.first().toStdString());
}

bool TForm2::OpenPictureFile(const std::string &FileName) {
  const QString name = QString::fromStdString(FileName);
  QImage img;
  // The isFile check turns away directories and missing paths before the reader is asked. Either
  // failure keeps the old picture.
  if (!QFileInfo(name).isFile() || !QImageReader(name).read(&img)) {
    ShowLoadError(FileName);
    return false;
  }
  Image1->SetPicture(img);
  // Removes a message left by an earlier failed load.
  StatusBar1->clearMessage();
  return true;
}

void TForm2::ShowLoadError(const std::string &FileName) {
  const QString text = "Súbor sa nepodarilo otvoriť.";
  StatusBar1->showMessage(text);
  // A non-modal box that deletes itself on close, so OpenPictureFile returns false at once.
  auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
  box->setObjectName("LoadErrorBox");
  box->setInformativeText(QString::fromStdString(FileName));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

void TForm2::MenuItem2Click() {
  // The shown state is read before setWindowFlag, because that call hides the window.
  const bool onTop = MenuItem2->isChecked();
  const bool shown = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  MenuItem2->setIcon(StackIcon(onTop));
  // Changing the window's style hides it; a shown viewer stays shown.
  if (shown)
    show();
}

void TForm2::OpenPicture(const QImage &img) {
  // When there is no main window, or it is gone (QPointer then reads null), the primary screen's
  // free area is the limit.
  const QSize limit = mainForm_ ? mainForm_->frameGeometry().size()
                                : QGuiApplication::primaryScreen()->availableSize();
  // Strict comparison: a picture exactly as wide as the limit counts as too big and keeps the
  // current window size.
  const bool fits = img.width() < limit.width() && img.height() < limit.height();
  // The viewer's own copy: a QImage is shared until either side changes it,
  // so a large traced picture is not copied pixel by pixel for nothing.
  Image1->SetPicture(img);
  if (fits) {
    Image1->Stretch = false;
    // heightForWidth gives -1 when the bar has no width-dependent height, so the size hint stands
    // in.
    int menu = MainMenu1->heightForWidth(img.width());
    if (menu < 0)
      menu = MainMenu1->sizeHint().height();
    // The window's height is menu + picture + status bar, which leaves the central box exactly the
    // picture's size.
    resize(img.width(), menu + img.height() + StatusBar1->height());
  }
  // show and the two immediate repaints draw the picture at its own size while Stretch is still
  // off. Setting Stretch back afterwards makes later repaints, such as after the user resizes,
  // stretch it.
  show();
  Image1->repaint();
  repaint();
  Image1->Stretch = true;
}
