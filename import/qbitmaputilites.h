// Picture tracer: turns a raster picture of a board (copper in one colour,
// the rest in another) into milling paths. The picture is copied into a map
// of one byte per pixel, path pixels are marked by growing wave fronts from
// the copper (method 1: centre lines between copper areas; method 2: the
// cutter's path around the copper), and the marked pixels are traced into
// straight runs in eight directions. The map is written back into the
// picture so the fronts and paths show in colour.
//
// Widget-free: the picture is a plain pixel buffer; the picture page
// converts its image to and from it. The module keeps its state in
// module-level variables and is not re-entrant.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// A picture as 32-bit pixels 0xAARRGGBB, row by row from the top row, each
// row from its left pixel.
struct TPixelBuffer {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint32_t> Pixels;
};

// The largest picture the tracer takes (pixels): the map, the buffer and
// the page's image together stay well inside memory.
constexpr int64_t mapMaxPixels = 40'000'000;

// Size of the loaded map in pixels (0 × 0 when none is loaded). The rest of
// the module state (the map, the window bytes a1..c3 and the walk
// positions) is private to the module.
int32_t mapWidth();
int32_t mapHeight();

// Links to the window, set by the picture page (tests set their own):
// the sheet's cleaning check box, the shared stop flag, and the routine that
// lets the window system handle its pending events (run after each cycle of
// a method and between cleaning sweeps).
extern bool mapCleaner;
extern const bool *mapStopFlag;
extern std::function<void()> mapProcessMessages;

// Loads pic into a new map (pixel classes 4·B' + 2·G' + R', a channel
// counting when above 127) and remembers it as mapBitmap. False, with no
// map, when the picture has more than mapMaxPixels pixels or its buffer does
// not match its size.
bool mapLoad(TPixelBuffer &pic);
// Writes the map into pic as pure colours (keeping each pixel's fourth
// byte) and releases the map.
void mapSave(TPixelBuffer &pic);
// The same writing, keeping the map.
void mapRepaint(TPixelBuffer &pic);

// Pixel access without a range test: callers keep 0 <= X < Width and
// 0 <= Y < Height.
void mapPoke(int32_t X, int32_t Y, uint8_t C);
uint8_t mapPeek(int32_t X, int32_t Y);

// Walks of the 3 × 3 window. A row walk covers the rows Line .. Line + 2
// and visits the centres (1, Line + 1) .. (Width - 2, Line + 1); a column
// walk covers the columns Col .. Col + 2 and visits (Col + 1, 1) ..
// (Col + 1, Height - 2). Each call reads the window as the map is now.
void mapSetRowPointer(int32_t Line);
bool mapGetNextRow();
void mapSetColPointer(int32_t Col);
bool mapGetNextCol();
// Centre of the window read last := Color.
void mapSetColor(uint8_t Color);

// Centre-line method; returns the number of cycles run.
int32_t mapMetode1(uint8_t cC, uint8_t cN, uint8_t cL, uint8_t cU);
// Contour method at DrillPix ÷ 2 pixels from the copper; returns the
// number of cycles run.
int32_t mapMetode2(uint8_t cC, uint8_t cN, uint8_t cL, uint8_t cU, int32_t DrillPix);
// Cleaning of one-pixel spurs and gaps (both methods start with it when
// mapCleaner is on); returns the number of sweeps run.
int32_t mapClean(uint8_t cC, uint8_t cN);

// One step of the tracer. Cmd <= 0: find the next path start (result
// False when none is left); 1, 10, 30: turn to the first direction 2..9
// that can step (30 when none can: the path is finished, the caller sets
// Cmd to 0); 2..9: go on in the same direction (10 when it cannot).
// A run makes at most MaxPix steps over pixels of value cU, setting them
// to cD.
bool mapGetCoordinate(uint8_t cU, uint8_t cD, int32_t &Cmd, int32_t &X, int32_t &Y, int32_t MaxPix);
