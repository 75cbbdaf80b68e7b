#include "render/zk3graphics_bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QBuffer>

#include "files/textfile.h"
#include "gcode/zk3vectors.h"
#include "render/zk3graphics.h"

QImage MyBitmap;

QColor TColorToQColor(uint32_t Colour) {
  return QColor(Colour & 0xFF, (Colour >> 8) & 0xFF, (Colour >> 16) & 0xFF);
}

uint32_t QRgbToTColor(QRgb rgb) {
  return static_cast<uint32_t>(qRed(rgb)) | static_cast<uint32_t>(qGreen(rgb)) << 8 |
         static_cast<uint32_t>(qBlue(rgb)) << 16;
}

int32_t BitmapWidth() { return std::max(iNumToPix(iWidth) + 1, 1); }
int32_t BitmapHeight() { return std::max(iNumToPix(iHeight) + 1, 1); }

namespace {

// Normal and bright colour of a layer; grip handles have their own.
uint32_t LayerColour(uint8_t Typ, uint8_t Layer, bool Bright) {
  if (Typ == tPosHan)
    return Bright ? Color_mPoint : Color_Point;
  switch (Layer) {
  case tCut:
    return Bright ? Color_mCut : Color_Cut;
  case tContour:
    return Bright ? Color_mContour : Color_Contour;
  case tBContour:
    return Bright ? Color_mBContour : Color_BContour;
  case tCopper:
    return Bright ? Color_mCopper : Color_Copper;
  case tBackCp:
    return Bright ? Color_mBackCp : Color_BackCp;
  default:
    return Bright ? Color_mLabel : Color_Label;
  }
}

// Layers that may be drawn, under the layer switches of the view.
bool LayerShown(uint8_t Layer) {
  switch (Layer) {
  case tCut:
  case tContour:
  case tBContour:
    return true;
  case tCopper:
    return elCopper;
  case tBackCp:
    return elBackCp;
  case tMarker:
    return elMarker;
  default:
    return false;
  }
}

// Thin pens leave out the last pixel of a line, wide pens have round ends.
void SetPen(QPainter &Pic, uint32_t Colour, int32_t Width) {
  Width = std::max(Width, 1);
  QPen pen(TColorToQColor(Colour), Width, Qt::SolidLine, Width > 1 ? Qt::RoundCap : Qt::FlatCap,
           Qt::RoundJoin);
  Pic.setPen(pen);
}

// Pixel size of drawn texts: the font size in points at 96 pixels per inch,
// so the picture does not depend on the screen; size 0 is the default size.
int FontPixelSize() {
  double pt = FontSizeIndex;
  if (pt <= 0)
    pt = QGuiApplication::font().pointSizeF();
  if (pt <= 0)
    pt = 9;
  return std::max(1, qRound(pt * 96.0 / 72.0));
}

// Text with its top left corner at (X, Y), turned anticlockwise about it by
// a quarter turn per Orientation step 1 to 3.
void DrawText(QPainter &Pic, uint32_t Colour, int32_t X, int32_t Y, int32_t Orientation,
              const std::string &Name) {
  QFont font = Pic.font();
  font.setPixelSize(FontPixelSize());
  font.setStyleStrategy(QFont::NoAntialias);
  Pic.setFont(font);
  Pic.setPen(TColorToQColor(Colour));
  const int angle = Orientation >= 1 && Orientation <= 3 ? Orientation * 90 : 0;
  Pic.save();
  Pic.translate(X, Y);
  Pic.rotate(-angle);
  Pic.drawText(QPointF(0, QFontMetrics(font).ascent()), QString::fromStdString(Name));
  Pic.restore();
}

void DrawCross(QPainter &Pic, int32_t X, int32_t Y, int32_t Before, int32_t After) {
  Pic.drawLine(X, Y - Before, X, Y + After);
  Pic.drawLine(X - Before, Y, X + After, Y);
}

QRectF Box(int32_t X, int32_t Y, int32_t r) { return QRectF(X - r, Y - r, 2 * r, 2 * r); }

} // namespace

void AddToCanvas(QPainter &Pic, uint32_t Colour, uint8_t Typ, uint8_t Layer, int32_t X, int32_t Y,
                 int32_t ToX, int32_t ToY, int32_t R, const std::string &Name) {
  if (!LayerShown(Layer))
    return;
  if (Colour == Color_Normal || Colour == Color_Mouse)
    Colour = LayerColour(Typ, Layer, Colour == Color_Mouse);
  const int32_t orientation = R;
  X = iNumToPix(X);
  Y = iNumToPix(Y);
  ToX = iNumToPix(ToX);
  ToY = iNumToPix(ToY);
  R = iNumToPix(R);
  const int32_t D = iNumToPix(iDrill);
  const int32_t width = Layer == tMarker ? 3 : D;
  switch (Typ) {
  case tHole:
    SetPen(Pic, 0, 1);
    Pic.setBrush(TColorToQColor(Colour));
    Pic.drawEllipse(Box(X, Y, R / 2));
    break;
  case tCircle:
    SetPen(Pic, Colour, width);
    Pic.setBrush(Qt::NoBrush);
    Pic.drawEllipse(Box(X, Y, R / 2));
    break;
  case tWay:
    SetPen(Pic, Colour, width);
    Pic.drawLine(X, Y, ToX, ToY);
    break;
  case tText:
    SetPen(Pic, Colour, 1);
    Pic.setBrush(Qt::NoBrush);
    if (Colour != 0)
      DrawCross(Pic, X, Y, 2, 3);
    DrawText(Pic, Colour, X, Y, orientation, Name);
    break;
  case tRectangle: {
    SetPen(Pic, Colour, D);
    Pic.setBrush(Qt::NoBrush);
    const double radius = std::max(R, 0);
    Pic.drawRoundedRect(QRectF(QPointF(X, Y), QPointF(ToX, ToY)).normalized(), radius, radius);
    break;
  }
  case tPosHan:
    SetPen(Pic, Colour, 1);
    DrawCross(Pic, X, Y, 5, 6);
    break;
  default:
    break;
  }
}

uint32_t AtomColour(const tAtom &a) {
  uint32_t c = cncView ? Color_Shadow : Color_Normal;
  if (a.Select)
    c = cncView ? Color_Normal : Color_Select;
  if (a.Lighed)
    c = Color_Light;
  return c;
}

void AddToCanvas(QPainter &Pic, uint32_t Colour, pAtom Atm) {
  if (Atm)
    AddToCanvas(Pic, Colour, Atm->Typ, Atm->Layer, Atm->X, Atm->Y, Atm->ToX, Atm->ToY, Atm->R,
                Atm->Name);
}

void DrawCursor(QPainter &Pic, int32_t X, int32_t Y) {
  SetPen(Pic, Color_Cursor, Width_Cursor);
  Pic.drawLine(0, Y, iNumToPix(iWidth), Y);
  Pic.drawLine(X, 0, X, iNumToPix(iHeight));
}

void DrawToBitmap() {
  if (MyBitmap.isNull())
    return;
  QPainter pic(&MyBitmap);
  const auto onTop = [](const tAtom &a) { return a.Layer == tMarker || a.Typ == tPosHan; };
  for (aFirst(); Atom; aNext())
    if (!onTop(*Atom))
      AddToCanvas(pic, AtomColour(*Atom), Atom);
  for (aFirst(); Atom; aNext())
    if (onTop(*Atom))
      AddToCanvas(pic, AtomColour(*Atom), Atom);
}

namespace {

// Grid positions 0, step, 2·step ... up to Limit with their pixels. Of the
// positions that fall on one pixel only the last is kept: its dot covers the
// earlier ones whole, so the picture is the same with far less work.
std::vector<std::pair<int32_t, int32_t>> GridPositions(int32_t Limit, int32_t Step) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (int64_t v = 0; v <= Limit; v += Step) {
    const int32_t pos = static_cast<int32_t>(v);
    const int32_t px = iNumToPix(pos);
    if (!out.empty() && out.back().second == px)
      out.back().first = pos;
    else
      out.emplace_back(pos, px);
  }
  return out;
}

// Dot colour of a height correction (board units): black at 0, blue for
// positive and red for negative corrections, full strength from ±26 on.
QRgb HeightColour(int32_t Z) {
  const int64_t k = int64_t{Z} * 10;
  if (k < -255)
    return qRgb(255, 0, 0);
  if (k > 255)
    return qRgb(0, 0, 255);
  if (k < 0)
    return qRgb(static_cast<int>(-k), 0, 0);
  return qRgb(0, 0, static_cast<int>(k));
}

// Writes one pixel straight into the picture's lines, clipped to it.
inline void PutPixel(QImage &img, int32_t x, int32_t y, QRgb c) {
  if (x >= 0 && y >= 0 && x < img.width() && y < img.height())
    reinterpret_cast<QRgb *>(img.scanLine(y))[x] = c;
}

// Grid dots whose pixels fall inside Area (the whole picture when empty).
void DrawGrid(QImage &img, QRect Area = {}) {
  if (Area.isEmpty())
    Area = img.rect();
  // A step below one board unit puts a dot on every unit.
  const int32_t step = std::max(iGridStep, 1);
  const auto inside = [](std::vector<std::pair<int32_t, int32_t>> v, int32_t lo, int32_t hi) {
    std::erase_if(v, [&](const auto &p) { return p.second < lo - 1 || p.second > hi + 1; });
    return v;
  };
  const auto cols = inside(GridPositions(iWidth, step), Area.left(), Area.right());
  const auto rows = inside(GridPositions(iHeight, step), Area.top(), Area.bottom());
  const bool map = qvIsVaild();
  const QRgb grid = TColorToQColor(Color_Grid).rgb();
  const auto put = [&](int32_t x, int32_t y, QRgb c) {
    if (Area.contains(x, y))
      PutPixel(img, x, y, c);
  };
  for (const auto &[j, py] : rows)
    for (const auto &[i, px] : cols) {
      if (!map) {
        put(px, py, grid);
        continue;
      }
      const QRgb c = HeightColour(qvsGetZ(i, j));
      for (int32_t dy = -1; dy <= 1; dy++)
        for (int32_t dx = -1; dx <= 1; dx++)
          put(px + dx, py + dy, c);
    }
}

} // namespace

namespace {

// Pixel memory behind MyBitmap. It grows to the largest board picture asked
// for and is kept, so zooming back and forth neither allocates nor touches
// fresh memory each time. Every picture over it holds a reference to it; the
// memory is reused only when nothing else refers to it any more, so copies of
// an older MyBitmap keep their pixels.
QImage BitmapStore;

void ReleaseStoreRef(void *ref) { delete static_cast<QImage *>(ref); }

// Call with MyBitmap already released.
QImage PictureOverStore(int32_t w, int32_t h) {
  const qsizetype need = qsizetype(w) * h * 4;
  if (BitmapStore.isNull() || !BitmapStore.isDetached() || BitmapStore.sizeInBytes() < need) {
    BitmapStore = QImage(); // the old store goes once no picture uses it
    BitmapStore = QImage(w, h, QImage::Format_RGB32);
    if (BitmapStore.isNull())
      return QImage();
  }
  uchar *bits = const_cast<uchar *>(BitmapStore.constBits());
  return QImage(bits, w, h, qsizetype(w) * 4, QImage::Format_RGB32, ReleaseStoreRef,
                new QImage(BitmapStore));
}

} // namespace

void RebuildBitmap() {
  const int32_t w = BitmapWidth(), h = BitmapHeight();
  if (MyBitmap.width() != w || MyBitmap.height() != h) {
    MyBitmap = QImage();
    MyBitmap = PictureOverStore(w, h);
  }
  if (MyBitmap.isNull())
    return;
  MyBitmap.fill(Qt::white);
  DrawGrid(MyBitmap);
  DrawToBitmap();
}

bool SaveBitmapAsBmp(const QImage &Img, const std::string &FileName, std::string *error) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (Img.isNull() || !Img.save(&buffer, "BMP")) {
    if (error)
      *error = "Obrázok sa nedá uložiť: " + FileName;
    return false;
  }
  return WriteFileBytes(FileName, bytes.constData(), static_cast<size_t>(bytes.size()), error);
}

bool DrawToBitmapAndSaveTo(const std::string &FileName, bool aCut, bool aContour, bool aCopper,
                           bool aBackCp, bool aMarker, std::string *error) {
  QImage img(BitmapWidth(), BitmapHeight(), QImage::Format_RGB32);
  if (img.isNull())
    return SaveBitmapAsBmp(img, FileName, error);
  img.fill(Qt::white);
  const auto chosen = [&](uint8_t Layer) {
    switch (Layer) {
    case tCut:
      return aCut;
    case tContour:
      return aContour;
    case tCopper:
      return aCopper;
    case tBackCp:
      return aBackCp;
    case tMarker:
      return aMarker;
    default:
      return false;
    }
  };
  {
    QPainter pic(&img);
    for (aFirst(); Atom; aNext())
      if (Atom->Typ != tPosHan && chosen(Atom->Layer))
        AddToCanvas(pic, 0, Atom);
  }
  return SaveBitmapAsBmp(img, FileName, error);
}

QRect AtomPixelBox(const tAtom &a) {
  const auto pix = [](int64_t v) {
    return iNumToPix(static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN / 8, INT32_MAX / 8)));
  };
  if (a.Typ == tText) {
    const int reach = FontPixelSize() * (static_cast<int>(std::min<size_t>(a.Name.size(), aNameMax)) + 2);
    const QPoint at(pix(a.X), pix(a.Y));
    return QRect(at - QPoint(reach, reach), at + QPoint(reach, reach));
  }
  const bool twoPoints = a.Typ == tWay || a.Typ == tRectangle;
  const int64_t x1 = std::min(a.X, twoPoints ? a.ToX : a.X), x2 = std::max(a.X, twoPoints ? a.ToX : a.X);
  const int64_t y1 = std::min(a.Y, twoPoints ? a.ToY : a.Y), y2 = std::max(a.Y, twoPoints ? a.ToY : a.Y);
  // Holes and circles reach half their diameter R from the centre; pens
  // reach half their width (the tool diameter, or 3 pixels for labels).
  const int64_t m = (a.Typ == tHole || a.Typ == tCircle ? std::abs(int64_t(a.R)) / 2 : 0) +
                    std::abs(int64_t(iDrill)) / 2 + 1;
  return QRect(QPoint(pix(x1 - m), pix(y1 - m)), QPoint(pix(x2 + m), pix(y2 + m))).adjusted(-4, -4, 4, 4);
}

void RebuildBitmapRect(const QRect &Area) {
  if (MyBitmap.width() != BitmapWidth() || MyBitmap.height() != BitmapHeight()) {
    RebuildBitmap();
    return;
  }
  const QRect r = Area & MyBitmap.rect();
  if (r.isEmpty())
    return;
  QPainter pic(&MyBitmap);
  pic.fillRect(r, Qt::white);
  DrawGrid(MyBitmap, r);
  pic.setClipRect(r);
  const auto onTop = [](const tAtom &a) { return a.Layer == tMarker || a.Typ == tPosHan; };
  for (int pass = 0; pass < 2; pass++)
    for (pAtom a = aBase; a; a = a->Next)
      if (onTop(*a) == (pass == 1) && AtomPixelBox(*a).intersects(r))
        AddToCanvas(pic, AtomColour(*a), a);
}
