// Excellon drill files: the line classes, the coordinates with implied
// decimals and the tool table. Widget-free: numbers reach board units through
// the import page's conversion under the current unit (import_units.h).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// ASCII letters a to z turned into A to Z; other bytes stay.
std::string UpperCase(std::string s);
// A whole number: an optional sign and decimal digits, nothing else, within
// 32 bits (the integer parse that reports failure instead of raising one).
bool ParseWhole(const std::string &s, int32_t &n);

// One accepted coordinate line: the drill position and the diameter of the
// tool selected at that line, all in board units.
struct TExcPosition {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t R = 0;
};

// The tool definitions of a file ("T<n>C<diameter>"), built once per walk.
// A selection converts the diameter under the units of that moment; the
// last definition of a tool whose diameter converts wins. Diameters that are
// no number are dropped when the table is built, and each tool's pick is
// kept per unit, so a walk costs time in proportion to the file however
// often a tool is defined and selected.
class TExcToolTable {
public:
  explicit TExcToolTable(const std::vector<std::string> &Txt);
  int32_t Diameter(int32_t Index);

private:
  struct TTool {
    std::vector<int64_t> Milli;    // the diameters in thousandths, in file order
    std::array<int32_t, 4> Pick{}; // the diameter a selection gives, per unit
    uint8_t Known = 0;             // bit u: Pick[u] is found
  };
  std::map<int32_t, TTool> defs_;
};

// The diameter the tool table of `Txt` gives tool `Index`, 0 if none.
int32_t DrilFromTable(const std::vector<std::string> &Txt, int32_t Index);

// A coordinate text with `Decimals` implied decimal places, in board units;
// false when it does not convert (empty, a sign, a point unless Decimals is 0).
bool excReadCoordinate(const std::string &Text, int Decimals, int32_t &Num);

// Walks every line with the line classes and returns the accepted coordinate
// lines in file order. With `UnitStatements` (the open) "M72", "M71" and
// "INCH" or "METRIC" in the header click the unit buttons; a rebuild
// converts under the unit as it stands. `CoordinateLines`, when given, gets
// the number of all lines outside the header that carry a coordinate (an
// "X" or "Y" with its number, before any ";" comment), read or not.
std::vector<TExcPosition> excReadPositions(const std::vector<std::string> &Lines, int Decimals,
                                           bool UnitStatements, int64_t *CoordinateLines = nullptr);

// Text of list item `k` (from 1): "1. [12.34x6.78] R:0.80".
std::string excItemText(int64_t k, const TExcPosition &p);
