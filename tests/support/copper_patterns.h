// Gerber files of made-up copper for the union's tests and benchmark: round
// pads on a grid that touch nothing, and a dense grid of crossing strokes.
// Millimetres, four decimals; each pattern brings its own aperture, so that
// patterns can follow one another in one file.
#pragma once

#include <string>

inline const std::string CopperPatternHead = "G75*\n%MOMM*%\n%FSLAX24Y24*%\n";

// `count` round pads of 1 mm, 1.5 mm apart in rows of `perRow`, the first
// at (x, y) mm.
inline std::string PadGrid(int count, int perRow, int x = 10, int y = 10) {
  std::string t = "%ADD11C,1*%\nD11*\n";
  for (int k = 0; k < count; k++)
    t += "X" + std::to_string(x * 10000 + k % perRow * 15000) + "Y" +
         std::to_string(y * 10000 + k / perRow * 15000) + "D03*\n";
  return t;
}

// `lines` strokes of 0.2 mm across and as many down, 0.5 mm apart, from
// (10, 10) mm: each stroke crosses every stroke of the other direction.
inline std::string StrokeGrid(int lines) {
  std::string t = "%ADD10C,0.2*%\nD10*\n";
  const int from = 100000, to = from + (lines - 1) * 5000;
  for (int across = 0; across < 2; across++)
    for (int k = 0; k < lines; k++) {
      const std::string at = std::to_string(from + k * 5000), a = std::to_string(from),
                        b = std::to_string(to);
      t += across ? "X" + a + "Y" + at + "D02*\nX" + b + "Y" + at + "D01*\n"
                  : "X" + at + "Y" + a + "D02*\nX" + at + "Y" + b + "D01*\n";
    }
  return t;
}
