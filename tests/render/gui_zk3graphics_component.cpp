// Library components placed on the board and previewed under the mouse.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <climits>
#include <string>
#include <vector>

#include "model/zk3atom.h"
#include "model/zk3atom_database.h"
#include "render/zk3graphics.h"
#include "render/zk3graphics_bitmap.h"
#include "render/zk3graphics_component.h"

namespace {

// One atom's fields as plain values, so that whole boards compare with a single EXPECT_EQ through
// the defaulted ==.
struct Placed {
  int Typ, Layer, X, Y, ToX, ToY, R, Group;
  std::string Name;
  bool operator==(const Placed &) const = default;
};

// Copies the atom list from aBase along Next, in list order; the tests index the result, so that
// order is part of what they check.
std::vector<Placed> Board() {
  std::vector<Placed> out;
  for (pAtom a = aBase; a; a = a->Next)
    out.push_back({a->Typ, a->Layer, a->X, a->Y, a->ToX, a->ToY, a->R, a->Group, a->Name});
  return out;
}

class ComponentPlacement : public testing::Test {
protected:
  TAtomDatabase db;
  // The atom list and graphics state are globals, so each test starts from an emptied list and
  // fresh initialization, and TearDown empties the list again for whatever runs next.
  void SetUp() override {
    aAllDelete();
    AtomSystemInit();
    MyGraphicsInitialize();
  }
  void TearDown() override { aAllDelete(); }
  // A component saved with its zero point at (1000, 500): one hole at
  // (1200, 500) and a line from there to (1200, 700).
  void SmallComponent() {
    // The metadata row's ToX and ToY are the reference point, so the hole is (200, 0) from it and
    // the line's end (200, 200).
    db.Append(tMetaData, 0, 6000, 4000, 1000, 500, 3, 0, "part.tnf");
    db.Append(tHole, tCut, 1200, 500, 1200, 700, 80, 0, "pin");
  }
};

// Placed at (3000, 3000), the offsets (200, 0) and (200, 200) give each row: unchanged (3200,
// 3000) and (3200, 3200); anticlockwise (0, -200) and (200, -200); half turn (-200, 0) and (-200,
// -200); clockwise (0, 200) and (-200, 200).
TEST_F(ComponentPlacement, OrientationTable) {
  struct Case {
    bool rotate, flopX, flopY;
    int x, y, toX, toY;
  } cases[] = {
      {false, false, false, 3200, 3000, 3200, 3200}, // as drawn
      {true, true, false, 3000, 2800, 3200, 2800},   // quarter turn anticlockwise
      {false, true, true, 2800, 3000, 2800, 2800},   // half turn
      {true, false, true, 3000, 3200, 2800, 3200},   // quarter turn clockwise
  };
  SmallComponent();
  for (const Case &c : cases) {
    // Emptied per case, so the board holds only this placement and its group is 1 again.
    aAllDelete();
    // The flags go in as flopX, flopY, rotate, not in the order the Case struct lists them.
    LoadComponentOrientation(c.flopX, c.flopY, c.rotate);
    aAppendComponent(&db, 3000, 3000);
    const std::vector<Placed> expect = {
        {tPosHan, tMarker, 3000, 3000, 3000, 3000, 1, 1, "Uchop"},
        {tHole, tCut, c.x, c.y, c.toX, c.toY, 80, 1, "pin"},
    };
    EXPECT_EQ(Board(), expect) << c.rotate << c.flopX << c.flopY;
  }
}

TEST_F(ComponentPlacement, EachPlacementIsANewGroupLedByItsHandle) {
  SmallComponent();
  aAppend(tWay, tCopper, 0, 0, 10, 10, 0, 2, ""); // group 2 is taken
  // Each placement takes the smallest group number not yet on the board: 1 for the first, then 3,
  // because 1 and 2 are in use.
  aAppendComponent(&db, 3000, 3000);
  aAppendComponent(&db, 5000, 3000);
  const std::vector<Placed> b = Board();
  ASSERT_EQ(b.size(), 5u);
  EXPECT_EQ(b[1].Group, 1);
  EXPECT_EQ(b[3].Group, 3);
  for (int i : {1, 3})
    EXPECT_EQ(b[i].Name, "Uchop");
  // Fresh creation numbers, cleared marks.
  EXPECT_LT(aBase->Next->Index, aBase->Next->Next->Index);
  for (pAtom a = aBase; a; a = a->Next)
    EXPECT_FALSE(a->Select || a->Lighed);
}

TEST_F(ComponentPlacement, ReferencePointComesFromTheMetadataRowWhereverItStands) {
  comOffsetX = 100;
  comOffsetY = 100;
  db.Append(tHole, tCut, 300, 100, 300, 100, 50, 0, "before");
  db.Append(tMetaData, 0, 0, 0, 1000, 1000, 0, 0, "");
  db.Append(tHole, tCut, 1100, 1000, 1100, 1000, 50, 0, "after");
  aAppendComponent(&db, 5000, 5000);
  const std::vector<Placed> b = Board();
  ASSERT_EQ(b.size(), 3u);
  // Rows before the metadata row use the reference point left from earlier: 5000 + 300 - 100 =
  // 5200; after it, 5000 + 1100 - 1000 = 5100.
  EXPECT_EQ(b[0].X, 5200); // relative to the previous reference point
  EXPECT_EQ(b[1].Typ, tPosHan);
  EXPECT_EQ(b[2].X, 5100);
  EXPECT_EQ(comOffsetX, 1000); // kept for the next component

  aAllDelete();
  TAtomDatabase empty;
  aAppendComponent(&empty, 10, 10);
  aAppendComponent(nullptr, 10, 10);
  EXPECT_TRUE(Board().empty());
}

TEST_F(ComponentPlacement, AtomsLeavingThe32BitRangeAreLeftOut) {
  db.Append(tMetaData, 0, 0, 0, -2000000000, 0, 0, 0, "");
  // Against the reference -2000000000, this hole would land at 4000001000 + 1000, beyond
  // INT32_MAX, so it is dropped; the near one comes to 0 + 1000.
  db.Append(tHole, tCut, 2000000000, 0, 2000000000, 0, 50, 0, "far");
  db.Append(tHole, tCut, -2000000000, 0, -2000000000, 0, 50, 0, "near");
  aAppendComponent(&db, 1000, 0);
  const std::vector<Placed> b = Board();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].Typ, tPosHan);
  EXPECT_EQ(b[1].Name, "near");
  EXPECT_EQ(b[1].X, 1000);
}

TEST_F(ComponentPlacement, PreviewDrawsBrightAtTheMouseAndLeavesTheBoard) {
  LoadSizeFromSpinEdit(60.0, 40.0);
  ZoomIndex = 2;
  SmallComponent();
  db.Append(tWay, tCopper, 1000, 1500, 3000, 1500, 0, 0, "");
  iDrill = 100;
  QImage img(BitmapWidth(), BitmapHeight(), QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    dbDrawToCanvas(p, &db, true, 2000, 2000);
    dbDrawToCanvas(p, nullptr, true, 0, 0);
  }
  // The copper line lands 1000 below the mouse, from x 2000 to 4000.
  const int y = iNumToPix(3000);
  EXPECT_EQ(QRgbToTColor(img.pixel(iNumToPix(3000), y)), Color_mCopper);
  // The preview only paints; the atom list stays empty.
  EXPECT_TRUE(Board().empty());
}

} // namespace
