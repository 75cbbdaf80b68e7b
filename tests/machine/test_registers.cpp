/*
 * Checks the machine register table: keys at fixed rows, keys that rise strictly from row to row,
 * description lookup by key, and the text lines built for presetting and writing registers.
 */
#include <gtest/gtest.h>

#include "machine/registers.h"

namespace {

TEST(Registers, TableKeysAndDescriptions) {
  EXPECT_EQ(RegisterTable[0].Key, 0);
  EXPECT_EQ(RegisterTable[7].Key, 10);
  EXPECT_EQ(RegisterTable[29].Key, 100);
  EXPECT_EQ(RegisterTable[40].Key, 132);
  // Each key must be strictly greater than the one before it, so a repeated key fails this loop as
  // well as one out of order.
  for (int i = 1; i < RegisterRows; i++)
    EXPECT_LT(RegisterTable[i - 1].Key, RegisterTable[i].Key);
  EXPECT_EQ(RegisterDescription(1), "Krokový impulz, mikrosekundy");
  EXPECT_EQ(RegisterDescription(11), "Prehľad v palcoch, (0=mm. 1=palce) ");
  EXPECT_EQ(RegisterDescription(41), "Z Max zdvih, mm Len pre navádzanie a mäkké limity.");
  // Key 0 is the first row's key, yet it gives an empty description, the same as 42 does.
  EXPECT_EQ(RegisterDescription(0), "");
  EXPECT_EQ(RegisterDescription(42), "");
}

TEST(Registers, PresetAndWriteLines) {
  EXPECT_EQ(RegisterPresetLines(), (std::vector<std::string>{"$33=0", "$34=0", "$35=0", "$36=0",
                                                             "$37=0", "$38=100", "$39=1"}));
  // The value text is passed through unchanged, space included, behind a dollar sign, the key and
  // an equals sign.
  EXPECT_EQ(RegisterWriteLine("100", "800 steps"), "$100=800 steps");
}

} // namespace
