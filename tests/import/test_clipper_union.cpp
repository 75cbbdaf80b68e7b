// The union and growth of the Gerber import refusing input the polygon
// library cannot take.
#include <gtest/gtest.h>

#include "import/clipper_adapter.h"

namespace {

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
