// A Gerber file of many large flashes piled on one spot, as a fill painted by
// flashes gives, for the reader's tests and benchmark: circles of 20 mm
// whose centres lie at pseudo-random points within 3 x 3 mm.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

struct TPiledFlashes {
  std::string text;
  // The extent of the centres, in the board's units (1/100 mm).
  int64_t minX = 300, maxX = 0, minY = 300, maxY = 0;
};

inline TPiledFlashes PiledFlashesFile(int count) {
  TPiledFlashes f;
  f.text = "G75*\n%MOMM*%\n%FSLAX24Y24*%\n%ADD10C,20*%\nD10*\n";
  uint32_t seed = 1;
  const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16 & 0x7fff; };
  for (int k = 0; k < count; k++) {
    const int64_t x = next() % 301, y = next() % 301;
    f.minX = std::min(f.minX, x), f.maxX = std::max(f.maxX, x);
    f.minY = std::min(f.minY, y), f.maxY = std::max(f.maxY, y);
    f.text += "X" + std::to_string(x * 100) + "Y" + std::to_string(y * 100) + "D03*\n";
  }
  return f;
}
