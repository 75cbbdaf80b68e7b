// File numbers in board units under the four units, the list match and the
// mirroring of the board or of one import group.
#include <gtest/gtest.h>

#include "import/import_units.h"
#include "model/qstrutils.h"
#include "model/zk3atom.h"

namespace {

// One conversion case: the text is read under the unit of the button, and the test expects the
// success flag `ok` and the board number `num`.
struct NumberCase {
  const char *name;
  const char *text;
  TUnitButton unit;
  bool ok;
  int32_t num;
};

class ConvertNumbers : public testing::TestWithParam<NumberCase> {
protected:
  // `imUnit` is global state, so each case resets it to its default and a unit chosen here cannot
  // carry into the next test.
  void TearDown() override { imUnit = {}; }
};

TEST_P(ConvertNumbers, GivesBoardUnits) {
  const NumberCase &c = GetParam();
  imUnit = imUnitOf(c.unit);
  // The starting value 777 never survives: the failing cases expect 0, so the conversion writes
  // `num` on failure as well as on success.
  int32_t num = 777;
  EXPECT_EQ(ConvertStrToiNum(c.text, num), c.ok) << c.text;
  EXPECT_EQ(num, c.num) << c.text;
}

// 21474836.47 mm at 100 units per millimetre is exactly this value, so .48 over it fails while the
// negative side reaches -Max32 - 1.
constexpr int32_t Max32 = 2147483647;

// Worked numbers: inch "1.2345678" is cut to 1.234 inch, and 1.234 × 2540 = 3134.36 becomes 3134.
// Micrometre "500" gives 50 (10 µm per unit), and "9" gives 0. Each case is named by its `name`
// field.
INSTANTIATE_TEST_SUITE_P(
    Units, ConvertNumbers,
    testing::Values(
        // Millimetres: three decimals kept, the rest dropped without rounding.
        NumberCase{"mm_cut", "1.23456", TUnitButton::MM, true, 123},
        NumberCase{"mm_aperture", "0.1524", TUnitButton::MM, true, 15},
        NumberCase{"mm_whole", "12", TUnitButton::MM, true, 1200},
        NumberCase{"mm_negative", "-0.5", TUnitButton::MM, true, -50},
        NumberCase{"mm_plus_and_blanks", " +2.5 ", TUnitButton::MM, true, 250},
        NumberCase{"mm_point_only_fraction", ".5", TUnitButton::MM, true, 50},
        NumberCase{"mm_trailing_point", "3.", TUnitButton::MM, true, 300},
        NumberCase{"mm_many_decimals", "1.2345678", TUnitButton::MM, true, 123},
        // Inches: the text is cut to 0.001 inch before the factor.
        NumberCase{"inch_cut", "1.2345678", TUnitButton::Inch, true, 3134},
        NumberCase{"inch_thousandth_lost", "0.0295", TUnitButton::Inch, true, 73},
        NumberCase{"inch_exact", "0.05", TUnitButton::Inch, true, 127},
        NumberCase{"inch_negative", "-1", TUnitButton::Inch, true, -2540},
        NumberCase{"mil", "10", TUnitButton::Mil, true, 25},
        NumberCase{"micrometre", "500", TUnitButton::Mic, true, 50},
        NumberCase{"micrometre_small", "9", TUnitButton::Mic, true, 0},
        // Not numbers: false and 0.
        NumberCase{"letters", "abc", TUnitButton::MM, false, 0},
        NumberCase{"empty", "", TUnitButton::MM, false, 0},
        NumberCase{"blank", "  ", TUnitButton::MM, false, 0},
        NumberCase{"sign_only", "-", TUnitButton::MM, false, 0},
        NumberCase{"point_only", ".", TUnitButton::MM, false, 0},
        NumberCase{"two_points", "1.2.3", TUnitButton::MM, false, 0},
        NumberCase{"two_points_late", "1.2345.6", TUnitButton::MM, false, 0},
        NumberCase{"nan", "nan", TUnitButton::MM, false, 0},
        NumberCase{"inf", "inf", TUnitButton::MM, false, 0},
        NumberCase{"exponent", "1e3", TUnitButton::MM, false, 0},
        NumberCase{"hex", "0x10", TUnitButton::MM, false, 0},
        NumberCase{"inner_blank", "1 2", TUnitButton::MM, false, 0},
        NumberCase{"trailing_star", "12*", TUnitButton::MM, false, 0},
        // The 32-bit limit of board units, after scaling.
        NumberCase{"largest", "21474836.47", TUnitButton::MM, true, Max32},
        NumberCase{"just_over", "21474836.48", TUnitButton::MM, false, 0},
        NumberCase{"smallest", "-21474836.48", TUnitButton::MM, true, -Max32 - 1},
        NumberCase{"inch_over", "845467", TUnitButton::Inch, false, 0},
        NumberCase{"huge", "99999999999999999999999999", TUnitButton::Mic, false, 0},
        NumberCase{"leading_zeros", "0000000000000000000012", TUnitButton::MM, true, 1200}),
    [](const testing::TestParamInfo<NumberCase> &i) { return std::string(i.param.name); });

// Mil is the only button that sets both flags: it is a thousandth of an inch, while Mic is a
// thousandth without Inch.
TEST(ImportUnits, ButtonsAndClicksWithoutWindow) {
  EXPECT_FALSE(imUnitOf(TUnitButton::MM).Inch || imUnitOf(TUnitButton::MM).Thousandth);
  EXPECT_TRUE(imUnitOf(TUnitButton::Inch).Inch && !imUnitOf(TUnitButton::Inch).Thousandth);
  EXPECT_TRUE(!imUnitOf(TUnitButton::Mic).Inch && imUnitOf(TUnitButton::Mic).Thousandth);
  EXPECT_TRUE(imUnitOf(TUnitButton::Mil).Inch && imUnitOf(TUnitButton::Mil).Thousandth);
  // With no window a reader's click sets the unit directly; it stays.
  imClickUnit(TUnitButton::Inch);
  int32_t num = 0;
  // After the Inch click, "1" gives 2540 units; after the MM click it gives 100, so each click
  // replaces the unit at once.
  EXPECT_TRUE(ConvertStrToiNum("1", num));
  EXPECT_EQ(num, 2540);
  imClickUnit(TUnitButton::MM);
  EXPECT_TRUE(ConvertStrToiNum("1", num));
  EXPECT_EQ(num, 100);
}

// `srch` must equal one whole item of `txt` for a match. The items are split at commas, semicolons
// or pipes, and case counts.
struct ListCase {
  const char *name;
  const char *txt, *srch;
  bool result;
};

class ListMatch : public testing::TestWithParam<ListCase> {};

// From the cases: blanks inside `txt` are dropped before matching, an empty item in the middle
// matches an empty search, and a trailing empty item does not.
TEST_P(ListMatch, MatchesWholeItems) {
  const ListCase &c = GetParam();
  EXPECT_EQ(IsInString(c.txt, c.srch), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListMatch,
    testing::Values(ListCase{"comma", "0, 1", "1", true}, ListCase{"prefix_only", "0, 1", "10", false},
                    ListCase{"semicolon", "16;46", "46", true}, ListCase{"pipe", "A|B", "B", true},
                    ListCase{"case_counts", "A;B", "a", false}, ListCase{"empty_both", "", "", false},
                    ListCase{"empty_item_inside", "1,,2", "", true},
                    ListCase{"empty_last_item", "1,", "", false},
                    ListCase{"blank_in_search", "1 0", "1 0", false},
                    ListCase{"blanks_removed", " 1 0 ", "10", true}),
    [](const testing::TestParamInfo<ListCase> &i) { return std::string(i.param.name); });

// `strData` and `strDataCount` are shared globals. The "x" entries and the count of 3 show that
// `IsInString` leaves a caller's earlier split as it found it.
TEST(ImportUnits, ListMatchKeepsTheCallersSplit) {
  strData.assign(21, "x");
  strDataCount = 3;
  IsInString("a,b,c,d", "c");
  EXPECT_EQ(strDataCount, 3);
  EXPECT_EQ(strData[0], "x");
}

class MirrorAtoms : public testing::Test {
protected:
  // Each test starts from a fresh atom list, and TearDown frees it, so atoms never pass between
  // tests.
  void SetUp() override { AtomSystemInit(); }
  void TearDown() override { AtomFree(); }
};

TEST_F(MirrorAtoms, AllOrOneGroupAndBackAgain) {
  pAtom way = aAppend(tWay, tCopper, 100, 200, 300, 5000, 25, 0, "");
  pAtom hole = aAppend(tHole, tCut, 1000, 1000, 0, 0, 80, gExc, "");
  pAtom text = aAppend(tText, tMarker, 40000, -10, 0, 0, 3, gDxf, "T");
  // With false the mirror is across the horizontal line: Y becomes 4000 - Y. The way's Y 200
  // becomes 3800 and its ToY 5000 becomes -1000, while X and R stay.
  imMirrorAtoms(false, 4000, std::nullopt);
  EXPECT_EQ(way->Y, 3800);
  EXPECT_EQ(way->ToY, -1000); // beyond the edge: nothing is clipped
  EXPECT_EQ(way->X, 100);
  EXPECT_EQ(way->R, 25);
  EXPECT_EQ(hole->Y, 3000);
  EXPECT_EQ(hole->ToY, 4000);
  EXPECT_EQ(text->Y, 4010);
  EXPECT_EQ(text->R, 3);
  // Mirroring twice at the same line restores every coordinate.
  imMirrorAtoms(false, 4000, std::nullopt);
  EXPECT_EQ(way->Y, 200);
  EXPECT_EQ(way->ToY, 5000);
  EXPECT_EQ(hole->ToY, 0);
  // One group only, across the vertical axis.
  imMirrorAtoms(true, 6000, gExc);
  EXPECT_EQ(hole->X, 5000);
  EXPECT_EQ(hole->ToX, 6000);
  EXPECT_EQ(way->X, 100);
  EXPECT_EQ(text->X, 40000);
}

TEST_F(MirrorAtoms, SaturatesInsteadOfOverflowing) {
  pAtom a = aAppend(tWay, tCopper, -2147483647 - 1, 2147483647, 0, 0, 0, 0, "");
  // 30000 - INT32_MIN does not fit in 32 bits, so X is held at INT32_MAX.
  imMirrorAtoms(true, 30000, std::nullopt);
  // -30000 - INT32_MAX is likewise below the range, so Y is held at INT32_MIN.
  imMirrorAtoms(false, -30000, std::nullopt);
  EXPECT_EQ(a->X, 2147483647);
  EXPECT_EQ(a->Y, -2147483647 - 1);
}

} // namespace
