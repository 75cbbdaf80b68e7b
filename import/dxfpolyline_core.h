// Polylines of a DXF text file ("LWPOLYLINE", "POLYLINE" with "VERTEX"),
// read as group-code and value line pairs, turned into line segments.
// Widget-free: numbers reach board units through the import page's
// conversion under the current unit (import_units.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "import/excellon_core.h"

// Texts of the five layer fields, in the order they are tried: bottom
// copper, top copper, cut, contour, marker (each a list such as "0, 1").
using TDxfLayerFields = std::array<std::string, 5>;
// The board layer of each field, in the same order.
extern const std::array<uint8_t, 5> dxfFieldLayers;

// One line segment of a polyline, in board units.
struct TDxfSegment {
  uint8_t Layer = 0;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t ToX = 0;
  int32_t ToY = 0;
  int32_t R = 0;
};

// Settings of one build, from the sheet's fields.
struct TDxfSettings {
  int32_t Width = 0; // segment width until a POLYLINE header gives one
  int32_t Step = 0;  // a vertex within Step of the last kept point on both axes is dropped
  TDxfLayerFields Layers;
  std::vector<bool> Checked; // check mark of polyline j at index j - 1; missing = unchecked
};

// What one build made.
struct TDxfBuild {
  std::vector<TDxfSegment> Segments;
  int32_t Xm = 0, Ym = 0;   // largest X and Y of the vertices read
  int64_t Cr = 0, Cm = 0;   // segments made, vertices read
  bool HeaderWidth = false; // a POLYLINE header gave a width ...
  int32_t Width = 0;        // ... and this was the last one
};

// The list items of the open: "1. Polygon L:0 V:4", one per polyline.
std::vector<std::string> dxfListItems(const std::vector<std::string> &Lines);

// The layer code that the layer name `Name` gets: the last field listing it
// wins, 0 when none does.
uint8_t dxfLayerOf(const TDxfLayerFields &Fields, const std::string &Name);

// A number value of the file as the import page's conversion reads it:
// surrounding blanks go, and a value with an exponent ("-4.2e-014", as many
// writers put coordinates near zero) is written out as a plain decimal.
std::string dxfNumberText(const std::string &Value);

// One build over the file's lines.
TDxfBuild dxfBuild(const std::vector<std::string> &Lines, const TDxfSettings &Settings);
