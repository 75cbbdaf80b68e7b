// The union of the Gerber import against one pass of the polygon library
// over everything, on real copper and made-up copper with and without
// piles; and the union and growth refusing input the library cannot take.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "files/textfile.h"
#include "import/clipper_adapter.h"
#include "tests/import/import_fixture.h"
#include "tests/support/copper_patterns.h"
#include "tests/support/piled_flashes.h"

namespace {

double AreaOf(const TPaths64 &paths) {
  double a = 0;
  for (const TPath64 &p : paths)
    a += ClipperLib::Area(p);
  return a;
}

// Copper in one result and not in the other.
double XorArea(const TPaths64 &a, const TPaths64 &b) {
  ClipperLib::Clipper c;
  c.AddPaths(a, ClipperLib::ptSubject, true);
  c.AddPaths(b, ClipperLib::ptClip, true);
  TPaths64 x;
  EXPECT_TRUE(c.Execute(ClipperLib::ctXor, x, ClipperLib::pftNonZero, ClipperLib::pftNonZero));
  return std::fabs(AreaOf(x));
}

// Outlines larger than a sliver (a hundredth of a square millimetre).
size_t Outlines(const TPaths64 &paths) {
  size_t n = 0;
  for (const TPath64 &p : paths)
    n += std::fabs(ClipperLib::Area(p)) > 100;
  return n;
}

class UnionAgainstOnePass : public ImportBoard {
protected:
  // The polygons of Gerber lines in polygon mode, 64 circle vertices and a
  // round error of 3, as the sheet makes them; the reader takes files of
  // other CAD tools that the sheet would refuse for their first line.
  static TPaths64 Polygons(const std::vector<std::string> &lines) {
    dxfStrings = lines;
    dxfFileType = dxfTypeGeber;
    imUnit = {};
    dxfSetParameter(tCopper, gClpC, 10, 64, 3, false);
    dxfReadGeber();
    return dxfSubject;
  }
  static TPaths64 DataFile(const std::string &name) {
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadTextLines(std::string(TF_TEST_DATA) + "/" + name, lines)) << name;
    return Polygons(lines);
  }
  static TPaths64 Text(const std::string &text) { return Polygons(SplitTextLines(text)); }
};

// The union differs from one pass only in slivers: their area is at most a
// ten-thousandth of the copper's, and the outlines are the same but for
// slivers. Piles are united apart, also on top of a real board.
TEST_F(UnionAgainstOnePass, OnlySliversDiffer) {
  struct {
    const char *name;
    std::function<TPaths64()> polygons;
  } cases[] = {
      {"Eagle top copper", [] { return DataFile("tracespace-arduino-uno/arduino-uno.cmp"); }},
      {"separate pads", [] { return Text(CopperPatternHead + PadGrid(3000, 60)); }},
      {"stroke grid", [] { return Text(CopperPatternHead + StrokeGrid(100)); }},
      {"piled flashes", [] { return Text(PiledFlashesFile(300).text); }},
      {"piles on a board", [] {
         TPaths64 board = DataFile("tracespace-arduino-uno/arduino-uno.sol");
         for (int pile = 0; pile < 3; pile++) {
           TPaths64 flashes = Text(PiledFlashesFile(150 + 50 * pile).text);
           for (TPath64 &p : flashes)
             for (TPoint64 &q : p)
               q.X += 2500 * pile, q.Y += 2000;
           board.insert(board.end(), flashes.begin(), flashes.end());
         }
         return board;
       }},
  };
  for (const auto &c : cases) {
    const TPaths64 subjects = c.polygons();
    ASSERT_FALSE(subjects.empty()) << c.name;
    const std::optional<TPaths64> onePass = UnionInOnePass(subjects), united = Union(subjects, frNonZero);
    ASSERT_TRUE(onePass && united) << c.name;
    const double copper = AreaOf(*onePass);
    EXPECT_GT(copper, 0) << c.name;
    EXPECT_LE(XorArea(*onePass, *united), 1e-4 * copper) << c.name;
    EXPECT_EQ(Outlines(*united), Outlines(*onePass)) << c.name;
  }
}

// A coordinate beyond the library's range: it refuses the input, and the
// union and the growth say so instead of giving a part of the result.
TEST(PolygonLibrary, RefusedInputGivesNoResult) {
  const ClipperLib::cInt far = ClipperLib::cInt{1} << 62;
  const TPath64 square{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, huge{{0, 0}, {far, 0}, {far, far}};
  EXPECT_FALSE(Union({square, huge}, frNonZero));
  EXPECT_FALSE(UnionInOnePass({huge, square}));
  EXPECT_FALSE(InflatePaths({square, huge}, 10, jtRound, etPolygon));
  // Among many outlines, whichever pass of the union meets it.
  TPaths64 piled(200, TPath64{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
  piled[100] = huge;
  EXPECT_FALSE(Union(piled, frNonZero));
  // Outlines without area are no refusal: nothing to unite gives nothing.
  const std::optional<TPaths64> none = Union({{{5, 5}, {5, 5}, {5, 5}}, {{0, 0}, {10, 10}, {20, 20}}}, frNonZero);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
  EXPECT_TRUE(UnionInOnePass({}));
}

} // namespace
