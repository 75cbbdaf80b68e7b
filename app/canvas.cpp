// The board picture on the canvas and the three refresh levels.
#include "app/canvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "app/mineform.h"
#include "model/zk3atom.h"
#include "render/zk3graphics.h"
#include "render/zk3graphics_bitmap.h"

TPaintBox::TPaintBox(QWidget *parent) : QWidget(parent) {
  setObjectName("PaintBox");
  setCursor(Qt::BlankCursor); // the board picture draws its own cursor
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // A click on the board takes the keys back from the field typed in last.
  setFocusPolicy(Qt::ClickFocus);
}

bool TPaintBox::followBitmapSize() {
  if (MyBitmap.width() != width()) {
    resize(MyBitmap.width(), height());
    return false;
  }
  if (MyBitmap.height() != height()) {
    resize(width(), MyBitmap.height());
    return false;
  }
  return true;
}

// Paints only the exposed part of the canvas that is visible in the scroll
// box: the bitmap can be far larger than the screen.
void TPaintBox::paintEvent(QPaintEvent *event) {
  if (!followBitmapSize())
    return;
  const QRect r = event->rect() & visibleRegion().boundingRect() & MyBitmap.rect();
  if (r.isEmpty())
    return;
  QPainter p(this);
  p.drawImage(r.topLeft(), MyBitmap, r);
  p.setClipRect(r);
  if (Form1)
    Form1->PaintBoxOverlay(p);
  drawCount_++;
}

void TPaintBox::mouseMoveEvent(QMouseEvent *event) {
  const QPoint pos = event->position().toPoint();
  if (Form1)
    Form1->PaintBoxMouseMove(this, event->modifiers(), pos.x(), pos.y());
}

void TPaintBox::mousePressEvent(QMouseEvent *event) {
  const QPoint pos = event->position().toPoint();
  if (Form1)
    Form1->PaintBoxMouseDown(this, event->button(), event->modifiers(), pos.x(), pos.y());
}

void TPaintBox::mouseReleaseEvent(QMouseEvent *event) {
  const QPoint pos = event->position().toPoint();
  if (Form1)
    Form1->PaintBoxMouseUp(this, event->button(), event->modifiers(), pos.x(), pos.y());
}

void TForm1::PaintBoxPaint(QObject *) {
  if (!PaintBox->followBitmapSize())
    return;
  PaintBox->repaint(PaintBox->visibleRegion().boundingRect());
}

void TForm1::RebuildPaintBox() {
  RebuildBitmap();
  PaintBox->resize(MyBitmap.size());
  PaintBox->move((ScrollBox->width() - PaintBox->width()) / 2 + ShiftX,
                 (ScrollBox->height() - PaintBox->height()) / 2 + ShiftY);
  if (PaintBox->isVisible())
    PaintBox->repaint(PaintBox->visibleRegion().boundingRect());
}

void TForm1::RepairPosHan() {
  for (pAtom a = aBase; a; a = a->Next)
    if (a->Typ == tPosHan) {
      a->X = posCursorStep(a->ToX);
      a->Y = posCursorStep(a->ToY);
    }
}

void TForm1::gReconstruct() {
  RepairPosHan();
  CreateList();
  RebuildPaintBox();
}

void TForm1::gRebuild() {
  RebuildPaintBox();
  gMouseMove();
}

void TForm1::gMouseMove() {
  if (mrX >= 0 && mrY >= 0)
    PaintBoxMouseMove(nullptr, Qt::NoModifier, mrX, mrY);
}
