#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

#include "files/textfile.h"
#include "import/excellon_core.h"
#include "import/import_units.h"

namespace {

using Lines = std::vector<std::string>;

// Each test starts in millimetres.
class ExcellonRead : public testing::Test {
protected:
  void SetUp() override { imUnit = {}; }
  void TearDown() override { imUnit = {}; }
};

const Lines SevenLines = {"M48", "METRIC,TZ", "T1C0.800", "%", "T1", "X012345Y006789", "X015000"};

std::string Items(const std::vector<TExcPosition> &ps) {
  std::string s;
  for (size_t k = 0; k < ps.size(); k++)
    s += excItemText(static_cast<int64_t>(k + 1), ps[k]) + "\n";
  return s;
}

TEST_F(ExcellonRead, SevenLineExampleAtThreeAndSixDecimals) {
  const auto three = excReadPositions(SevenLines, 3, true);
  EXPECT_EQ(Items(three), "1. [12.34x6.78] R:0.80\n2. [15.00x6.78] R:0.80\n");
  ASSERT_EQ(three.size(), 2u);
  EXPECT_EQ(three[1].X, 1500);
  EXPECT_EQ(three[1].Y, 678);
  EXPECT_EQ(three[1].R, 80);
  const auto six = excReadPositions(SevenLines, 6, false);
  ASSERT_EQ(six.size(), 2u);
  for (const TExcPosition &p : six) {
    EXPECT_EQ(p.X, 1);
    EXPECT_EQ(p.Y, 0);
    EXPECT_EQ(p.R, 80);
  }
}

TEST_F(ExcellonRead, CoordinateTextsWithImpliedDecimals) {
  struct Case {
    const char *text;
    int decimals;
    bool ok;
    int32_t num;
  } cases[] = {
      {"5", 3, true, 0},         // 0.005
      {"10", 3, true, 1},        // 0.010
      {"012345", 3, true, 1234}, // 12.345
      {"12345", 4, true, 123},   // 1.2345
      {"5", 0, true, 500},       // no point placed
      {"1.5", 0, true, 150},     // read as written
      {"1.5", 3, false, 0},      // a point never converts otherwise
      {"-1000", 3, false, 0},    // nor does a sign
      {"+1000", 3, false, 0},
      {"", 3, false, 0},
      {"99999999999999999999", 3, false, 0}, // beyond board units
  };
  for (const Case &c : cases) {
    int32_t n = -7;
    EXPECT_EQ(excReadCoordinate(c.text, c.decimals, n), c.ok) << c.text;
    EXPECT_EQ(n, c.num) << c.text << " N=" << c.decimals;
  }
}

TEST_F(ExcellonRead, UnitStatementsOnlyInTheOpen) {
  // A statement clicks a unit button, which also clears the thousandths.
  struct Case {
    Lines lines;
    bool inch, clicked;
  } cases[] = {
      {{"M48", "INCH"}, true, true},
      {{"M48", "INCH,LZ"}, true, true},
      {{"M48", "inch , tz"}, true, true},
      {{"INCH"}, false, false},          // outside the header
      {{"M48", "INCHES"}, false, false}, // a whole field only
      {{"M72"}, true, true},             // anywhere
      {{"M48", "M72", "M95", "M71"}, false, true},
      {{"M48", "INCH,METRIC"}, false, true}, // METRIC is tried second
  };
  for (const Case &c : cases) {
    imUnit = {false, true};
    excReadPositions(c.lines, 3, true);
    EXPECT_EQ(imUnit.Inch, c.inch) << c.lines.back();
    EXPECT_EQ(imUnit.Thousandth, !c.clicked) << c.lines.back();
  }
  imUnit = {};
  // A unit statement changes every number converted after it, tool
  // diameters included: 0.5 inch is 12.7 mm.
  const auto ps =
      excReadPositions({"T1C0.5", "T1", "X1000Y1000", "M72", "T1", "X1000Y1000"}, 3, true);
  ASSERT_EQ(ps.size(), 2u);
  EXPECT_EQ(ps[0].R, 50);
  EXPECT_EQ(ps[0].X, 100);
  EXPECT_EQ(ps[1].R, 1270);
  EXPECT_EQ(ps[1].X, 2540);
  // The rebuild does no unit handling.
  imUnit = {};
  excReadPositions({"M72", "M48", "INCH"}, 3, false);
  EXPECT_FALSE(imUnit.Inch);
}

TEST_F(ExcellonRead, ToolTableAndSelections) {
  const Lines table = {"T1C0.8", "T01C0.0315", "T3C1.0;comment", "T1F200S30C0.8", "T100", "t4c0.4"};
  EXPECT_EQ(DrilFromTable(table, 1), 3); // last definition wins: 0.031 mm
  EXPECT_EQ(DrilFromTable(table, 3), 100);
  EXPECT_EQ(DrilFromTable(table, 4), 40);
  EXPECT_EQ(DrilFromTable(table, 100), 0);
  EXPECT_EQ(DrilFromTable(table, 2), 0);
  // A later definition that does not convert leaves the earlier one.
  EXPECT_EQ(DrilFromTable({"T2C0.5", "T2Cabc"}, 2), 50);

  // A body definition selects nothing; an unknown tool gives diameter 0.
  const auto ps = excReadPositions({"M48", "T1C0.8", "%", "T1", "X1000Y1000", "T5C0.5", "X2000Y1000", "T2",
                                    "X3000Y1000"},
                                   3, true);
  ASSERT_EQ(ps.size(), 3u);
  EXPECT_EQ(ps[0].R, 80);
  EXPECT_EQ(ps[1].R, 80);
  EXPECT_EQ(ps[2].R, 0);
  // The table holds every definition of the file, the body's too.
  const auto late = excReadPositions({"T1", "X1Y1", "T1C0.5"}, 3, false);
  ASSERT_EQ(late.size(), 1u);
  EXPECT_EQ(late[0].R, 50);
}

// Which definition a selection takes: the last whose diameter converts
// under the unit of that moment, chosen anew when a unit statement comes
// between two selections of the same tool.
TEST_F(ExcellonRead, SelectionTakesTheLastDefinitionThatConvertsNow) {
  // 30,000,000 mm or inch is beyond board units, 30,000,000 thousandths are not.
  const Lines table = {"T1C0.8", "T1C30000000", "T1CA", "T2C30000000", "T1C"};
  struct Case {
    TImportUnit unit;
    int32_t tool1, tool2;
  } cases[] = {
      {{false, false}, 80, 0},
      {{true, false}, 2032, 0}, // 0.8 inch
      {{false, true}, 3000000, 3000000},
      {{true, true}, 76200000, 76200000},
  };
  for (const Case &c : cases) {
    imUnit = c.unit;
    EXPECT_EQ(DrilFromTable(table, 1), c.tool1) << c.unit.Inch << c.unit.Thousandth;
    EXPECT_EQ(DrilFromTable(table, 2), c.tool2) << c.unit.Inch << c.unit.Thousandth;
  }
  // The same selections in one walk, the unit changing between them: the
  // pick follows the unit, back and forth.
  imUnit = {false, true};
  const auto ps = excReadPositions({"M48", "T1C0.8", "T1C30000000", "T1CA", "%", "T1", "X1Y1", "M72", "T1",
                                    "X1Y1", "M71", "T1", "X1Y1", "M72", "T1", "X1Y1"},
                                   3, true);
  ASSERT_EQ(ps.size(), 4u);
  EXPECT_EQ(ps[0].R, 3000000);
  EXPECT_EQ(ps[1].R, 2032);
  EXPECT_EQ(ps[2].R, 80);
  EXPECT_EQ(ps[3].R, 2032);
}

TEST_F(ExcellonRead, LinesThatAddNothing) {
  // Each of these, after a valid position, adds no position and changes no tool.
  for (const char *line : {"T", "T1C0.8", "T2C0.5", "Y500", "X-1000Y1000", "X1.5Y1000", "M48 ", " X1000Y1000",
                           "G05", "X"}) {
    const auto ps =
        excReadPositions({"T1C0.8", "T1", "X1000Y1000", line, "X2000"}, 3, true);
    EXPECT_EQ(Items(ps), "1. [1.00x1.00] R:0.80\n2. [2.00x1.00] R:0.80\n") << line;
  }
  // A line that is rejected still hands its Y text on, even one that does not
  // convert (a routed slot's "2000G85").
  EXPECT_EQ(Items(excReadPositions({"X-1000Y2000", "X2000"}, 3, false)), "1. [2.00x2.00] R:0\n");
  EXPECT_TRUE(excReadPositions({"X1000Y2000G85X3000Y2000", "X2000"}, 3, false).empty());
  // Without an earlier Y a lone X is ignored; "M48 " with a blank is no header.
  EXPECT_TRUE(excReadPositions({"X1000"}, 3, false).empty());
  EXPECT_EQ(excReadPositions({"M48 ", "T1C0.8", "T1", "X1Y1"}, 3, false).size(), 1u);
  // A Y field that does not convert becomes the one later lines take.
  EXPECT_TRUE(excReadPositions({"X1000Y1000;x", "X1000;c", "X2000"}, 3, false).size() == 1u);
}

TEST_F(ExcellonRead, EveryCoordinateLineCountsReadOrNot) {
  // Positions read, and lines of the body that carry a coordinate, read or
  // not (routed moves too).
  struct Case {
    const char *name;
    Lines lines;
    size_t read;
    int64_t coordinateLines;
  } cases[] = {
      {"seven lines", SevenLines, 2, 2},
      {"Protel Y lines", {"T1C0.8", "T1", "X1000Y1000", "Y2000", "Y3000", "X4000"}, 2, 4},
      {"points and signs", {"X1.27Y-2.54", "X2.54Y-2.54", "X-1000Y2000", "X+1000Y+2000"}, 0, 4},
      {"slot, lower case", {"X1000Y2000G85X3000Y2000", "x1000y1000"}, 1, 2},
      {"header and others", {"M48", "X1000Y1000", "%", "T1", "M30", "G90", ";X1000", "M47,XY"}, 0, 0},
      {"routed", {"G00X1000Y1000", "M15", "G01X2000Y1000", "G01Y2000", "M16", " X1000Y1000", "X1Y1"}, 1, 5},
  };
  for (const Case &c : cases) {
    int64_t coordinateLines = -1;
    EXPECT_EQ(excReadPositions(c.lines, 3, false, &coordinateLines).size(), c.read) << c.name;
    EXPECT_EQ(coordinateLines, c.coordinateLines) << c.name;
  }
}

TEST_F(ExcellonRead, PointsAtDecimalsZeroOnlyInTheRebuild) {
  const Lines lines = {"X1.5Y2.25", "X3Y4"};
  EXPECT_EQ(excReadPositions(lines, 3, true).size(), 1u);
  const auto ps = excReadPositions(lines, 0, false);
  ASSERT_EQ(ps.size(), 2u);
  EXPECT_EQ(ps[0].X, 150);
  EXPECT_EQ(ps[0].Y, 225);
}

// The classic drill file of the arduino board at four decimals: its holes sit
// on the copper of the bottom side (flashed pads or drawn pad strokes).
TEST_F(ExcellonRead, ArduinoDrillFileAtFourDecimals) {
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadTextLines(std::string(TF_TEST_DATA) + "/tracespace-arduino-uno/arduino-uno.drd", lines));
  const auto ps = excReadPositions(lines, 4, true);
  EXPECT_TRUE(imUnit.Inch);
  ASSERT_EQ(ps.size(), 169u);
  // T01C0.0240: 0.024 inch; X16910Y10810 is 1.691 x 1.081 inch.
  EXPECT_EQ(ps[0].R, 60);
  EXPECT_EQ(ps[0].X, 4295);
  EXPECT_EQ(ps[0].Y, 2745);
  EXPECT_EQ(ps.back().R, 320); // T06C0.1260: 0.126 inch
  for (const TExcPosition &p : ps) {
    EXPECT_GT(p.X, 0);
    EXPECT_LT(p.X, 30000);
    EXPECT_GT(p.Y, 0);
    EXPECT_LT(p.Y, 30000);
  }
}

} // namespace
