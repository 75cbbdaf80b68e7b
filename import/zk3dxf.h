// The Gerber import module: the lines of one import file in memory, the
// recognition of its type, the reader of the Gerber subset (linear draws,
// moves and flashes of circle, rectangle and octagon apertures) and the
// geometry it produces: line, circle and outline atoms directly (simple
// mode), or polygons that are united, grown by the cutter radius and turned
// into closed chains of line atoms (polygon mode). Widget-free.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "import/clipper_adapter.h"

// File types recognised by dxfOpenFile.
constexpr uint8_t dxfTypeDxf = 0;
constexpr uint8_t dxfTypeGeber = 1;
constexpr uint8_t dxfTypeEagle = 2;
constexpr uint8_t dxfTypeNone = 255;

// A read cursor over the loaded lines.
struct TDxfStructure {
  int32_t Pointer = 0;  // index of the next line to read
  int32_t BeginPtr = 0; // the reset position
  int32_t EndPtr = 0;   // end of the window (exclusive)
  bool Loaded = false;  // the last read delivered a line
  bool EOL = true;      // no line left after the last read, or it failed
};

// Module state.
extern std::vector<std::string> dxfStrings; // lines of the file loaded last
extern TDxfStructure dxfPointer;
extern uint8_t dxfFileType; // dxfTypeNone until a file is recognised
// Run parameters: layer and group of every atom made, cutter diameter (the
// polygon mode grows by half of it; 0 = no growth), vertices of round
// flashes and caps, the round error added to every aperture size, and the
// mode.
extern uint8_t dxfLayer;
extern int32_t dxfGroup, dxfDrill, dxfCircleSteps, dxfRoundError;
extern bool dxfSimple;
// Largest X and Y reached by a draw or move with a zero-size aperture (the
// board outline), reset by every Gerber run.
extern int32_t dxfWidthMax, dxfHeightMax;
// Lines of the last Gerber run passed over although they carry drawing: a
// coordinate line it could not read (a coordinate too long to read or beyond
// board units, no Y or D part, another D code) and a selection of an
// aperture too large for board units.
extern int64_t dxfSkippedLines;

bool dxfInit();
void dxfFree();
void dxfSetParameter(uint8_t Layer, int32_t Group, int32_t Drill, int32_t CircleSteps,
                     int32_t RoundError, bool Simple);
// Replaces the lines by the file's lines. False when the file does not exist
// (the lines stay) or cannot be read (the lines are emptied; `error` gets a
// Slovak reason), also for a line longer than imMaxLineLength (LongLine
// gets its number, from 1; 0 otherwise).
bool dxfLoadFile(const std::string &FileName, std::string *error = nullptr, int64_t *LongLine = nullptr);
// Loads the file and recognises its type; true when recognised. On failure
// the type is dxfTypeNone and no lines are kept, so no reader runs on them.
bool dxfOpenFile(const std::string &FileName, std::string *error = nullptr, int64_t *LongLine = nullptr);
// The last dxfOpenFile read the file whole but recognised no type in it (a
// Gerber file of another CAD program, say), as against a file that is
// missing or could not be read.
extern bool dxfFormatRefused;
// The status text for such a file.
constexpr const char *dxfFormatRefusedText =
    "Nepodporovaný formát súboru: načítajú sa len súbory Gerber, ktoré začínajú riadkom G75*.";
// Runs the reader of the loaded type; false for DXF, Eagle and no file.
bool dxfExecute();
// False when the polygon library refuses the copper of polygon mode.
bool dxfExecuteGeber();
// The first half of a Gerber run: appends the atoms (simple mode) or
// collects the polygons (polygon mode) without uniting them.
void dxfReadGeber();

// Cursor routines over the loaded lines.
bool dxfSetTxtLine(int32_t Line);
bool dxfSetTxtLine(TDxfStructure &pDxf, int32_t Line);
void dxfResetTxtLine(TDxfStructure &pDxf);
std::string dxfGetTxtLine();

// ---- Geometry: polygon mode collects, simple mode appends atoms ----

extern TPaths64 dxfSubject; // the polygons of the current run

void dxfAddReset();
// The rectangle of width d around the segment, no caps.
void dxfAddLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t d);
// The rectangle W x H centred at (x1, y1).
void dxfAddRectangle(int32_t x1, int32_t y1, int32_t W, int32_t H);
// The circle of radius r at (x, y) as a polygon of Steps vertices.
void dxfAddCircle(int32_t x, int32_t y, int32_t r, int32_t Steps);
// A round cap of diameter d.
void dxfAddBeginLine(int32_t x, int32_t y, int32_t d);
// A segment with a round cap at its end.
void dxfAddNextLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t d);
// Unites the collected polygons, grows them by half the cutter and appends
// every outline as a closed chain of line atoms. False, with nothing
// appended, when the polygon library refuses them; memory that runs out
// throws std::bad_alloc.
bool dxfDrawUnion();
void dxfDrawPaths64(const TPaths64 &Data, bool Clossed);
void dxfDrawPath64(const TPath64 &Data, bool Clossed);

void dxfDrwLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t d);
void dxfDrwNextLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t d);
void dxfDrwBeginLine(int32_t x, int32_t y, int32_t d);
void dxfDrwRectangle(int32_t x1, int32_t y1, int32_t W, int32_t H);
void dxfDrwCircle(int32_t x, int32_t y, int32_t r, int32_t Steps);

// The largest integer whose square does not exceed num; 1 for num <= 0.
int64_t dxfIntSqrt(int64_t num);
