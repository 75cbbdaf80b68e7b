// G-code generator: turns board atoms into GRBL tool paths, line by line,
// into the text buffer gCodeText. Coordinates and levels are board units
// (hundredths of a millimetre); the settings arrive in millimetres from the
// main window's controls. The generator writes no feed, spindle or unit
// words: those come from the header and trailer code.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "model/zk3atom.h"

// Holding tabs of the board outline: an edge longer than Min_ContoureWidth
// (strictly) keeps a tab of Cut_ContoureWidth milled only to copper depth.
constexpr int32_t Min_ContoureWidth = 500;
constexpr int32_t Cut_ContoureWidth = 200;

// Output buffer: every emitted line is appended here. Its users empty it
// before they ask for new text.
extern std::vector<std::string> gCodeText;

extern bool FlopX, FlopY;                    // mirroring of the side being generated
extern std::string G2;                       // arc word of rectangle corners
extern bool BFlopX, BFlopY;                  // mirroring used for the top side
extern bool b_FlopX, b_FlopY;                // main side's mirroring saved meanwhile
extern bool BEnDrill, BEnCut, BEnContour;    // what the top-side program includes
extern int32_t CutZ, CopperZ, MoveZ;         // levels relative to the zero level
extern int32_t BeginX, BeginY, BeginZ;       // where every program starts
extern int32_t EndX, EndY, EndZ;             // where every program ends
extern bool ZOffsetEnable;                   // correct every Z by the height map
extern int32_t GoToX, GoToY, GoToZ;          // target of the next move (uncorrected level)
extern int32_t CurrentX, CurrentY, CurrentZ; // where the emitted lines leave the tool

void MyGCodeInicialize();
void MyGCodeDestroy();

// Setters from the window's controls (lengths in millimetres).
void SetgCodeFlopXY(bool Flop_X, bool Flop_Y);
void SetgCodeBackSideFlopXY(bool Flop_X, bool Flop_Y);
void SetgCodeBackSideLayer(bool aDrill, bool aCut, bool aContour);
void SetgCodeDrill(double DrillWidth);
void SetgCodeZParameter(double Zero_Z, double Cut_Z, double Copper_Z, double Move_Z);
void SetgCodeBegin(double Begin_X, double Begin_Y, double Begin_Z);
void SetgCodeFinish(double End_X, double End_Y, double End_Z);
void SetgCodeOffsetZ(bool Enable);

// Appends one line to gCodeText made of the given pieces.
void gcEmit(std::initializer_list<std::string_view> parts);

// Coordinate text with the current mirroring (board size read at the call).
std::string xNumToStr(int32_t num);
std::string yNumToStr(int32_t num);
std::string rxNumToStr(int32_t num);
std::string ryNumToStr(int32_t num);

// Motion primitives the atom translation is made of.
void gcZIsCut();
void gcZIsCopper();
void gcZIsMove();
void gcLayerToZ(uint8_t Layer);
void gcZToMove();
void gcZToCut();
void gcZToCopper();
void gcMove();
void gcGoToXY();
void gcToCurrent(int32_t OffsetZ);
void gcToCurrent(bool OffsetZ);
int32_t gcGetGoToZPos();

// Height correction at a board point: 0 unless the correction is on and
// the height map holds a usable surface.
int32_t gcOffsetZ(int32_t X, int32_t Y);

// A sum of board values held at the ends of the 32-bit range instead of
// wrapping around (only sums far beyond any machine's travel reach them).
int32_t gcSaturate(int64_t v);

// Atom translation and whole-board programs.
void AddTogCode(uint8_t Typ, uint8_t Layer, int32_t X, int32_t Y, int32_t ToX, int32_t ToY,
                int32_t R);
void AddTogCode(pAtom Atm);
void AddBackLayerTogCode(pAtom Atm);
void DrawToGcode();
void DrawBackSideToGcode();

// Begin and end steps of a job generated atom by atom.
void gCode_GoToBegin();
void gCode_GotoEnd();
void gCode_GoToBackBegin();
void gCode_GotoBackEnd();
