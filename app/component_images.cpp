/*
 * Draws each component category's picture in code. ComponentImage rejects numbers outside
 * 0..ComponentCategoryCount−1. It then prepares a white 25 × 25 pixmap with an antialiased black
 * pen 1.2 wide and a 13-pixel bold font, and passes the painter to Draw, which picks one drawing
 * by number. Chip, Diode and Transistor are pieces shared by several categories. A brush or pen
 * that one drawing sets stays within that picture, because each call paints with a fresh painter.
 */
#include "app/component_images.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Pins on both long sides of a chip body.
void Chip(QPainter &p, const QRect &body, int pins) {
  // Spreads the pins evenly over the body's height, half a step below each slot's top: top 3,
  // height 18 and 4 pins give step 4 and pins at y 5, 9, 13, 17; pins must be above zero.
  p.setBrush(QColor(40, 40, 40));
  p.drawRect(body);
  const int step = body.height() / pins;
  for (int i = 0; i < pins; i++) {
    const int y = body.top() + step / 2 + i * step;
    p.drawLine(body.left() - 3, y, body.left(), y);
    p.drawLine(body.right(), y, body.right() + 3, y);
  }
}

void Diode(QPainter &p) {
  const QPolygon tri({QPoint(8, 6), QPoint(8, 18), QPoint(17, 12)});
  p.setBrush(Qt::black);
  p.drawPolygon(tri);
  p.drawLine(17, 6, 17, 18);
  p.drawLine(2, 12, 8, 12);
  p.drawLine(17, 12, 23, 12);
}

// fet moves the inner ends of the two slanted legs from 10 and 14 out to 8 and 16 and adds a
// straight middle leg.
void Transistor(QPainter &p, bool fet) {
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(4, 3, 18, 18);
  p.drawLine(10, 7, 10, 17);
  p.drawLine(2, 12, 10, 12);
  p.drawLine(10, fet ? 8 : 10, 17, 5);
  p.drawLine(10, fet ? 16 : 14, 17, 19);
  if (fet)
    p.drawLine(10, 12, 17, 12);
}

// A number without a case draws nothing and leaves the pixmap white.
void Draw(QPainter &p, int c) {
  switch (c) {
  case 0: Chip(p, QRect(7, 3, 11, 18), 4); break;         // DIP chip
  case 1: p.drawRect(6, 8, 13, 8); p.drawLine(1, 12, 6, 12); p.drawLine(19, 12, 24, 12); break;
  case 2: Transistor(p, false); break;
  case 3: Chip(p, QRect(8, 6, 9, 12), 3); break;          // small chip
  case 4: p.drawRect(3, 4, 19, 17); p.drawText(QRect(3, 4, 19, 17), Qt::AlignCenter, "8"); break;
  case 5: p.drawLine(11, 5, 11, 19); p.drawArc(13, 5, 8, 14, 90 * 16, 180 * 16);
    p.drawLine(2, 12, 11, 12); p.drawLine(14, 12, 23, 12); p.drawText(4, 9, "+"); break;
  case 6: p.drawRect(5, 9, 15, 6); p.drawLine(1, 12, 24, 12); break;    // fuse
  case 7: Chip(p, QRect(6, 6, 13, 13), 3); p.drawLine(10, 3, 10, 6); p.drawLine(15, 3, 15, 6);
    p.drawLine(10, 19, 10, 22); p.drawLine(15, 19, 15, 22); break;      // square chip
  case 8: p.drawRect(6, 2, 13, 5); p.setBrush(QColor(40, 40, 40)); p.drawRect(6, 7, 13, 9);
    for (int x : {8, 12, 16}) {
      p.drawLine(x, 16, x, 23);
    }
    break; // power transistor
  case 9: p.drawLine(11, 5, 11, 19); p.drawLine(14, 5, 14, 19);
    p.drawLine(2, 12, 11, 12); p.drawLine(14, 12, 23, 12); break;       // capacitor
  case 10: Transistor(p, true); break;
  case 11: p.drawEllipse(4, 2, 17, 21); p.drawLine(8, 16, 17, 16);
    // QPainter::setPen with only a style gives a black pen 1 wide, so from the dashed line on,
    // this picture is drawn 1 wide instead of 1.2.
    p.setPen(Qt::DashLine); p.drawLine(7, 11, 18, 11); p.setPen(Qt::SolidLine); p.drawLine(9, 6, 16, 6); break;
  case 12: p.drawLine(9, 5, 9, 19); p.drawLine(14, 8, 14, 16); p.drawLine(2, 12, 9, 12);
    p.drawLine(14, 12, 23, 12); break;                                  // cell
  case 13: // coil
    for (int i = 0; i < 4; i++) {
      // Arc angles are in sixteenths of a degree: each pass draws the upper half of a 6 × 8
      // ellipse at x 3, 8, 13 and 18, so neighbouring humps overlap by one pixel.
      p.drawArc(3 + i * 5, 8, 6, 8, 0, 180 * 16);
    }
    p.drawLine(1, 12, 3, 12); p.drawLine(23, 12, 24, 12); break;
  case 14: p.drawEllipse(3, 3, 19, 19); p.drawText(QRect(3, 3, 19, 19), Qt::AlignCenter, "?"); break;
  case 15: Diode(p); p.drawLine(14, 4, 19, 0); p.drawLine(18, 5, 23, 1); break;  // LED
  case 16: p.drawLine(2, 16, 8, 16); p.drawLine(8, 16, 18, 8); p.drawLine(17, 16, 23, 16);
    p.drawEllipse(7, 15, 2, 2); p.drawEllipse(16, 15, 2, 2); break;     // switch
  case 17: Diode(p); break;
  case 18: p.drawRect(6, 9, 13, 7); p.drawLine(1, 12, 6, 12); p.drawLine(19, 12, 24, 12);
    p.drawLine(4, 21, 20, 4); p.drawLine(20, 4, 16, 5); break;          // potentiometer
  case 19: // connector
    p.drawRect(4, 4, 17, 17);
    for (int x : {8, 12, 16}) {
      p.drawEllipse(x - 1, 11, 3, 3);
    }
    break;
  default: break;
  }
}

} // namespace

QIcon ComponentImage(int Category) {
  if (Category < 0 || Category >= ComponentCategoryCount)
    return QIcon();
  QPixmap pix(25, 25);
  pix.fill(Qt::white);
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing);
  QFont f = p.font();
  f.setPixelSize(13);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QPen(Qt::black, 1.2));
  Draw(p, Category);
  p.end();
  return QIcon(pix);
}
