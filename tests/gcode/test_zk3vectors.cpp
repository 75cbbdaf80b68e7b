#include <gtest/gtest.h>

#include "gcode/zk3vectors.h"

namespace {

// A grid of pitch 1000 from a table of heights[x][y], read as the probing
// sequence does.
void ReadGrid(const std::vector<std::vector<int32_t>> &heights) {
  qvsBegin(10000, 10000, 1000, 1000, heights[0][0]);
  for (size_t i = 0; i < heights.size(); i++)
    for (size_t j = 0; j < heights[i].size(); j++)
      qvsPutZ(static_cast<int32_t>(i), static_cast<int32_t>(j), heights[i][j]);
  qvsEndOfRead();
}

TEST(HeightMap, ResetKeepsHeightsButInvalidates) {
  qvsSet(6000, 4000, 1, 2, 3, 4);
  EXPECT_TRUE(qvIsVaild());
  qvReset();
  EXPECT_FALSE(qvIsVaild());
  EXPECT_TRUE(vSimple);
  EXPECT_EQ(MemZ[1][1], 4);
}

TEST(HeightMap, GridWorkedValues) {
  ReadGrid({{0, -20}, {10, 30}});
  ASSERT_TRUE(qvIsVaild());
  struct Case {
    int32_t x, y, z;
  } cases[] = {{500, 500, 4}, {1500, 500, 18}, {1000, 1000, 30}, {-500, 500, -24}, {0, 0, 0}};
  for (const Case &c : cases)
    EXPECT_EQ(qvsGetZ(c.x, c.y), c.z) << c.x << "," << c.y;
}

TEST(HeightMap, FourCornerMapTruncatesEachTermOnItsOwn) {
  qvsSet(6000, 4000, 7, 10, -20, 30);
  EXPECT_EQ(qvsGetZ(0, 0), 7);
  EXPECT_EQ(qvsGetZ(6000, 0), 10);
  EXPECT_EQ(qvsGetZ(6000, 4000), 30);
  qvsSet(6000, 4000, 0, 10, -20, 30);
  EXPECT_EQ(qvsGetZ(3000, 2000), 4); // 0 + 2 - 5 + 7, not the rounded sum 5
  EXPECT_EQ(qvsMathZ(3000, 2000, 6000, 4000, 0, 10, -20, 30), 4);
}

TEST(HeightMap, GridIsRelativeToItsFirstPointAndValidFromTwoByTwo) {
  ReadGrid({{500, 600}, {700, 800}, {900, 1000}}); // 3 x 2 points
  EXPECT_EQ(X_MLd, 2);
  EXPECT_EQ(Y_MLd, 1);
  EXPECT_EQ(qvsGetZ(0, 0), 0);
  EXPECT_EQ(qvsGetZ(2000, 1000), 500);
  EXPECT_TRUE(qvIsVaild());
  // Beyond the last column the value stops changing with X.
  EXPECT_EQ(qvsGetZ(2700, 0), 400);
  EXPECT_EQ(qvsGetZ(2000, 0), 400);
  EXPECT_EQ(qvsGetZ(9000, 1000), qvsGetZ(2000, 1000));

  ReadGrid({{1}, {2}, {3}, {4}}); // a single row
  EXPECT_FALSE(qvIsVaild());
}

TEST(HeightMap, NegativePositionsUseTheFirstCells) {
  ReadGrid({{0, 0, 0}, {100, 0, 0}, {900, 900, 900}});
  // -2500 in X: cell -2 is limited to 0, offset -500 extrapolates from cells 0 and 1.
  EXPECT_EQ(qvsGetZ(-2500, 0), -50);
}

TEST(HeightMap, IndexAboveTheGridFoldsAndInvalidatesUntilEnded) {
  qvsBegin(10000, 10000, 1000, 1000, 0);
  qvsPutZ(1, 1, 3);
  qvsPutZ(150, 0, 42);
  EXPECT_EQ(MemZ[99][0], 42);
  EXPECT_EQ(X_MLd, 99);
  EXPECT_FALSE(qvIsVaild());
  qvsEndOfRead();
  EXPECT_TRUE(qvIsVaild());
}

TEST(HeightMap, FourCornerMapAfterAGridOverwritesItsCorners) {
  ReadGrid({{0, 1, 2}, {3, 4, 5}});
  qvsSet(6000, 4000, 11, 12, 13, 14);
  EXPECT_TRUE(vSimple);
  EXPECT_EQ(MemZ[1][0], 12);
  EXPECT_EQ(MemZ[0][1], 13);
  EXPECT_EQ(MemZ[1][1], 14);
  EXPECT_EQ(MemZ[0][2], 2);
}

// Products of far-off coordinates and heights exceed 64 bits; the blend
// must still extrapolate sensibly instead of wrapping around.
TEST(HeightMap, FarPointsDoNotOverflow) {
  qvsSet(6000, 4000, 100, 100, 100, 100);
  for (int32_t x : {INT32_MIN, INT32_MAX})
    for (int32_t y : {INT32_MIN, INT32_MAX})
      EXPECT_NEAR(qvsGetZ(x, y), 100, 3) << x << "," << y;
  qvsSet(6000, 4000, 0, 30000, 0, 30000); // steep slope in X
  EXPECT_EQ(qvsGetZ(INT32_MAX, 0), INT32_MAX);
  EXPECT_EQ(qvsGetZ(INT32_MIN, 0), INT32_MIN);
}

} // namespace

// A four-corner map over a board without extent would hand the corner value
// out everywhere; it gives no correction instead.
TEST(HeightMap, FourCornerMapOfZeroExtentGivesNoCorrection) {
  for (auto [w, h] : {std::pair{0, 4000}, std::pair{6000, 0}, std::pair{-100, 4000}}) {
    qvsSet(w, h, 55, 10, -20, 30);
    EXPECT_FALSE(qvIsVaild()) << w << "x" << h;
    if (w == 0 || h == 0) {
      EXPECT_EQ(qvsGetZ(300, 300), 0) << w << "x" << h;
    }
  }
}
