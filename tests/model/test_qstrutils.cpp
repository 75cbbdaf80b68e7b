/*
 * Tests text helpers that split a line into the shared global store strData with its count
 * strDataCount, cut out text between or before marker chars, compare line endings, strip spaces
 * and comments, and insert or delete a char at a position counted from 1. The split tests read
 * their results back from the global store, so each check depends on the split called just before
 * it. A split rewrites only as many slots as it finds fields for. Older fields above the count
 * stay readable.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/qstrutils.h"

namespace {

// Copies only the first strDataCount entries, because slots above the count can still hold fields
// from an earlier, longer split.
std::vector<std::string> Fields() {
  return std::vector<std::string>(strData.begin(), strData.begin() + strDataCount);
}

using V = std::vector<std::string>;

TEST(TextSplit, DepartmentTextKeepsInnerEmptyFieldsButNoEmptyLastOne) {
  struct Case {
    std::string in;
    V fields;
  } cases[] = {
      {"", {}},
      {",", {""}},
      {"a,,b,", {"a", "", "b"}},
      {"X12Y-3D01", {"", "12", "-3", "01"}},
  };
  // The cases pin the edge rules: empty input gives no fields, a lone separator gives one empty
  // field, inner empty fields stay, and a trailing separator adds no empty last field.
  for (const Case &c : cases) {
    // Here X, Y and D each end a field, so the leading X yields an empty first field, then "12",
    // "-3" and "01".
    if (c.in == "X12Y-3D01")
      strDepartmentText(c.in, 'X', 'Y', 'D');
    else
      strDepartmentText(c.in, ',', ',', ',');
    EXPECT_EQ(Fields(), c.fields) << c.in;
  }
}

TEST(TextSplit, ShorterSplitLeavesOldFieldsAboveTheCount) {
  // The three-field split fills slots 0 to 2. The one-field split below overwrites only slot 0 and
  // lowers the count to 1.
  strDepartmentText("a,b,c", ',', ',', ',');
  strDepartmentText("x", ',', ',', ',');
  EXPECT_EQ(strDataCount, 1);
  EXPECT_EQ(strData[0], "x");
  EXPECT_EQ(strData[1], "b");
  EXPECT_EQ(strData[2], "c");
}

TEST(TextSplit, LongStatusReportKeepsEveryField) {
  const std::string report = "Idle|MPos:0.000,0.000,0.000|Bf:15,128|FS:0,0|WCO:0.000,0.000,0.000"
                             "|Ov:100,100,100|Pn:XYZ|A:SFM";
  // '|', ',' and ':' all end a field here. The eight sections give 1+4+3+3+4+4+2+2 = 23 fields,
  // with "XYZ" at 20 and "SFM" last.
  strDepartmentText(report, '|', ',', ':');
  ASSERT_EQ(strDataCount, 23);
  ASSERT_GE(strData.size(), 23u);
  EXPECT_EQ(strData[0], "Idle");
  EXPECT_EQ(strData[1], "MPos");
  EXPECT_EQ(strData[20], "XYZ");
  EXPECT_EQ(strData[22], "SFM");
  // A line of hundreds of fields neither overflows the store nor the count.
  std::string wide;
  // Every number is followed by a comma, so the trailing empty field is dropped and exactly 400
  // fields remain.
  for (int i = 0; i < 400; i++)
    wide += std::to_string(i) + ",";
  strDepartmentText(wide, ',', ',', ',');
  ASSERT_EQ(strDataCount, 400);
  EXPECT_EQ(strData[399], "399");
}

TEST(TextSplit, BeginCharSplit) {
  // The line must start with the begin char. The rest is split at '=' into key and value.
  EXPECT_TRUE(strIfBeginCharADT("$110=500.000", '$', '='));
  EXPECT_EQ(Fields(), (V{"110", "500.000"}));
  // A line that starts with the begin char but holds no key fails, as does one without the begin
  // char, and both leave the count at zero.
  EXPECT_FALSE(strIfBeginCharADT("$$", '$', '='));
  EXPECT_EQ(strDataCount, 0);
  EXPECT_FALSE(strIfBeginCharADT("ok", '$', '='));
  EXPECT_EQ(strDataCount, 0);
  // An empty value after '=' is dropped like any empty last field, leaving only the key.
  EXPECT_TRUE(strIfBeginCharADT("$N0=", '$', '='));
  EXPECT_EQ(Fields(), (V{"N0"}));
}

TEST(TextRoutines, BetweenAndToChars) {
  EXPECT_EQ(strGetBetweenText("<Idle|MPos:1.000,2.000,0.000|FS:0,0>", '<', '>'),
            "Idle|MPos:1.000,2.000,0.000|FS:0,0");
  // Every bracketed span is joined. The text after an unclosed opening char is kept too, and an
  // inner opening char stays as plain text.
  EXPECT_EQ(strGetBetweenText("a[b]c[d", '[', ']'), "bd");
  EXPECT_EQ(strGetBetweenText("<a<b>", '<', '>'), "a<b");
  EXPECT_EQ(strGetBetweenText("ok", '<', '>'), "");
  // Text is cut at the first of either stop char, or kept whole when neither occurs.
  EXPECT_EQ(strGetTextToChars("D10*", '*', ','), "D10");
  EXPECT_EQ(strGetTextToChars("D10", '*', ','), "D10");
  EXPECT_EQ(strGetTextToChars("a,b*c", '*', ','), "a");
}

TEST(TextRoutines, Tests) {
  // The ending compare is case sensitive, and two empty texts count as no match.
  EXPECT_TRUE(strCompareEndOfText("ok", "ok"));
  EXPECT_TRUE(strCompareEndOfText("<x>ok", "ok"));
  EXPECT_FALSE(strCompareEndOfText("", ""));
  EXPECT_FALSE(strCompareEndOfText("k", "ok"));
  EXPECT_FALSE(strCompareEndOfText("OK", "ok"));
  // The third argument true makes the containment check ignore case. An empty needle matches, and
  // a needle longer than the text never does.
  EXPECT_TRUE(strIfIn("<<EAGLE", "<EAGLE", false));
  EXPECT_TRUE(strIfIn("", "", false));
  EXPECT_TRUE(strIfIn("abc", "", true));
  EXPECT_TRUE(strIfIn("<eagle", "<EAGLE", true));
  EXPECT_FALSE(strIfIn("<eagle", "<EAGLE", false));
  EXPECT_FALSE(strIfIn("ab", "abc", true));
}

TEST(TextRoutines, TrimAndComments) {
  // Only spaces are removed, and tabs stay. The next helper strips leading spaces only.
  EXPECT_EQ(strDelSpace(" a b\tc "), "ab\tc");
  EXPECT_EQ(strDelFirstSpace("  a b "), "a b ");
  // Comment removal cuts at the first comment char and keeps the spaces before it, so a line that
  // is only a comment becomes empty.
  EXPECT_EQ(strDelFirstSpaceAndComment("  G00 X1 ;move", ';'), "G00 X1 ");
  EXPECT_EQ(strDelFirstSpaceAndComment("   ; note", ';'), "");
  EXPECT_EQ(strDelFirstSpaceAndComment("G1;a;b", ';'), "G1");
}

TEST(TextRoutines, InsertAndDeleteAtPosition) {
  // Position 1 inserts before the first char and 3 before the third, while a position past the
  // length or an empty text leaves the input unchanged.
  EXPECT_EQ(strInsCharInPos("123", 4, '.'), "123");
  EXPECT_EQ(strInsCharInPos("123", 1, '.'), ".123");
  EXPECT_EQ(strInsCharInPos("123", 3, '.'), "12.3");
  EXPECT_EQ(strInsCharInPos("", 1, '.'), "");
  // Deletion also counts from 1, and position 0 or a position past the end changes nothing.
  EXPECT_EQ(strDelCharInPos("123", 0), "123");
  EXPECT_EQ(strDelCharInPos("123", 2), "13");
  EXPECT_EQ(strDelCharInPos("123", 4), "123");
}

TEST(TextRoutines, DecimalPointWithLeadingZeros) {
  struct Case {
    const char *in, *out;
  } cases[] = {{"12345", "000012.345"}, {"1234", "0001.234"}, {"123", "00.123"},
               {"12", ".012"},          {"5", "5"},           {"", ""}};
  for (const Case &c : cases)
    EXPECT_EQ(strInsCharInPosAndAppedZero(c.in, 2, '.'), c.out) << c.in;
}

} // namespace
