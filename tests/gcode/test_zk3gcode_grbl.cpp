// Every generated line must be one the firmware accepts: at most 80
// characters and only the line forms the generator is made of, whatever the
// board, the mirroring, the levels and the height map.
#include <random>
#include <regex>

#include "tests/gcode/gcode_fixture.h"

namespace {

// The line forms of the generator; # stands for a number: "0", or an
// optional minus, the whole millimetres and two decimals.
const char *const Forms[] = {
    "; --- (Begin|End) of generate gCode ---", "G0[01] Z#", "G0[01] X# Y#( Z#)?", "G02 X# Y# I# J0",
    "G0[23] X# Y# Z# (I0 J#|I# J0)",
};

std::regex LineForms() {
  std::string joined;
  for (const char *form : Forms) {
    std::string one;
    for (const char *c = form; *c; c++)
      one += *c == '#' ? "(0|-?[0-9]+\\.[0-9]{2})" : std::string(1, *c);
    joined += (joined.empty() ? "(" : "|(") + one + ")";
  }
  return std::regex(joined);
}

const int32_t Extremes[] = {INT32_MIN, INT32_MIN + 1, -2000000000,   -30000,   -1, 0, 1, 499, 501,
                            30000,     2000000000,    INT32_MAX - 1, INT32_MAX};

// Atoms of every kind on every layer, with ordinary and extreme values.
void VariedBoard(std::mt19937 &rng) {
  const uint8_t kinds[] = {tBegin, tHole, tCircle, tWay, tText, tRectangle, tComponent, tPosHan};
  const uint8_t layers[] = {0, tCopper, tBackCp, tCut, tMarker, tContour, tBContour, 254};
  std::uniform_int_distribution<int32_t> ordinary(-5000, 45000);
  std::uniform_int_distribution<size_t> extreme(0, std::size(Extremes) - 1);
  std::bernoulli_distribution rare(0.2);
  auto value = [&] { return rare(rng) ? Extremes[extreme(rng)] : ordinary(rng); };
  for (uint8_t typ : kinds)
    for (uint8_t layer : layers)
      for (int n = 0; n < 12; n++) {
        const int32_t x = value(), y = value();
        // Straight edges too, so that holding tabs are cut.
        const int32_t toX = n % 3 == 0 ? x : value(), toY = n % 3 == 1 ? y : value();
        aAppend(typ, layer, x, y, toX, toY, rare(rng) ? Extremes[extreme(rng)] : ordinary(rng) / 10,
                0, "");
      }
}

using GrblLines = GCodeTest;

TEST_F(GrblLines, EveryLineIsShortAndOfAKnownForm) {
  const std::regex forms = LineForms();
  std::mt19937 rng(20261214);
  VariedBoard(rng);
  struct Setting {
    double width, height;           // board size, mm
    double zero, cut, copper, move; // levels, mm
    double begin, end;              // begin and end point coordinate, mm
    bool correction;
  } settings[] = {
      {40, 40, 0, -2.2, -0.7, 5, 0, 0, false},
      {300, 300, 1, -1.2, -0.3, 6, -150, 150, true},
      {1e8, 1e8, -1e8, 1e8, -1e8, 1e8, 1e8, -1e8, true},
      {0, 0, 1e8, -1e8, 1e8, -1e8, -1e8, 1e8, false},
  };
  for (const Setting &s : settings) {
    LoadSizeFromSpinEdit(s.width, s.height);
    SetgCodeZParameter(s.zero, s.cut, s.copper, s.move);
    SetgCodeBegin(s.begin, s.end, s.begin);
    SetgCodeFinish(s.end, s.begin, s.end);
    SetgCodeOffsetZ(s.correction);
    qvsSet(30000, 30000, -40, 250, 1000000, -7);
    for (int flops = 0; flops < 16; flops++) {
      SetgCodeFlopXY(flops & 1, flops & 2);
      SetgCodeBackSideFlopXY(flops & 4, flops & 8);
      SetgCodeBackSideLayer(flops & 1, flops & 2, flops & 4);
      SetgCodeDrill(flops & 8 ? 1e8 : 0.8);
      for (bool back : {false, true}) {
        const Lines lines = Emitted(back ? DrawBackSideToGcode : DrawToGcode);
        ASSERT_GT(lines.size(), 100u);
        for (const std::string &line : lines) {
          ASSERT_LE(line.size(), 80u) << line;
          ASSERT_TRUE(std::regex_match(line, forms)) << line;
        }
      }
    }
  }
}

} // namespace
