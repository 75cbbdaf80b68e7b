// How the peer's firmware reads a line, as GRBL 1.1 does: comments, blanks
// and control bytes are dropped and letters turned upper case before the
// parser sees it; the parser then takes words of a letter and a number and
// refuses the words GRBL does not support.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct TBlock {
  std::vector<std::pair<char, double>> Words; // letter and number, in order

  bool has(char Letter, double Value) const;
  // The number of the first word with this letter.
  bool value(char Letter, double &Value) const;
  // Axis 0, 1, 2 is X, Y, Z.
  bool axis(int Axis, double &Value) const;
  bool anyAxis() const;
};

// The line as the parser receives it: no "(…)" or ";" comments, no blanks or
// control bytes, letters upper case.
std::string ParserText(const std::string &Raw);

// Reads the words of a parser text. 0 when the block is good, else the
// firmware's error number: 1 a byte that is no letter, 2 a letter without a
// number, 20 a letter, G or M code GRBL does not support (G81, G64, M6, …).
int ReadBlock(const std::string &Text, TBlock &Block);

// A jog line's words ("$J=" already taken off): only X, Y, Z, F and G20,
// G21, G90, G91, G53; anything else is error:16.
int JogWordsError(const TBlock &Block);

// An arc (G2/G3) in the XY plane from Start to Target, both in machine
// coordinates: 32 without an X or Y word, 35 without an I or J offset (and
// no R), 33 when the target is not on the circle (more than 0.005 mm off and
// more than 0.5 mm or 0.1 % of the radius), else 0.
int ArcError(const TBlock &Block, const double Start[3], const double Target[3]);
