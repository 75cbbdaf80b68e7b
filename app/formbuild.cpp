/*
 * Builds the window's pages row by row. A FormBuilder installs a vertical column layout on its
 * host widget and opens a horizontal row only when the first control is placed. Each creation
 * helper configures one Qt control and hands it to place(), which puts it on the current row and
 * registers it with the form under its design name. row(), space(), title() and finish() close the
 * current row, and mark() with resume() return to an earlier one. makeSheet adds a tab page,
 * optionally inside a scroll area, and ToolIcon paints 24-pixel icons in code from a shape
 * keyword.
 */
#include "app/formbuild.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include "app/mineform.h"
#include "render/zk3graphics_bitmap.h"

// The inner combo box fills the wrapper with no margins, and the focus proxy forwards focus given
// to the wrapper to the inner box.
TComboBoxEx::TComboBoxEx(QWidget *parent) : QWidget(parent), box_(new QComboBox(this)) {
  auto *l = new QHBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(box_);
  setFocusProxy(box_);
}

TImage::TImage(QWidget *parent) : QWidget(parent) {}

// Storing the image only schedules a repaint; paintEvent draws it later.
void TImage::setPicture(const QImage &picture) {
  picture_ = picture;
  update();
}

// The picture is scaled to the whole widget rectangle, without keeping its aspect ratio; a null
// image leaves the widget unpainted.
void TImage::paintEvent(QPaintEvent *) {
  QPainter p(this);
  if (!picture_.isNull())
    p.drawImage(rect(), picture_);
}

// The column layout is created on host here, so each host gets one builder; row_ starts null, so
// no row exists until a control is placed.
FormBuilder::FormBuilder(TForm1 &form, QWidget *host)
    : form_(form), host_(host), column_(new QVBoxLayout(host)) {
  column_->setContentsMargins(4, 4, 4, 4);
  column_->setSpacing(3);
}

// Only forgets the current row, so calling it twice leaves no empty layout behind; the next placed
// control opens a fresh row.
void FormBuilder::row() { row_ = nullptr; }

QHBoxLayout *FormBuilder::mark() { return currentRow(); }

// A new row is appended to the bottom of the column, so rows, spacings and stretches added to the
// column appear in the order of the calls.
QHBoxLayout *FormBuilder::currentRow() {
  if (!row_) {
    row_ = new QHBoxLayout;
    row_->setSpacing(4);
    column_->addLayout(row_);
  }
  return row_;
}

// Closes the row first so the gap goes below it and the next control starts under the gap; the
// default adds 6 pixels.
void FormBuilder::space(int pixels) {
  row();
  column_->addSpacing(pixels);
}

// Pushes the row's existing controls to the left; with no open row it does nothing, so it must
// come before row() ends the row.
void FormBuilder::stretchRow() {
  if (row_)
    row_->addStretch(1);
}

// The final stretch takes the leftover height; a control placed after finish() would open a row
// below that stretch.
void FormBuilder::finish() {
  row();
  column_->addStretch(1);
}

// Spin boxes, edits, combos, memos, lists and page controls pass stretch 1 and share spare row
// width; labels, check boxes and buttons pass 0. addComponent appends to the form's list, so call
// order is component order.
QWidget *FormBuilder::place(QWidget *w, const char *name, int stretch) {
  currentRow()->addWidget(w, stretch);
  form_.addComponent(w, QString::fromUtf8(name));
  return w;
}

QLabel *FormBuilder::label(const QString &caption) {
  auto *l = new QLabel(caption, host_);
  // Labels have no design name of their own: each gets "Label" followed by the number the form's
  // counter hands out.
  place(l, QString("Label%1").arg(form_.nextLabelNumber()).toUtf8().constData());
  return l;
}

// The row() calls before and after give the bold caption a row of its own, away from controls
// before and after it.
QLabel *FormBuilder::title(const QString &caption) {
  row();
  QLabel *l = label(caption);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  row();
  return l;
}

QDoubleSpinBox *FormBuilder::floatSpin(const char *name, double min, double max, double value,
                                       double step, int decimals) {
  auto *s = new QDoubleSpinBox(host_);
  // The C locale makes the spin box use a dot as decimal separator whatever the system locale;
  // decimals come before range and value so those are not rounded to another precision.
  s->setLocale(QLocale::c());
  s->setDecimals(decimals);
  s->setRange(min, max);
  s->setSingleStep(step);
  s->setValue(value);
  s->setMinimumWidth(70);
  place(s, name, 1);
  return s;
}

// Range is set before value, so the value is clamped into the final range and not the default 0 to
// 99, where 500 would become 99.
QSpinBox *FormBuilder::intSpin(const char *name, int min, int max, int value, int step) {
  auto *s = new QSpinBox(host_);
  s->setLocale(QLocale::c());
  s->setRange(min, max);
  s->setSingleStep(step);
  s->setValue(value);
  s->setMinimumWidth(60);
  place(s, name, 1);
  return s;
}

QCheckBox *FormBuilder::check(const char *name, const QString &caption, bool checked) {
  auto *c = new QCheckBox(caption, host_);
  c->setChecked(checked);
  place(c, name);
  return c;
}

QLineEdit *FormBuilder::edit(const char *name, const QString &text) {
  auto *e = new QLineEdit(text, host_);
  place(e, name, 1);
  return e;
}

QComboBox *FormBuilder::combo(const char *name, const QStringList &items, int index,
                              bool editable) {
  // Items go in before the index is chosen, since an empty combo box has no index to select.
  auto *c = new QComboBox(host_);
  c->setEditable(editable);
  c->addItems(items);
  c->setCurrentIndex(index);
  place(c, name, 1);
  return c;
}

QPlainTextEdit *FormBuilder::memo(const char *name) {
  auto *m = new QPlainTextEdit(host_);
  // No wrapping, so each paragraph shows as one screen line.
  m->setLineWrapMode(QPlainTextEdit::NoWrap);
  place(m, name, 1);
  return m;
}

QPushButton *FormBuilder::button(const char *name, const QString &caption, const QString &hint) {
  auto *b = new QPushButton(caption, host_);
  b->setToolTip(hint);
  place(b, name);
  return b;
}

QToolButton *FormBuilder::speed(const char *name, const QString &caption, const QString &hint,
                                const QIcon &icon) {
  // Auto-raise keeps the button flat until hovered. With an icon, an empty caption shows the icon
  // alone, otherwise the text stands beside it; without one only the caption shows.
  auto *b = new QToolButton(host_);
  b->setText(caption);
  b->setToolTip(hint);
  b->setAutoRaise(true);
  if (!icon.isNull()) {
    b->setIcon(icon);
    b->setIconSize(QSize(20, 20));
    b->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
  }
  place(b, name);
  return b;
}

QListWidget *FormBuilder::checkList(const char *name) {
  auto *l = new QListWidget(host_);
  place(l, name, 1);
  return l;
}

QTabWidget *FormBuilder::pages(const char *name) {
  auto *t = new QTabWidget(host_);
  place(t, name, 1);
  return t;
}

// Static so a sheet can be made before any builder exists, as the window does for its main page
// control. With scroll, the scroll area is the tab and the registered component, while the
// returned content stays unnamed.
QWidget *FormBuilder::makeSheet(TForm1 &form, QTabWidget *pages, const char *name,
                                const QString &caption, bool scroll) {
  auto *content = new QWidget;
  if (!scroll) {
    content->setObjectName(QString::fromUtf8(name));
    pages->addTab(content, caption);
    form.addComponent(content, QString::fromUtf8(name));
    return content;
  }
  auto *area = new QScrollArea;
  area->setObjectName(QString::fromUtf8(name));
  // Resizable content follows the area's width and the horizontal bar is off, so rows fit the page
  // width and only vertical scrolling occurs.
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setWidget(content);
  pages->addTab(area, caption);
  form.addComponent(area, QString::fromUtf8(name));
  return content;
}

// Draws on a transparent 24 by 24 pixmap with an antialiased 2.5-pixel pen in the color
// TColorToQColor gives; branches may change pen or brush. An unknown keyword is drawn as its own
// text in bold 11-pixel letters.
QIcon ToolIcon(const QString &shape, unsigned color) {
  const QColor c = TColorToQColor(color);
  QPixmap pm(24, 24);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(c, 2.5));
  // No brush is set yet, so shapes are outlines until a branch sets one.
  if (shape == "hole") {
    p.drawEllipse(QPointF(12, 12), 6, 6);
    p.setBrush(c);
    p.drawEllipse(QPointF(12, 12), 1.5, 1.5);
  } else if (shape == "circle") {
    p.setBrush(c);
    p.drawEllipse(QPointF(12, 12), 7, 7);
  } else if (shape == "way") {
    p.drawLine(QPointF(4, 18), QPointF(11, 11));
    p.drawLine(QPointF(11, 11), QPointF(20, 11));
  } else if (shape == "rect") {
    p.drawRoundedRect(QRectF(4, 6, 16, 12), 4, 4);
  } else if (shape == "text") {
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(17);
    p.setFont(f);
    p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, "T");
  } else if (shape == "layer") {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRect(QRectF(4, 4, 16, 16));
  } else if (shape == "edit") {
    QPainterPath arrow;
    arrow.moveTo(6, 3);
    arrow.lineTo(6, 20);
    arrow.lineTo(10.5, 15.5);
    arrow.lineTo(14, 22);
    arrow.lineTo(16.5, 21);
    arrow.lineTo(13.5, 14.5);
    arrow.lineTo(19, 14.5);
    arrow.closeSubpath();
    p.setPen(QPen(c, 1.2));
    p.setBrush(Qt::white);
    p.drawPath(arrow);
  } else if (shape == "component") {
    p.setPen(QPen(c, 1.5));
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(QRectF(7, 5, 10, 14));
    for (int y = 7; y <= 17; y += 4) {
      p.drawLine(QPointF(3, y), QPointF(7, y));
      p.drawLine(QPointF(17, y), QPointF(21, y));
    }
  } else if (shape == "contour") {
    p.setPen(QPen(c, 2, Qt::DashLine));
    p.drawRect(QRectF(4, 4, 16, 16));
  } else if (shape == "cut") {
    p.drawLine(QPointF(4, 20), QPointF(20, 4));
    p.drawLine(QPointF(4, 4), QPointF(20, 20));
  } else if (shape == "label") {
    p.drawLine(QPointF(5, 7), QPointF(19, 7));
    p.drawLine(QPointF(5, 12), QPointF(19, 12));
    p.drawLine(QPointF(5, 17), QPointF(14, 17));
  } else if (shape == "open") {
    p.setPen(QPen(c, 1.5));
    p.setBrush(QColor(240, 200, 90));
    p.drawRect(QRectF(3, 7, 18, 12));
    p.drawRect(QRectF(3, 5, 7, 3));
  } else if (shape == "refresh") {
    // Angles are in sixteenths of a degree: the arc starts at 30 degrees and runs 280, leaving an
    // 80-degree gap where the two lines form the arrow head.
    p.drawArc(QRectF(5, 5, 14, 14), 30 * 16, 280 * 16);
    p.drawLine(QPointF(17, 4), QPointF(18, 9));
    p.drawLine(QPointF(18, 9), QPointF(13, 9));
  } else if (shape == "mirrorx") {
    p.drawLine(QPointF(12, 3), QPointF(12, 21));
    p.drawLine(QPointF(4, 12), QPointF(9, 8));
    p.drawLine(QPointF(4, 12), QPointF(9, 16));
    p.drawLine(QPointF(20, 12), QPointF(15, 8));
    p.drawLine(QPointF(20, 12), QPointF(15, 16));
  } else if (shape == "mirrory") {
    p.drawLine(QPointF(3, 12), QPointF(21, 12));
    p.drawLine(QPointF(12, 4), QPointF(8, 9));
    p.drawLine(QPointF(12, 4), QPointF(16, 9));
    p.drawLine(QPointF(12, 20), QPointF(8, 15));
    p.drawLine(QPointF(12, 20), QPointF(16, 15));
  } else if (shape == "stop") {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRect(QRectF(5, 5, 14, 14));
  } else if (shape == "start") {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPolygonF tri;
    tri << QPointF(6, 4) << QPointF(20, 12) << QPointF(6, 20);
    p.drawPolygon(tri);
  } else if (shape.startsWith("arrow")) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPolygonF tri;
    tri << QPointF(12, 4) << QPointF(20, 16) << QPointF(4, 16);
    // Translating to the centre, rotating and translating back turns the triangle about the icon's
    // middle instead of its corner.
    QTransform t;
    t.translate(12, 12);
    const int turn = shape == "arrowdown" ? 180 : shape == "arrowleft" ? 270 : shape == "arrowright" ? 90 : 0;
    t.rotate(turn);
    t.translate(-12, -12);
    p.drawPolygon(t.map(tri));
  } else {
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(11);
    p.setFont(f);
    p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, shape);
  }
  return QIcon(pm);
}
