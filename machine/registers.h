// The firmware settings the settings grid lists, with the description shown
// for each row, and the lines of the "3018 pro" preset (widget-free).
#pragma once

#include <string>
#include <vector>

// Rows 1 to 41 of the grid (row 0 is the title row).
constexpr int RegisterRows = 41;

struct TRegisterRow {
  int Key;
  const char *Description;
};
extern const TRegisterRow RegisterTable[RegisterRows];

// Description of grid row 1..41; empty for any other row.
std::string RegisterDescription(int Row);

// The write line of one setting: "$" + key + "=" + value, the value as typed.
std::string RegisterWriteLine(const std::string &Key, const std::string &Value);

// The seven lines of the "3018 pro" preset, $33 to $39.
std::vector<std::string> RegisterPresetLines();
