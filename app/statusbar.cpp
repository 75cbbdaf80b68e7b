// The status bar and the status operations every subsystem reports through.
#include "app/statusbar.h"

#include <QPainter>
#include <QStyleOption>
#include <cstdlib>

#include "app/mineform.h"
#include "render/zk3graphics.h"

namespace {

// Panel widths add up to 820, the width sizeHint reports. Only the last panel grows, in panelRect.
constexpr int PanelWidths[TStatusBar::PanelCount] = {450, 150, 170, 50};
constexpr Qt::Alignment PanelAlign[TStatusBar::PanelCount] = {
    Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignCenter, Qt::AlignCenter,
    Qt::AlignRight | Qt::AlignVCenter};

// Appended to every text in the right-aligned panel 3, to keep the words clear of the bar's right
// edge.
const char *const SevenBlanks = "       ";

// Passes the length explicitly, so the whole UTF-8 string is converted without relying on a
// terminating null.
QString Q(const std::string &s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

} // namespace

TStatusBar::TStatusBar(QWidget *parent) : QWidget(parent) {
  setObjectName("StatusBar");
  // Same height as sizeHint gives: one line of text plus 8 pixels for the frame and its margin.
  setFixedHeight(fontMetrics().height() + 8);
}

int TStatusBar::panelWidth(int index) { return PanelWidths[index]; }

// Stores the text, schedules a repaint of that panel only, then emits the signal. Listeners get
// every text, even one that is replaced at once.
void TStatusBar::setPanel(int index, const QString &text) {
  texts_[index] = text;
  update(panelRect(index));
  emit panelChanged(index, text);
}

QSize TStatusBar::sizeHint() const {
  return QSize(PanelWidths[0] + PanelWidths[1] + PanelWidths[2] + PanelWidths[3],
               fontMetrics().height() + 8);
}

// The left edge is the sum of the earlier widths; panel 2 starts at 450 + 150 = 600. The last
// panel takes max(50, width − 770): a bar 1000 wide gives it 230. On a narrower bar it stays 50
// and runs past the edge.
QRect TStatusBar::panelRect(int index) const {
  int left = 0;
  for (int i = 0; i < index; i++)
    left += PanelWidths[i];
  const int w = index == PanelCount - 1 ? std::max(PanelWidths[index], width() - left) : PanelWidths[index];
  return QRect(left, 0, w, height());
}

void TStatusBar::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  for (int i = 0; i < PanelCount; i++) {
    // The frame is inset inside the panel rectangle. The text has another 4 pixels on each side
    // and is cut off with an ellipsis at width − 8, so a long message never spills into the next
    // panel.
    const QRect r = panelRect(i).adjusted(1, 2, -2, -2);
    p.setPen(palette().mid().color());
    p.drawRect(r);
    p.setPen(palette().windowText().color());
    p.drawText(r.adjusted(4, 0, -4, 0), static_cast<int>(PanelAlign[i]) | Qt::TextSingleLine,
               fontMetrics().elidedText(texts_[i], Qt::ElideRight, r.width() - 8));
  }
}

// ---- Status operations ----

void Disp(const std::string &Text) {
  // Until the main window exists, Form1 is null and status texts are dropped. Disp alone asks for
  // an immediate repaint, so a message shows even while a long job blocks the event loop.
  if (Form1)
    Form1->setPanelText(0, Q(Text), true);
}

void DispXY(const std::string &Text, int32_t X, int32_t Y) {
  if (Form1)
    Form1->setPanelText(0, Q(Text + " X=" + iNumToStr(X) + ", Y=" + iNumToStr(Y) + " [mm]"), false);
}

void DispPosition(const std::string &Text, int32_t X, int32_t Y, int32_t ToX, int32_t ToY) {
  if (!Form1)
    return;
  // The difference is taken in 64 bits so X − ToX cannot overflow 32 bits before the absolute
  // value. For example, X=1000 and ToX=3000 give 2000.
  const int32_t dX = static_cast<int32_t>(std::llabs(static_cast<int64_t>(X) - ToX));
  const int32_t dY = static_cast<int32_t>(std::llabs(static_cast<int64_t>(Y) - ToY));
  Form1->setPanelText(0,
                      Q(Text + " ( " + iNumToStr(X) + " , " + iNumToStr(Y) + " ) x ( " + iNumToStr(ToX) +
                        " , " + iNumToStr(ToY) + " );  | " + iNumToStr(dX) + " , " + iNumToStr(dY) +
                        " | [mm]"),
                      false);
}

void DispTips(const std::string &Text) {
  if (Form1)
    Form1->setPanelText(3, Q(Text + SevenBlanks), true);
}

void DispLayer() {
  if (!Form1)
    return;
  // Layer codes 100, 101, 110, 120 and 130 have names. Any other value shows "Výber".
  const char *layer = "Výber";
  switch (MyLayer) {
  case 100: layer = "Spodna strana medi"; break;
  case 101: layer = "Horná strana medi"; break;
  case 110: layer = "Výrez"; break;
  case 120: layer = "Popis"; break;
  case 130: layer = "Výrez s úchytom"; break;
  default: break;
  }
  Form1->setPanelText(2, QString::fromUtf8(layer), false);

  const char *tool = "Myš";
  // Tool kinds 1 to 6 have names; anything else, 0 included, shows the mouse.
  switch (MyTyp) {
  case 1: tool = "Diera"; break;
  case 2: tool = "Kruh"; break;
  case 3: tool = "Cestička"; break;
  case 4: tool = "Text"; break;
  case 5: tool = "Zaoblený obdlžník"; break;
  case 6: tool = "Súčiastka"; break;
  default: break;
  }
  Form1->setPanelText(1, QString::fromUtf8(tool), false);

  // The key hint depends on the tool: kind 3 (track) and kind 4 (text) have their own keys, and
  // every other kind gets the selection keys.
  const char *hint = "SHIFT - po jednom; CTRL - posuv označených; ALT - posuv dosky;";
  if (MyTyp == 3)
    hint = "SHIFT - uzatvor sľučku; ESC alebo CTRL - ukonči;";
  else if (MyTyp == 4)
    hint = "ENTER - vlož text; DEL - vymaž text; BkSPACE - vymaž pismenko;";
  Form1->setPanelText(3, QString::fromUtf8(hint) + SevenBlanks, false);
}

QString TForm1::panelText(int index) const { return StatusBar->panel(index); }

// With repaintNow the bar is painted at once, but only while it is visible. Otherwise the update
// from setPanel waits for the event loop.
void TForm1::setPanelText(int index, const QString &text, bool repaintNow) {
  StatusBar->setPanel(index, text);
  if (repaintNow && StatusBar->isVisible())
    StatusBar->repaint();
}

void TForm1::BuildStatusBar() {
  StatusBar = new TStatusBar(this);
  addComponent(StatusBar, "StatusBar");
}
