// Per-layer parameter sets of the board editor: the sizes, text and two
// coordinates that the drawing tools use, one set per layer.
#pragma once

#include <cstdint>
#include <string>

// Tool codes are the atom kinds (tBegin the mouse tool, tSelect select and
// measure, tPosHan neutral) and this one: no tool while in the machine view.
constexpr uint8_t tCncView = 250;
// Layer codes besides the atom layers: none, and picking a component's
// reference point.
constexpr uint8_t tNone = 0;
constexpr uint8_t tOffset = 200;

struct TParameterList {
  uint8_t Typ = 0;
  int32_t Hole = 0;
  int32_t Circle = 0;
  int32_t Rectangle = 0;
  std::string Text;
  int32_t X = 0, Y = 0;
  int32_t ToX = 0, ToY = 0;
};

// Sets 0 (shared: marker layer and every layer without its own), 1 bottom
// copper, 2 top copper, 3 cut, 4 contour; the rest are spare.
extern TParameterList MyParameter[11];

// Index of the set a layer draws with (always 0 while the layers share one).
uint8_t GetParameterIndex(uint8_t Layer);
// The set the current layer draws with.
TParameterList &CurrentParameter();
