/*
 * Checks the text helpers of the settings file: pulling a name out of a brace line, building such
 * a line back, cutting a file's lines into named sections and cutting raw text at line breaks.
 * Each name line opens a section that collects the lines after it up to the next name line. So
 * SplitSettingsSections depends on DecodeComponent to tell name lines from value lines.
 */
#include <gtest/gtest.h>

#include "files/zk3loadsave_sections.h"

namespace {

// One table row: label names the test instance, line is the input and name the expected result,
// which is empty where the line holds no name.
struct DecodeCase {
  const char *label;
  std::string line;
  std::string name;
};

class DecodeName : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeName, GivesTheNameOrNothing) {
  EXPECT_EQ(DecodeComponent(GetParam().line), GetParam().name);
}

// The cases show several rules. Exactly one blank is taken from each side of the name, so " {  a
// }" keeps " a ". The name ends at the first closing brace, and a closing brace before the opening
// one gives nothing. The five-byte "{ a }" is rejected although " { a }" is accepted.
INSTANTIATE_TEST_SUITE_P(
    Lines, DecodeName,
    testing::Values(
        DecodeCase{"NameLine", " { sWidth }", "sWidth"},
        DecodeCase{"SettingsHeader", "{ Configure file for application Tarnfel }",
                   "Configure file for application Tarnfel"},
        DecodeCase{"LanguageHeader", "{ Language file for application Tarnfel }",
                   "Language file for application Tarnfel"},
        DecodeCase{"TextAroundBraces", "xx { sDrill } yy", "sDrill"},
        DecodeCase{"OneLetterName", " { a }", "a"},
        DecodeCase{"FiveBytesIsTooShort", "{ a }", ""},
        DecodeCase{"InnerBlanksKept", " {  a  }", " a "},
        DecodeCase{"OpenBraceInName", " { a{b }", "a{b"},
        DecodeCase{"EmptyName", "abc{  }", ""},
        DecodeCase{"NoBlankAfterOpen", " {sWidth }", ""},
        DecodeCase{"NoBlankBeforeClose", " { sWidth}", ""},
        DecodeCase{"CloseBeforeOpen", "} x { y }", ""},
        DecodeCase{"CloseOnlyAtFront", "   } { sWidth }", ""},
        DecodeCase{"NoBraces", "60.00", ""},
        DecodeCase{"OpenOnly", " { sWidth", ""},
        DecodeCase{"Empty", "", ""},
        DecodeCase{"NameEndsAtFirstClose", " { a } b }", "a"}),
    [](const auto &info) { return std::string(info.param.label); });

TEST(SettingsSections, NameLineDecodesBack) {
  // Round trip: each name here, even one with a blank or a brace inside, survives NameLine
  // followed by DecodeComponent.
  for (const std::string name : {"sWidth", "a", "mgsLesonPort", "with blank", "x{y"})
    EXPECT_EQ(DecodeComponent(NameLine(name)), name);
  EXPECT_EQ(NameLine("sWidth"), " { sWidth }");
}

// The header line decodes like a name line, so it becomes a section of its own with no lines. A
// repeated name gives a second section rather than being merged, and blank lines inside a section
// are kept.
TEST(SettingsSections, SplitsAtNameLinesAndKeepsHeaderAsSection) {
  const auto sections = SplitSettingsSections(
      {"{ Configure file for application Tarnfel }", " { sWidth }", "60.00", " { mPrecode }",
       "__CLEAR__", "G21", "", " { sWidth }", "61.00"});
  ASSERT_EQ(sections.size(), 4u);
  EXPECT_EQ(sections[0].Name, "Configure file for application Tarnfel");
  EXPECT_TRUE(sections[0].Lines.empty());
  EXPECT_EQ(sections[1].Name, "sWidth");
  EXPECT_EQ(sections[1].Lines, std::vector<std::string>{"60.00"});
  EXPECT_EQ(sections[2].Name, "mPrecode");
  EXPECT_EQ(sections[2].Lines, (std::vector<std::string>{"__CLEAR__", "G21", ""}));
  EXPECT_EQ(sections[3].Name, "sWidth");
  EXPECT_EQ(sections[3].Lines, std::vector<std::string>{"61.00"});
}

TEST(SettingsSections, FewerThanThreeLinesGiveNothing) {
  EXPECT_TRUE(SplitSettingsSections({}).empty());
  EXPECT_TRUE(SplitSettingsSections({" { sWidth }"}).empty());
  EXPECT_TRUE(SplitSettingsSections({"{ Configure file for application Tarnfel }", " { sWidth }"})
                  .empty());
  // Three lines are enough even when the first is blank: that blank precedes any name line and is
  // dropped, leaving one section.
  EXPECT_EQ(SplitSettingsSections({"", " { sWidth }", ""}).size(), 1u);
}

TEST(SettingsSections, LinesBeforeAnyNameLineAreDropped) {
  // Neither of the first two lines decodes to a name, so both are discarded.
  const auto sections = SplitSettingsSections({"damaged header", "On", " { chBox }", "Off"});
  ASSERT_EQ(sections.size(), 1u);
  EXPECT_EQ(sections[0].Name, "chBox");
  EXPECT_EQ(sections[0].Lines, std::vector<std::string>{"Off"});
}

TEST(SettingsSections, LineBreaksCutATextKeepingEveryPiece) {
  using L = std::vector<std::string>;
  EXPECT_EQ(SplitAtLineBreaks(""), L{""});
  EXPECT_EQ(SplitAtLineBreaks("a"), L{"a"});
  // "\r\n" counts as one break, while a lone "\r" or "\n" is a break of its own.
  EXPECT_EQ(SplitAtLineBreaks("a\r\nb\rc\nd"), (L{"a", "b", "c", "d"}));
  // A trailing break yields a final empty piece rather than being dropped.
  EXPECT_EQ(SplitAtLineBreaks("a\n"), (L{"a", ""}));
  EXPECT_EQ(SplitAtLineBreaks("\n\r\n"), (L{"", "", ""}));
}

} // namespace
