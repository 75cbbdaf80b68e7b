// Atom names are cut to 50 bytes without splitting a UTF-8 character.
#include <gtest/gtest.h>

#include <string>

#include "model/zk3atom.h"

namespace {

TEST(AtomNames, CutAtACharacterBoundary) {
  struct Case {
    std::string in;
    size_t length;
  } cases[] = {
      {std::string(60, 'a'), 50},
      {std::string(49, 'a') + "č" + "x", 49},   // "č" would straddle byte 50
      {std::string(48, 'a') + "č" + "x", 50},   // "č" ends at byte 50
      {std::string(48, 'a') + "€" + "x", 48},   // a three-byte character
      {"short", 5},
  };
  for (const Case &c : cases) {
    const std::string cut = aCutName(c.in);
    EXPECT_EQ(cut.size(), c.length) << c.in;
    EXPECT_EQ(cut, c.in.substr(0, c.length));
  }
}

} // namespace
