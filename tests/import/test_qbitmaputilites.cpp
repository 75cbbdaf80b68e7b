// The picture tracer: pixel classes, the two methods (also against a plain
// reading of their rules on pictures with wide gaps), cleaning, the tracer's
// return sequences, run splitting and the stop flag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/qbitmaputilites.h"
#include "tests/support/plain_tracer.h"

namespace {

using Rows = std::vector<std::string>;

// The pure colour of a pixel class (4 blue, 2 green, 1 red).
uint32_t ClassColour(int v) {
  return 0xFF000000u | ((v & 4) ? 0x0000FFu : 0) | ((v & 2) ? 0x00FF00u : 0) | ((v & 1) ? 0xFF0000u : 0);
}

// A picture drawn as rows of class digits ('0' black ... '7' white).
TPixelBuffer Picture(const Rows &rows) {
  TPixelBuffer pic;
  pic.Height = int32_t(rows.size());
  pic.Width = rows.empty() ? 0 : int32_t(rows[0].size());
  for (const std::string &r : rows)
    for (char ch : r)
      pic.Pixels.push_back(ClassColour(ch - '0'));
  return pic;
}

// The map as rows of digits.
Rows Map() {
  Rows rows;
  for (int32_t y = 0; y < mapHeight(); y++) {
    std::string r;
    for (int32_t x = 0; x < mapWidth(); x++)
      r += char('0' + mapPeek(x, y));
    rows.push_back(r);
  }
  return rows;
}

struct Step {
  int32_t cmd, x, y;
  bool operator==(const Step &) const = default;
};
std::ostream &operator<<(std::ostream &os, const Step &s) {
  return os << s.cmd << "@(" << s.x << "," << s.y << ")";
}

// Calls the tracer as the picture page does, resetting Cmd after 30, until
// it returns False (bounded, so a fault cannot hang the test).
std::vector<Step> Trace(uint8_t cU, uint8_t cD, int32_t MaxPix) {
  std::vector<Step> steps;
  int32_t cmd = 0, x = 0, y = 0;
  for (int guard = 0; guard < 100000 && mapGetCoordinate(cU, cD, cmd, x, y, MaxPix); guard++) {
    steps.push_back({cmd, x, y});
    if (cmd == 30)
      cmd = 0;
  }
  return steps;
}

// Copper in the columns 0, 1, 9 and 10 of an 11 × 5 picture.
const Rows TwoStrips(5, "00777777700");

class Tracer : public testing::Test {
protected:
  void SetUp() override {
    mapCleaner = false;
    mapStopFlag = nullptr;
    mapProcessMessages = nullptr;
  }
  void TearDown() override {
    mapSave(pic_);
    mapProcessMessages = nullptr;
    mapStopFlag = nullptr;
    mapCleaner = false;
  }
  void Load(const Rows &rows) {
    pic_ = Picture(rows);
    ASSERT_TRUE(mapLoad(pic_));
  }
  TPixelBuffer pic_;
};

TEST_F(Tracer, LoadClassifiesChannelsAtHalfAndSaveWritesPureColours) {
  pic_.Width = 4;
  pic_.Height = 2;
  pic_.Pixels = {0x00000000, 0x12800000, 0xFF7F7F7F, 0x80008000,  // black, red, black, green
                 0xAB0000FF, 0x00FF00FF, 0xFFFFFF00, 0x33808080}; // blue, magenta, yellow, white
  ASSERT_TRUE(mapLoad(pic_));
  EXPECT_EQ(Map(), (Rows{"0102", "4537"}));
  mapPoke(2, 0, 6);
  mapSave(pic_);
  // Pure colours; the fourth byte of each pixel stays.
  EXPECT_EQ(pic_.Pixels, (std::vector<uint32_t>{0x00000000, 0x12FF0000, 0xFF00FFFF, 0x8000FF00,
                                                0xAB0000FF, 0x00FF00FF, 0xFFFFFF00, 0x33FFFFFF}));
  EXPECT_EQ(mapWidth(), 0); // the map is released
}

TEST_F(Tracer, LoadRefusesATooLargeOrInconsistentPicture) {
  TPixelBuffer big;
  big.Width = 10000;
  big.Height = 5000; // 50 million pixels: above the cap (no buffer needed to tell)
  EXPECT_FALSE(mapLoad(big));
  EXPECT_EQ(mapWidth(), 0);
  TPixelBuffer broken;
  broken.Width = 3;
  broken.Height = 3;
  broken.Pixels.resize(8);
  EXPECT_FALSE(mapLoad(broken));
  // Nothing loaded: the methods and the tracer find nothing to do.
  EXPECT_EQ(mapMetode1(0, 7, 4, 1), 1);
  EXPECT_TRUE(Trace(1, 2, 10).empty());
}

TEST_F(Tracer, WindowWalksVisitInnerCentresInOrder) {
  Load({"77777", "77777", "77777", "77777"});
  // Each centre gets the number of its visit.
  uint8_t n = 0;
  mapSetRowPointer(1);
  while (mapGetNextRow())
    mapSetColor(++n);
  EXPECT_EQ(Map(), (Rows{"77777", "77777", "71237", "77777"}));
  mapSetColPointer(2);
  while (mapGetNextCol())
    mapSetColor(++n);
  EXPECT_EQ(Map(), (Rows{"77777", "77747", "71257", "77777"}));
  // Out-of-range walks read nothing.
  for (int32_t line : {-1, 3, 100}) {
    mapSetRowPointer(line);
    EXPECT_FALSE(mapGetNextRow()) << line;
    mapSetColPointer(line);
    EXPECT_FALSE(mapGetNextCol()) << line;
  }
}

TEST_F(Tracer, Method1FindsTheCentreLineAndTracesItAsOneRun) {
  Load(TwoStrips);
  EXPECT_EQ(mapMetode1(0, 7, 4, 1), 4);
  const std::string mid = "00444144400";
  EXPECT_EQ(Map(), (Rows{TwoStrips[0], mid, mid, mid, TwoStrips[4]}));
  EXPECT_EQ(Trace(1, 2, 100), (std::vector<Step>{{1, 5, 1}, {4, 5, 3}, {10, 5, 3}, {30, 5, 3}}));
  EXPECT_EQ(mapPeek(5, 2), 2);
  // The saved picture shows the fronts blue and the traced path green.
  mapSave(pic_);
  EXPECT_EQ(pic_.Pixels[11 + 4], 0xFF0000FFu);
  EXPECT_EQ(pic_.Pixels[11 + 5], 0xFF00FF00u);
  EXPECT_EQ(pic_.Pixels[11 + 0], 0xFF000000u);
}

TEST_F(Tracer, Method2RunsAtTheCutterRadius) {
  Load(TwoStrips);
  EXPECT_EQ(mapMetode2(0, 7, 4, 1, 4), 2);
  const std::string mid = "00417771400";
  EXPECT_EQ(Map(), (Rows{TwoStrips[0], mid, mid, mid, TwoStrips[4]}));
  // Two vertical paths, the left one found first.
  EXPECT_EQ(Trace(1, 2, 100), (std::vector<Step>{{1, 3, 1},
                                                 {4, 3, 3},
                                                 {10, 3, 3},
                                                 {30, 3, 3},
                                                 {1, 7, 1},
                                                 {4, 7, 3},
                                                 {10, 7, 3},
                                                 {30, 7, 3}}));
}

TEST_F(Tracer, Method2CycleCountFollowsTheCutter) {
  struct Case {
    int32_t drillPix, cycles;
  } cases[] = {{0, 1}, {1, 1}, {3, 1}, {-8, 1}, {6, 3}};
  for (const Case &c : cases) {
    Load(TwoStrips);
    EXPECT_EQ(mapMetode2(0, 7, 4, 1, c.drillPix), c.cycles) << c.drillPix;
    mapSave(pic_);
  }
  // A wide cutter stops once nothing changes (the fronts met in cycle 4).
  Load(TwoStrips);
  EXPECT_EQ(mapMetode2(0, 7, 4, 1, 40), 4);
}

TEST_F(Tracer, AllCopperOrTinyPicturesHaveNothingToTrace) {
  const Rows allCopper(4, "00000");
  Load(allCopper);
  EXPECT_EQ(mapMetode1(0, 7, 4, 1), 1);
  EXPECT_EQ(Map(), allCopper);
  EXPECT_TRUE(Trace(1, 2, 10).empty());
  mapSave(pic_);
  for (const Rows &tiny : {Rows{"07", "70"}, Rows{"0770"}, Rows{"0", "7", "7", "0"}}) {
    Load(tiny);
    EXPECT_EQ(mapMetode1(0, 7, 4, 1), 1);
    EXPECT_EQ(mapMetode2(0, 7, 4, 1, 6), 1);
    EXPECT_EQ(Map(), tiny);
    mapSave(pic_);
  }
  Load({});
  EXPECT_EQ(mapMetode1(0, 7, 4, 1), 1);
  EXPECT_TRUE(Trace(1, 2, 10).empty());
}

TEST_F(Tracer, InvertedValuesTraceWhiteCopper) {
  Rows inverted;
  for (std::string r : TwoStrips) {
    for (char &ch : r)
      ch = ch == '0' ? '7' : '0';
    inverted.push_back(r);
  }
  Load(inverted);
  EXPECT_EQ(mapMetode1(7, 0, 4, 1), 4);
  EXPECT_EQ(Map()[2], "77444144477");
}

TEST_F(Tracer, CleaningRemovesSpursAndFillsGaps) {
  mapCleaner = true;
  // A one-pixel gap between copper blocks left and right, and a one-pixel
  // spur standing on the copper block below.
  Load({"777777777", "700700777", "700700777", "777777777", "777777707", "700000007", "700000007"});
  EXPECT_EQ(mapClean(0, 7), 2);
  EXPECT_EQ(Map(), (Rows{"777777777", "700000777", "700000777", "777777777", "777777777",
                         "700000007", "700000007"}));
  mapSave(pic_);
  // A spur one pixel wide hanging three pixels down from copper loses one
  // pixel per sweep (the sweep runs downward, from its root).
  Load({"0000000", "7770777", "7770777", "7770777", "7777777"});
  EXPECT_EQ(mapClean(0, 7), 4);
  EXPECT_EQ(Map(), (Rows{"0000000", "7777777", "7777777", "7777777", "7777777"}));
  mapSave(pic_);
  // Cleaning runs before method 1: no path runs through the filled gap.
  Load({"0000000", "0007000", "0007000", "0007000", "0000000"});
  EXPECT_EQ(mapMetode1(0, 7, 4, 1), 1);
  EXPECT_TRUE(Trace(1, 2, 10).empty());
  EXPECT_EQ(mapPeek(3, 2), 0);
}

TEST_F(Tracer, CleaningPumpsBetweenSweepsAndStopsOnTheFlag) {
  mapCleaner = true;
  bool stop = false;
  int pumps = 0;
  mapStopFlag = &stop;
  mapProcessMessages = [&] {
    if (++pumps == 2)
      stop = true;
  };
  const Rows spur = {"0000000", "7770777", "7770777", "7770777", "7770777", "7770777", "7777777"};
  Load(spur);
  EXPECT_EQ(mapClean(0, 7), 2);
  EXPECT_EQ(Map()[3], "7770777"); // the rest of the spur is left
  EXPECT_EQ(Map()[4], "7777777");
  EXPECT_EQ(Map()[5], "7777777");
  // A method whose cleaning was halted runs no cycle.
  mapSave(pic_);
  stop = false;
  pumps = 0;
  Load(spur);
  EXPECT_EQ(mapMetode1(0, 7, 4, 1), 0);
  EXPECT_EQ(pumps, 2);
}

TEST_F(Tracer, StopFlagEndsTheCyclesAfterTheCurrentOne) {
  bool stop = false;
  int pumps = 0;
  mapStopFlag = &stop;
  mapProcessMessages = [&] {
    pumps++;
    stop = pumps == 2; // the halt button pressed during the second cycle
  };
  Load(TwoStrips);
  EXPECT_EQ(mapMetode1(0, 7, 4, 1), 2);
  EXPECT_EQ(pumps, 2);
  EXPECT_EQ(Map()[2], "00447774400"); // fronts of two cycles, no path yet
  // The map is repainted into the picture before each pump.
  pumps = 0;
  stop = false;
  mapSave(pic_);
  Load(TwoStrips);
  mapProcessMessages = [&] {
    if (++pumps == 1) {
      EXPECT_EQ(pic_.Pixels[11 * 2 + 2], 0xFF0000FFu);
    }
  };
  mapMetode2(0, 7, 4, 1, 4);
  EXPECT_EQ(pumps, 2);
}

TEST_F(Tracer, SourceColoursActAsPathFrontAndTracedPixels) {
  // Red is a path pixel from the start, blue a front, green already traced.
  Load({"7777777", "7111117", "7777777", "4777777", "7777722"});
  EXPECT_EQ(Trace(1, 2, 100), (std::vector<Step>{{1, 1, 1}, {2, 5, 1}, {10, 5, 1}, {30, 5, 1}}));
  mapSave(pic_);
  // A blue pixel acts as a front: fronts grow from it like from copper.
  Load({"7777777", "7777777", "7777777", "7774777", "7777777"});
  mapMetode1(0, 7, 4, 1);
  EXPECT_EQ(mapPeek(3, 2), 4);
}

TEST_F(Tracer, MaxPixSplitsStraightRuns) {
  Load({"777777777", "711111117", "777777777"});
  EXPECT_EQ(Trace(1, 2, 3), (std::vector<Step>{{1, 1, 1}, {2, 4, 1}, {2, 7, 1}, {10, 7, 1}, {30, 7, 1}}));
  mapSave(pic_);
  // MaxPix 0: every path pixel is a start of its own, with no run.
  Load({"11", "71"});
  EXPECT_EQ(Trace(1, 2, 0),
            (std::vector<Step>{{1, 0, 0}, {30, 0, 0}, {1, 1, 0}, {30, 1, 0}, {1, 1, 1}, {30, 1, 1}}));
}

TEST_F(Tracer, RunsStopAtThePictureEdge) {
  // A path on the right edge: direction 2 never wraps to the next row.
  Load({"7711", "1777", "7777"});
  EXPECT_EQ(Trace(1, 2, 100), (std::vector<Step>{{1, 2, 0}, {2, 3, 0}, {10, 3, 0}, {30, 3, 0}, {1, 0, 1}, {30, 0, 1}}));
  mapSave(pic_);
  // Directions are tried 2..9; diagonals join a staircase, up-left last.
  Load({"1771", "7171", "7717"});
  EXPECT_EQ(Trace(1, 2, 100), (std::vector<Step>{{1, 0, 0},
                                                 {6, 2, 2},
                                                 {10, 2, 2},
                                                 {7, 3, 1},
                                                 {10, 3, 1},
                                                 {5, 3, 0},
                                                 {10, 3, 0},
                                                 {30, 3, 0}}));
  // Turning again from a finished path does nothing new.
  int32_t cmd = 30, x = 3, y = 0;
  EXPECT_TRUE(mapGetCoordinate(1, 2, cmd, x, y, 100));
  EXPECT_EQ(cmd, 30);
}

TEST_F(Tracer, SearchFindsPixelsMarkedAfterALaterStart) {
  Load({"7771", "7777", "1777"});
  int32_t cmd = 0, x = 0, y = 0;
  ASSERT_TRUE(mapGetCoordinate(1, 2, cmd, x, y, 5));
  EXPECT_EQ(Step({cmd, x, y}), Step({1, 3, 0}));
  // A path pixel poked in front of the last start is still found, first.
  mapPoke(1, 0, 1);
  EXPECT_EQ(Trace(1, 2, 5), (std::vector<Step>{{1, 1, 0}, {30, 1, 0}, {1, 0, 2}, {30, 0, 2}}));
  // Another path value starts the search from the top again: the traced
  // pixels are found from the first one on.
  EXPECT_EQ(Trace(2, 3, 5).front(), Step({1, 1, 0}));
}

// A board-like picture with gaps up to 60 pixels wide: a copper frame on
// the left and top edges, pads, a slanted trace, a ring around an empty
// middle, one lone copper pixel, and a source pixel already marked as a path
// (red, 1) and one as a front (blue, 4). Copper is '0' (or '7' inverted).
Rows WideGapBoard(bool inverted) {
  const char copper = inverted ? '7' : '0', background = inverted ? '0' : '7';
  Rows r(90, std::string(120, background));
  const auto fill = [&](int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; y++)
      for (int x = x0; x <= x1; x++)
        r.at(size_t(y)).at(size_t(x)) = copper;
  };
  fill(0, 0, 119, 1);
  fill(0, 0, 2, 89);
  fill(20, 20, 27, 27);
  fill(100, 70, 110, 80);
  for (int t = 0; t <= 36; t++) // a trace at a slant of 2 : 3
    fill(40 + t, 30 + t * 3 / 2, 41 + t, 31 + t * 3 / 2);
  for (int y = 10; y <= 50; y++) // a ring, 40 pixels across inside
    for (int x = 65; x <= 111; x++) {
      const int dx = x - 88, dy = y - 30, d2 = dx * dx + dy * dy;
      if (d2 >= 19 * 19 && d2 <= 23 * 23)
        r[size_t(y)][size_t(x)] = copper;
    }
  r[60][10] = copper;
  r[85][60] = '1';
  r[5][60] = '4';
  return r;
}

// Two copper strips 60 pixels apart.
const Rows WideStrips(12, "00" + std::string(60, '7') + "00");

// The methods on pictures with wide gaps give, after every cleaning sweep
// and every cycle, the map that reading every centre afresh gives.
class WideGaps : public Tracer {
protected:
  struct TMarkValues {
    uint8_t cC, cN, cL, cU;
  };
  static constexpr TMarkValues Page{0, 7, 4, 1}, Inverted{7, 0, 4, 1};

  static std::vector<uint8_t> MapBytes() {
    std::vector<uint8_t> m;
    for (const std::string &row : Map())
      for (char ch : row)
        m.push_back(uint8_t(ch - '0'));
    return m;
  }
  // Runs method 1, or method 2 with drillPix > 0, on the module and on the
  // plain reading of the rules; returns the module's maps at its pumps.
  std::vector<std::vector<uint8_t>> Compare(const Rows &rows, TMarkValues v, int32_t drillPix,
                                            bool cleaning) {
    Load(rows);
    mapCleaner = cleaning;
    plain::Methods reference(MapBytes(), mapWidth(), mapHeight());
    std::vector<std::vector<uint8_t>> fast, slow;
    mapProcessMessages = [&] { fast.push_back(MapBytes()); };
    reference.OnPump = [&](const std::vector<uint8_t> &m) { slow.push_back(m); };
    const int32_t cycles = drillPix > 0 ? mapMetode2(v.cC, v.cN, v.cL, v.cU, drillPix)
                                        : mapMetode1(v.cC, v.cN, v.cL, v.cU);
    if (cleaning)
      reference.Clean(v.cC, v.cN);
    EXPECT_EQ(cycles, reference.Method(drillPix > 0, v.cC, v.cN, v.cL, v.cU, drillPix));
    EXPECT_EQ(fast.size(), slow.size());
    for (size_t k = 0; k < std::min(fast.size(), slow.size()); k++)
      if (fast[k] != slow[k]) {
        ADD_FAILURE() << "the maps differ at pump " << k + 1;
        break;
      }
    EXPECT_EQ(MapBytes(), reference.Map());
    mapSave(pic_);
    return fast;
  }
  // The fronts crossed a wide gap: many cycles, and path pixels were made.
  static void ExpectCrossed(const std::vector<std::vector<uint8_t>> &pumped, size_t cycles) {
    EXPECT_GE(pumped.size(), cycles);
    ASSERT_FALSE(pumped.empty());
    EXPECT_NE(std::count(pumped.back().begin(), pumped.back().end(), 1), 0);
  }
};

TEST_F(WideGaps, Method1MatchesThePlainRules) {
  ExpectCrossed(Compare(WideStrips, Page, 0, false), 30);
  ExpectCrossed(Compare(WideGapBoard(false), Page, 0, false), 20);
  ExpectCrossed(Compare(WideGapBoard(true), Inverted, 0, true), 20);
}

TEST_F(WideGaps, Method2MatchesThePlainRules) {
  ExpectCrossed(Compare(WideGapBoard(false), Page, 50, false), 20);
  ExpectCrossed(Compare(WideGapBoard(true), Inverted, 9, true), 4);
}

TEST_F(WideGaps, OddValuesMatchThePlainRules) {
  // A background value shared with another mark: a pixel can be written
  // more than once (in the small pictures a walk writes the background
  // value and changes the same pixel in a later cycle).
  struct {
    TMarkValues v;
    Rows picture;
    int32_t drillPix;
  } cases[] = {
      {{0, 7, 4, 7}, {"7707", "7007", "2777", "7700", "7472"}, 0},
      {{0, 7, 7, 1}, {"77707", "07777", "77771", "71077", "77177", "77770"}, 0},
      {{0, 7, 7, 1}, {"7077", "7070", "7777", "7677"}, 4},
      {{7, 7, 4, 1}, WideGapBoard(false), 12},
      {{0, 7, 4, 0}, WideStrips, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.v.cC) << int(c.v.cN) << int(c.v.cL) << int(c.v.cU) << " on "
                                    << c.picture[0]);
    Compare(c.picture, c.v, c.drillPix, false);
  }
}

TEST_F(WideGaps, TheRepaintedPictureFollowsTheMap) {
  // The picture shows the map after every cycle (the cycles repaint only the
  // pixels they wrote, after one full repaint).
  Load(WideGapBoard(false));
  int pumps = 0;
  mapProcessMessages = [&] {
    pumps++;
    for (int32_t y = 0; y < mapHeight(); y++)
      for (int32_t x = 0; x < mapWidth(); x++)
        ASSERT_EQ(pic_.Pixels[size_t(y * mapWidth() + x)], ClassColour(mapPeek(x, y)))
            << "cycle " << pumps << " at " << x << "," << y;
  };
  EXPECT_GE(mapMetode1(0, 7, 4, 1), 20);
  EXPECT_GE(pumps, 20);
}

} // namespace
