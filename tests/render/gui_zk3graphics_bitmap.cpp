// Board picture, atom drawing and layer images, checked pixel by pixel.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "gcode/zk3vectors.h"
#include "model/zk3atom.h"
#include "render/zk3graphics.h"
#include "render/zk3graphics_bitmap.h"
#include "tests/support/tempdir.h"

namespace {

constexpr uint32_t White = 0xFFFFFF;
constexpr uint32_t Black = 0x000000;

uint32_t Px(const QImage &img, int x, int y) { return QRgbToTColor(img.pixel(x, y)); }

// Non-white pixels in the rectangle [x0, x1) × [y0, y1), clipped to the image.
int Inked(const QImage &img, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, img.height()); y++)
    for (int x = std::max(x0, 0); x < std::min(x1, img.width()); x++)
      n += Px(img, x, y) != White;
  return n;
}

class BoardBitmap : public testing::Test {
protected:
  void SetUp() override {
    aAllDelete();
    AtomSystemInit();
    MyGraphicsInitialize();
    LoadSizeFromSpinEdit(60.0, 40.0);
    qvReset();
    iDrill = 100;
    FontSizeIndex = 0;
  }
  void TearDown() override {
    aAllDelete();
    qvReset();
  }
  // A grid too coarse to touch the pixels the atom checks look at.
  static void NoGrid() { iGridStep = 100000; }
};

TEST_F(BoardBitmap, SizePerZoom) {
  struct Case {
    int zoom;
    double w, h;
    int pw, ph;
  } cases[] = {{0, 60, 40, 151, 101},  {1, 60, 40, 301, 201},      {2, 60, 40, 601, 401},
               {3, 60, 40, 1201, 801}, {4, 60, 40, 2401, 1601},   {4, 300, 300, 12001, 12001},
               {2, 0, 0, 1, 1},        {0, 0.39, 0.39, 1, 1}};
  for (const Case &c : cases) {
    ZoomIndex = c.zoom;
    LoadSizeFromSpinEdit(c.w, c.h);
    EXPECT_EQ(BitmapWidth(), c.pw) << c.zoom << " " << c.w;
    EXPECT_EQ(BitmapHeight(), c.ph) << c.zoom << " " << c.h;
    if (c.pw * c.ph < 4000000) {
      RebuildBitmap();
      EXPECT_EQ(MyBitmap.size(), QSize(c.pw, c.ph));
    }
  }
}

TEST_F(BoardBitmap, ZoomingBackAndForthKeepsPicturesWhole) {
  aAppend(tWay, tCopper, 1000, 1000, 3000, 1000, 0, 0, "");
  RebuildBitmap();
  const QImage atZoom2 = MyBitmap;
  ZoomIndex = 4;
  RebuildBitmap();
  EXPECT_EQ(MyBitmap.size(), QSize(2401, 1601));
  EXPECT_EQ(Px(MyBitmap, 800, 400), Color_Copper);
  const QImage atZoom4 = MyBitmap;
  ZoomIndex = 0;
  NoGrid();
  RebuildBitmap();
  EXPECT_EQ(MyBitmap.size(), QSize(151, 101));
  EXPECT_EQ(Px(MyBitmap, 50, 25), Color_Copper);
  EXPECT_EQ(Inked(MyBitmap, 1, 0, 151, 101), Inked(MyBitmap, 1, 20, 151, 30));
  EXPECT_EQ(Px(atZoom4, 800, 400), Color_Copper);
  EXPECT_EQ(Px(atZoom4, 40, 40), 0x0000FFu);
  // A copy taken before keeps its own pixels.
  EXPECT_EQ(atZoom2.size(), QSize(601, 401));
  EXPECT_EQ(Px(atZoom2, 200, 100), Color_Copper);
  EXPECT_EQ(Px(atZoom2, 200, 200), 0x0000FFu);
}

TEST_F(BoardBitmap, GridDotsWithoutHeightMap) {
  RebuildBitmap();
  const uint32_t red = 0x0000FF;
  EXPECT_EQ(Color_Grid, red);
  for (auto [x, y] : {std::pair{0, 0}, {10, 0}, {10, 10}, {600, 400}, {590, 20}})
    EXPECT_EQ(Px(MyBitmap, x, y), red) << x << "," << y;
  for (auto [x, y] : {std::pair{5, 5}, {11, 10}, {10, 11}, {9, 9}, {599, 400}})
    EXPECT_EQ(Px(MyBitmap, x, y), White) << x << "," << y;
  // 601 × 401 dots of one pixel each.
  EXPECT_EQ(Inked(MyBitmap, 0, 0, 601, 401), 61 * 41);

  // At zoom 4 a 1 mm grid is 40 pixels apart; a 2.5 mm step ends short of
  // the board edge.
  ZoomIndex = 4;
  LoadStepsFromSpinEdit(2.5, 0.5);
  RebuildBitmap();
  EXPECT_EQ(Px(MyBitmap, 100, 200), red);
  EXPECT_EQ(Px(MyBitmap, 2400, 1600), red);
  EXPECT_EQ(Inked(MyBitmap, 0, 0, 2401, 1601), 25 * 17);
}

TEST_F(BoardBitmap, GridStepBelowOneUnitDotsEveryUnit) {
  LoadSizeFromSpinEdit(1.0, 1.0);
  for (int32_t step : {0, -5, 1}) {
    iGridStep = step;
    RebuildBitmap();
    EXPECT_EQ(Inked(MyBitmap, 0, 0, 11, 11), 11 * 11) << step;
  }
}

TEST_F(BoardBitmap, HeightMapDotColours) {
  struct Case {
    int32_t z;
    uint32_t colour;
  } cases[] = {{10, 0x640000}, {-10, 0x000064}, {30, 0xFF0000}, {-30, 0x0000FF}, {0, 0x000000},
               {25, 0xFA0000}, {26, 0xFF0000},  {-26, 0x0000FF}, {1, 0x0A0000}, {-1, 0x00000A}};
  for (const Case &c : cases) {
    qvsSet(iWidth, iHeight, c.z, c.z, c.z, c.z);
    RebuildBitmap();
    // The corner dots, where the blend gives the corner heights exactly:
    // 3 × 3 squares of their colour, clipped at the edges.
    for (auto [x, y] : {std::pair{0, 0}, {1, 1}, {1, 0}, {0, 1}, {600, 400}, {599, 399},
                        {599, 400}, {600, 399}})
      EXPECT_EQ(Px(MyBitmap, x, y), c.colour) << c.z << " at " << x << "," << y;
    EXPECT_EQ(Px(MyBitmap, 2, 2), White) << c.z;
    EXPECT_EQ(Px(MyBitmap, 5, 5), White) << c.z;
  }
}

TEST_F(BoardBitmap, HeightMapIsAskedAtBoardPoints) {
  // Correction growing from 0 at the left edge to 60 at the right edge:
  // along the top edge one unit per millimetre.
  qvsSet(6000, 4000, 0, 60, 0, 60);
  for (int zoom : {2, 4}) {
    ZoomIndex = zoom;
    RebuildBitmap();
    const int mm = zoom == 2 ? 10 : 40;
    for (auto [x, y] : {std::pair{10 * mm, 0}, {10 * mm - 1, 1}, {10 * mm + 1, 0}})
      EXPECT_EQ(Px(MyBitmap, x, y), 0x640000u) << zoom << " " << x; // 10 mm: z = 10
    EXPECT_EQ(Px(MyBitmap, 10 * mm + 2, 0), White) << zoom;
    EXPECT_EQ(Px(MyBitmap, mm, 0), 0x0A0000u) << zoom;
    EXPECT_EQ(Px(MyBitmap, 0, 0), Black) << zoom;
    EXPECT_EQ(Px(MyBitmap, 60 * mm, 0), 0xFF0000u) << zoom;
  }
}

// The grid drawn dot by dot in the plain order: rows, then columns, each
// dot overwriting what lies under it.
QImage ReferenceGrid() {
  QImage img(BitmapWidth(), BitmapHeight(), QImage::Format_RGB32);
  img.fill(Qt::white);
  for (int32_t j = 0; j <= iHeight; j += iGridStep)
    for (int32_t i = 0; i <= iWidth; i += iGridStep) {
      const int64_t k = int64_t{qvsGetZ(i, j)} * 10;
      const QColor c = k < -255  ? QColor(255, 0, 0)
                       : k > 255 ? QColor(0, 0, 255)
                       : k < 0   ? QColor(int(-k), 0, 0)
                                 : QColor(0, 0, int(k));
      for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) {
          const int x = iNumToPix(i) + dx, y = iNumToPix(j) + dy;
          if (img.rect().contains(x, y))
            img.setPixelColor(x, y, c);
        }
    }
  return img;
}

TEST_F(BoardBitmap, DenseGridMatchesDotByDotDrawing) {
  // Several grid points per pixel: only the last dot on a pixel may be left
  // out of the work, never out of the picture.
  LoadSizeFromSpinEdit(5.0, 4.0);
  qvsSet(iWidth, iHeight, -40, 35, 10, -5);
  for (int32_t step : {3, 7, 20, 45})
    for (int zoom = 0; zoom <= 4; zoom++) {
      iGridStep = step;
      ZoomIndex = zoom;
      RebuildBitmap();
      EXPECT_EQ(MyBitmap, ReferenceGrid()) << "step " << step << " zoom " << zoom;
    }
}

TEST_F(BoardBitmap, AtomColourBySelectionAndView) {
  NoGrid();
  pAtom a = aAppend(tWay, tCopper, 1000, 1000, 3000, 1000, 0, 0, "");
  struct Case {
    bool cnc, select, light;
    uint32_t colour;
  } cases[] = {{false, false, false, 0x008000}, {false, true, false, 0x8080FF},
               {false, false, true, 0xC0C0FF},  {false, true, true, 0xC0C0FF},
               {true, false, false, 0xC0C0C0},  {true, true, false, 0x008000},
               {true, false, true, 0xC0C0FF},   {true, true, true, 0xC0C0FF}};
  for (const Case &c : cases) {
    cncView = c.cnc;
    a->Select = c.select;
    a->Lighed = c.light;
    RebuildBitmap();
    EXPECT_EQ(Px(MyBitmap, 200, 100), c.colour) << c.cnc << c.select << c.light;
  }
}

TEST_F(BoardBitmap, LayerColoursAndSwitches) {
  NoGrid();
  struct Case {
    uint8_t layer;
    uint32_t normal, bright;
  } cases[] = {{tCut, 0x800080, 0xFF00FF},     {tContour, 0x800080, 0xFF00FF},
               {tBContour, 0x008080, 0x00FFFF}, {tCopper, 0x008000, 0x00FF00},
               {tBackCp, 0x000080, 0x0000FF},   {tMarker, 0x808080, 0x808080}};
  for (const Case &c : cases) {
    aAllDelete();
    aAppend(tWay, c.layer, 1000, 1000, 3000, 1000, 0, 0, "");
    RebuildBitmap();
    EXPECT_EQ(Px(MyBitmap, 200, 100), c.normal) << int(c.layer);
    QImage img(601, 401, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    AddToCanvas(p, Color_Mouse, aBase);
    AddToCanvas(p, 0x123456, tWay, c.layer, 1000, 2000, 3000, 2000, 0, "");
    p.end();
    EXPECT_EQ(Px(img, 200, 100), c.bright) << int(c.layer);
    EXPECT_EQ(Px(img, 200, 200), 0x123456u) << int(c.layer);
  }

  // Layers outside the known ones are never drawn.
  aAllDelete();
  for (uint8_t layer : {0, 1, 99, 102, 200, 254})
    aAppend(tWay, layer, 1000, 1000, 3000, 1000, 0, 0, "");
  RebuildBitmap();
  EXPECT_EQ(Inked(MyBitmap, 1, 1, 601, 401), 0);

  // The layer switches hide copper, top copper and labels.
  aAllDelete();
  aAppend(tWay, tCopper, 1000, 1000, 3000, 1000, 0, 0, "");
  aAppend(tWay, tBackCp, 1000, 2000, 3000, 2000, 0, 0, "");
  aAppend(tWay, tMarker, 1000, 3000, 3000, 3000, 0, 0, "");
  aAppend(tWay, tCut, 4000, 1000, 4000, 3000, 0, 0, "");
  for (int mask = 0; mask < 8; mask++) {
    LoadLayerEnable(mask & 1, mask & 2, mask & 4);
    RebuildBitmap();
    EXPECT_EQ(Px(MyBitmap, 200, 100) != White, bool(mask & 1)) << mask;
    EXPECT_EQ(Px(MyBitmap, 200, 200) != White, bool(mask & 2)) << mask;
    EXPECT_EQ(Px(MyBitmap, 200, 300) != White, bool(mask & 4)) << mask;
    EXPECT_EQ(Px(MyBitmap, 400, 200), Color_Cut) << mask;
  }
}

TEST_F(BoardBitmap, PenWidths) {
  NoGrid();
  // Outside the labels a segment is as wide as the tool, whatever its R.
  aAppend(tWay, tCopper, 1000, 1000, 3000, 1000, 500, 0, "");
  aAppend(tWay, tMarker, 1000, 2000, 3000, 2000, 500, 0, "");
  iDrill = 100; // 10 pixels at zoom 2
  RebuildBitmap();
  EXPECT_EQ(Inked(MyBitmap, 200, 80, 201, 120), 10);
  EXPECT_EQ(Inked(MyBitmap, 200, 180, 201, 220), 3);
  // Round ends reach past the end points by half the width.
  EXPECT_NE(Px(MyBitmap, 303, 100), White);
  EXPECT_EQ(Px(MyBitmap, 307, 100), White);
  iDrill = 5; // below one pixel: one pixel wide
  RebuildBitmap();
  EXPECT_EQ(Inked(MyBitmap, 200, 80, 201, 120), 1);
}

TEST_F(BoardBitmap, KindsOfAtoms) {
  NoGrid();
  // Hole: a disc in the colour with a black rim.
  aAppend(tHole, tCut, 1000, 1000, 0, 0, 200, 0, "");
  // 0.3 mm hole: r = 1 pixel.
  aAppend(tHole, tCut, 5500, 3500, 0, 0, 30, 0, "");
  // Circle: a ring as wide as the tool, hollow.
  aAppend(tCircle, tCopper, 2000, 2000, 0, 0, 800, 0, "");
  // Rectangle with corners of radius 10 pixels, hollow.
  aAppend(tRectangle, tContour, 3000, 500, 5000, 1500, 100, 0, "");
  // Kinds that draw nothing.
  for (uint8_t typ : {tBegin, tComponent, tSelect, tMetaData})
    aAppend(typ, tCut, 4000, 3000, 5000, 3500, 100, 0, "x");
  iDrill = 40; // 4 pixels
  RebuildBitmap();

  EXPECT_EQ(Px(MyBitmap, 100, 100), Color_Cut);
  EXPECT_EQ(Px(MyBitmap, 110, 100), Black);
  EXPECT_EQ(Px(MyBitmap, 90, 100), Black);
  EXPECT_EQ(Px(MyBitmap, 100, 90), Black);
  EXPECT_EQ(Px(MyBitmap, 112, 100), White);
  EXPECT_NE(Px(MyBitmap, 550, 350), White);
  EXPECT_EQ(Inked(MyBitmap, 547, 347, 554, 354), Inked(MyBitmap, 549, 349, 552, 352));

  EXPECT_EQ(Px(MyBitmap, 240, 200), Color_Copper);
  EXPECT_EQ(Px(MyBitmap, 200, 160), Color_Copper);
  EXPECT_EQ(Px(MyBitmap, 200, 200), White);
  EXPECT_EQ(Px(MyBitmap, 246, 200), White);

  EXPECT_EQ(Px(MyBitmap, 400, 50), Color_Contour);
  EXPECT_EQ(Px(MyBitmap, 300, 100), Color_Contour);
  EXPECT_EQ(Px(MyBitmap, 400, 100), White);
  EXPECT_EQ(Px(MyBitmap, 300, 50), White); // the corner is rounded off

  EXPECT_EQ(Inked(MyBitmap, 395, 295, 505, 355), 0);
}

TEST_F(BoardBitmap, CrossesOfHandlesTextsAndCursor) {
  NoGrid();
  aAppend(tPosHan, tMarker, 1000, 1000, 1000, 1000, 1, 1, "Uchop");
  aAppend(tPosHan, tCopper, 3000, 1000, 3000, 1000, 1, 1, "Uchop");
  aAppend(tText, tMarker, 2000, 2000, 0, 0, 2, 0, "A"); // text up and left of the anchor
  RebuildBitmap();
  // A grip handle: ±5 pixels, always in its own colour.
  for (int x : {100, 300}) {
    for (auto [dx, dy] : {std::pair{0, -5}, {0, 5}, {-5, 0}, {5, 0}, {0, 0}})
      EXPECT_EQ(Px(MyBitmap, x + dx, 100 + dy), Color_Point) << x << " " << dx << "," << dy;
    for (auto [dx, dy] : {std::pair{0, -6}, {0, 6}, {-6, 0}, {6, 0}, {1, 1}})
      EXPECT_EQ(Px(MyBitmap, x + dx, 100 + dy), White) << x << " " << dx << "," << dy;
  }
  // The anchor cross of a text: ±2 pixels.
  for (auto [dx, dy] : {std::pair{0, 2}, {2, 0}, {0, 1}})
    EXPECT_EQ(Px(MyBitmap, 200 + dx, 200 + dy), Color_Label);
  for (auto [dx, dy] : {std::pair{0, 3}, {3, 0}, {1, 1}})
    EXPECT_EQ(Px(MyBitmap, 200 + dx, 200 + dy), White);

  // The cursor crosses the whole board.
  QImage img = MyBitmap.copy();
  QPainter p(&img);
  DrawCursor(p, 250, 350);
  p.end();
  for (auto [x, y] : {std::pair{0, 350}, {599, 350}, {250, 0}, {250, 399}, {250, 350}})
    EXPECT_EQ(Px(img, x, y), Color_Cursor) << x << "," << y;
  EXPECT_EQ(Px(img, 251, 351), White);
}

TEST_F(BoardBitmap, LabelsAndHandlesLieOnTop) {
  NoGrid();
  // Drawn first in the list, still on top of the copper that crosses them.
  aAppend(tWay, tMarker, 2000, 1000, 2000, 3000, 0, 0, "");
  aAppend(tPosHan, tMarker, 4000, 2000, 4000, 2000, 1, 1, "Uchop");
  aAppend(tWay, tCopper, 1000, 2000, 5000, 2000, 0, 0, "");
  aAppend(tWay, tCut, 3000, 1000, 3000, 3000, 0, 0, "");
  aAppend(tWay, tCopper, 1000, 2500, 5000, 2500, 0, 0, "");
  RebuildBitmap();
  EXPECT_EQ(Px(MyBitmap, 200, 200), Color_Label);
  EXPECT_EQ(Px(MyBitmap, 400, 196), Color_Point);
  // Between themselves the other atoms keep list order.
  EXPECT_EQ(Px(MyBitmap, 300, 200), Color_Cut);
  EXPECT_EQ(Px(MyBitmap, 300, 250), Color_Copper);
}

// Pixels of text drawn by AddToCanvas in each quarter around its anchor,
// leaving out the anchor cross.
struct Quarters {
  int upLeft, upRight, downLeft, downRight;
};

Quarters TextQuarters(int32_t R, uint32_t colour = Color_Normal) {
  QImage img(601, 401, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  AddToCanvas(p, colour, tText, tMarker, 2000, 2000, 0, 0, R, "Wg");
  p.end();
  return {Inked(img, 0, 0, 197, 197), Inked(img, 204, 0, 601, 197), Inked(img, 0, 204, 197, 401),
          Inked(img, 204, 204, 601, 401)};
}

TEST_F(BoardBitmap, TextOrientation) {
  FontSizeIndex = 20;
  const Quarters r0 = TextQuarters(0), r1 = TextQuarters(1), r2 = TextQuarters(2),
                 r3 = TextQuarters(3), r4 = TextQuarters(4);
  EXPECT_GT(r0.downRight, 20);
  EXPECT_EQ(r0.upLeft + r0.upRight + r0.downLeft, 0);
  EXPECT_GT(r1.upRight, 20); // a quarter turn anticlockwise reads upward
  EXPECT_EQ(r1.upLeft + r1.downLeft + r1.downRight, 0);
  EXPECT_GT(r2.upLeft, 20); // upside down
  EXPECT_EQ(r2.upRight + r2.downLeft + r2.downRight, 0);
  EXPECT_GT(r3.downLeft, 20);
  EXPECT_EQ(r3.upLeft + r3.upRight + r3.downRight, 0);
  EXPECT_EQ(r4.downRight, r0.downRight);
  EXPECT_EQ(r4.upLeft + r4.upRight + r4.downLeft, 0);
}

// Height in pixels of the inked rows of a text at the current font size.
int TextHeight() {
  QImage img(601, 401, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  AddToCanvas(p, 0, tText, tMarker, 0, 0, 0, 0, 0, "HgÉ");
  p.end();
  int top = -1, bottom = -1;
  for (int y = 0; y < img.height(); y++)
    if (Inked(img, 0, y, img.width(), y + 1)) {
      top = top < 0 ? y : top;
      bottom = y;
    }
  return top < 0 ? 0 : bottom - top + 1;
}

TEST_F(BoardBitmap, FontSizes) {
  // Before any zoom change the canvas's default size is used.
  FontSizeIndex = 0;
  const int byDefault = TextHeight();
  EXPECT_GT(byDefault, 3);
  FontSizeIndex = qRound(QGuiApplication::font().pointSizeF());
  EXPECT_EQ(TextHeight(), byDefault);
  int last = 0;
  for (int zoom = 0; zoom <= 4; zoom++) {
    ZoomIndex = zoom + 1;
    ChangeZoom(true);
    EXPECT_EQ(ZoomIndex, zoom);
    const int h = TextHeight();
    EXPECT_GE(h, last) << zoom;
    last = h;
  }
  EXPECT_GT(last, 40); // 40 points
}

// The board of the layer image checks: one atom of each layer.
void LayerBoard() {
  aAppend(tWay, tCopper, 1000, 1000, 5000, 1000, 0, 0, "");  // y 100
  aAppend(tWay, tBackCp, 1000, 1500, 5000, 1500, 0, 0, "");  // y 150
  aAppend(tHole, tCut, 1000, 2000, 0, 0, 200, 0, "");         // (100, 200)
  aAppend(tWay, tContour, 1000, 2500, 5000, 2500, 0, 0, ""); // y 250
  aAppend(tWay, tBContour, 1000, 3000, 5000, 3000, 0, 0, ""); // y 300
  aAppend(tText, tMarker, 3000, 3500, 0, 0, 2, 0, "Wg");     // up-left of (300, 350)
  aAppend(tPosHan, tMarker, 5500, 2000, 5500, 2000, 1, 1, "Uchop");
}

struct LayerPixels {
  bool copper, backCp, hole, holeRim, contour, bContour, text, textCross, handle;
};

LayerPixels Look(const QImage &img) {
  const auto ink = [&](int x, int y) { return Px(img, x, y) != White; };
  return {ink(300, 100),  ink(300, 150), ink(100, 200), ink(110, 200),
          ink(300, 250),  ink(300, 300), Inked(img, 250, 320, 297, 347) > 0,
          ink(302, 350) || ink(300, 352), ink(550, 195)};
}

TEST_F(BoardBitmap, LayerImagesOfSaveAll) {
  NoGrid();
  FontSizeIndex = 20;
  LayerBoard();
  RebuildBitmap();
  TempDir dir;
  // The coloured picture is the board bitmap itself; the others are the
  // three layer choices of the save-all command.
  ASSERT_TRUE(SaveBitmapAsBmp(MyBitmap, dir.file("board.bmp")));
  ASSERT_TRUE(DrawToBitmapAndSaveTo(dir.file("board_o.bmp"), true, true, false, false, true));
  ASSERT_TRUE(DrawToBitmapAndSaveTo(dir.file("board_d.bmp"), true, true, true, false, false));
  ASSERT_TRUE(DrawToBitmapAndSaveTo(dir.file("board_u.bmp"), true, true, false, true, false));

  QImage saved[4];
  const char *names[4] = {"board.bmp", "board_o.bmp", "board_d.bmp", "board_u.bmp"};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(ReadBytes(dir.file(names[i])).substr(0, 2), "BM") << names[i];
    ASSERT_TRUE(saved[i].load(QString::fromStdString(dir.file(names[i])), "BMP")) << names[i];
    EXPECT_EQ(saved[i].size(), QSize(601, 401)) << names[i];
  }
  for (auto [x, y] : {std::pair{300, 100}, {300, 150}, {100, 200}, {300, 300}, {550, 195},
                      {300, 352}, {5, 5}})
    EXPECT_EQ(Px(saved[0], x, y), Px(MyBitmap, x, y)) << x << "," << y;

  const LayerPixels colour = Look(saved[0]);
  EXPECT_TRUE(colour.copper && colour.backCp && colour.hole && colour.contour &&
              colour.bContour && colour.text && colour.textCross && colour.handle);

  // Black on white only, no anchor crosses, no handles, no layer 140.
  for (int i = 1; i < 4; i++)
    for (int y = 0; y < 401; y++)
      for (int x = 0; x < 601; x++) {
        const uint32_t c = Px(saved[i], x, y);
        ASSERT_TRUE(c == White || c == Black) << names[i] << " " << x << "," << y;
      }
  struct Expect {
    int file;
    LayerPixels px;
  } expects[] = {
      {1, {false, false, true, true, true, false, true, false, false}},
      {2, {true, false, true, true, true, false, false, false, false}},
      {3, {false, true, true, true, true, false, false, false, false}},
  };
  for (const Expect &e : expects) {
    const LayerPixels got = Look(saved[e.file]);
    const char *n = names[e.file];
    EXPECT_EQ(got.copper, e.px.copper) << n;
    EXPECT_EQ(got.backCp, e.px.backCp) << n;
    EXPECT_EQ(got.hole, e.px.hole) << n;
    EXPECT_EQ(got.holeRim, e.px.holeRim) << n;
    EXPECT_EQ(got.contour, e.px.contour) << n;
    EXPECT_EQ(got.bContour, e.px.bContour) << n;
    EXPECT_EQ(got.text, e.px.text) << n;
    EXPECT_EQ(got.textCross, e.px.textCross) << n;
    EXPECT_EQ(got.handle, e.px.handle) << n;
  }
  // Holes are solid discs.
  EXPECT_EQ(Inked(saved[2], 95, 195, 106, 206), 11 * 11);
}

TEST_F(BoardBitmap, LayerImagesFollowZoomAndLayerSwitches) {
  NoGrid();
  LayerBoard();
  TempDir dir;
  ZoomIndex = 1;
  LoadLayerEnable(false, true, true);
  ASSERT_TRUE(DrawToBitmapAndSaveTo(dir.file("d.bmp"), true, true, true, false, false));
  QImage img;
  ASSERT_TRUE(img.load(QString::fromStdString(dir.file("d.bmp"))));
  EXPECT_EQ(img.size(), QSize(301, 201));
  EXPECT_EQ(Px(img, 150, 50), White);  // copper switched off
  EXPECT_EQ(Px(img, 150, 125), Black); // contour
}

TEST_F(BoardBitmap, ImagesAreBitmapsWhateverTheExtension) {
  LayerBoard();
  TempDir dir;
  ASSERT_TRUE(DrawToBitmapAndSaveTo(dir.file("pic.png"), true, true, true, true, true));
  EXPECT_EQ(ReadBytes(dir.file("pic.png")).substr(0, 2), "BM");
}

TEST_F(BoardBitmap, FailedWriteKeepsThePreviousFile) {
  LayerBoard();
  TempDir dir;
  EXPECT_FALSE(DrawToBitmapAndSaveTo(dir.file("missing/x.bmp"), true, true, true, true, true));
  RebuildBitmap();
  EXPECT_FALSE(SaveBitmapAsBmp(MyBitmap, dir.file("missing/x.bmp")));
  EXPECT_FALSE(SaveBitmapAsBmp(QImage(), dir.file("empty.bmp")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("empty.bmp")));
}

} // namespace
