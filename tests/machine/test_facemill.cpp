/*
 * Checks FaceProgram, which fills the list with facing lines and returns an empty string, or
 * returns a message and leaves the list empty; lengths are hundredths of a millimetre, so 10000
 * prints as 100.00.
 */
#include <gtest/gtest.h>

#include "machine/facemill.h"

namespace {

using Lines = std::vector<std::string>;

TEST(FaceProgram, DefaultsGiveThe205LineProgram) {
  Lines l;
  ASSERT_EQ(FaceProgram(100, 10000, 10000, -100, l), "");
  // One plunge, four outline moves, 99 passes from Y1.00 to Y99.00 of two lines each, then lift
  // and rapid home: 5 + 198 + 2 = 205.
  ASSERT_EQ(l.size(), 205u);
  EXPECT_EQ(Lines(l.begin(), l.begin() + 9),
            (Lines{"G01 Z-1.00", "G01 X100.00", "G01 Y100.00", "G01 X0", "G01 Y0", "G01 Y1.00",
                   "G01 X100.00", "G01 Y2.00", "G01 X0"}));
  // The last pass, then out of the cut before the rapid home.
  EXPECT_EQ(Lines(l.end() - 4, l.end()),
            (Lines{"G01 Y99.00", "G01 X100.00", "G00 Z0", "G00 X0 Y0"}));
}

TEST(FaceProgram, PassesStopBelowTheHeightAndAtLeastOneIsMade) {
  Lines l;
  ASSERT_EQ(FaceProgram(3000, 10000, 10000, -50, l), "");
  EXPECT_EQ(Lines(l.begin() + 5, l.end()),
            (Lines{"G01 Y30.00", "G01 X100.00", "G01 Y60.00", "G01 X0", "G01 Y90.00",
                   "G01 X100.00", "G00 Z0", "G00 X0 Y0"}));
  ASSERT_EQ(FaceProgram(100, 10000, 50, -50, l), "");
  EXPECT_EQ(Lines(l.begin() + 5, l.begin() + 7), (Lines{"G01 Y1.00", "G01 X100.00"}));
  // Height 50 is below the step 100, yet one pass is made: 5 + 2 + 2 lines.
  EXPECT_EQ(l.size(), 9u);
}

TEST(FaceProgram, ToolAboveTheSurfaceIsNotLoweredForTheRapid) {
  Lines l;
  ASSERT_EQ(FaceProgram(100, 1000, 1000, 50, l), "");
  EXPECT_EQ(l[l.size() - 2], "G00 Z0.50");
}

TEST(FaceProgram, RefusesValuesThatWouldNeverEndOrCutNothing) {
  const struct {
    int32_t r, x, y;
  } cases[] = {{0, 10000, 10000}, {-100, 10000, 10000}, {100, 0, 10000},
               {100, 10000, 0},   {100, -5, 10000},     {1, 10000, 100000000}};
  for (const auto &c : cases) {
    // Starting non-empty shows that a refusal clears the list.
    Lines l{"old"};
    EXPECT_NE(FaceProgram(c.r, c.x, c.y, -100, l), "") << c.r << " " << c.x << " " << c.y;
    EXPECT_TRUE(l.empty());
  }
}

} // namespace
