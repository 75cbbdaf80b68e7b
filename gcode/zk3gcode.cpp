// Generator state, settings, coordinate text and the motion primitives with
// their Z policy: lift to travel height before any travel, rapid down to the
// surface and feed below it, and every emitted Z corrected by the height map.
#include "gcode/zk3gcode.h"

#include <algorithm>

#include "gcode/zk3vectors.h"
#include "render/zk3graphics.h"

std::vector<std::string> gCodeText;

bool FlopX = false, FlopY = false;
std::string G2 = "G03";
bool BFlopX = true, BFlopY = false;
bool b_FlopX = false, b_FlopY = false;
bool BEnDrill = false, BEnCut = false, BEnContour = false;
int32_t CutZ = -220, CopperZ = -70, MoveZ = 500;
int32_t BeginX = 0, BeginY = 0, BeginZ = 0;
int32_t EndX = 0, EndY = 0, EndZ = 0;
bool ZOffsetEnable = false;
int32_t GoToX = 0, GoToY = 0, GoToZ = 0;
int32_t CurrentX = 0, CurrentY = 0, CurrentZ = 0;

void MyGCodeInicialize() {
  GoToX = GoToY = GoToZ = 0;
  CurrentX = CurrentY = CurrentZ = 0;
  SetgCodeFlopXY(false, false);
  SetgCodeBackSideFlopXY(true, false);
  SetgCodeDrill(1.0);
  SetgCodeZParameter(0.0, -2.2, -0.7, 5.0);
  SetgCodeBegin(0, 0, 0);
  SetgCodeFinish(0, 0, 0);
  gCodeText.clear();
  ZOffsetEnable = false;
}

void MyGCodeDestroy() { std::vector<std::string>().swap(gCodeText); }

void SetgCodeFlopXY(bool Flop_X, bool Flop_Y) {
  FlopX = Flop_X;
  FlopY = Flop_Y;
  G2 = Flop_X != Flop_Y ? "G02" : "G03";
}

void SetgCodeBackSideFlopXY(bool Flop_X, bool Flop_Y) {
  BFlopX = Flop_X;
  BFlopY = Flop_Y;
}

void SetgCodeBackSideLayer(bool aDrill, bool aCut, bool aContour) {
  BEnDrill = aDrill;
  BEnCut = aCut;
  BEnContour = aContour;
}

void SetgCodeDrill(double DrillWidth) { iDrill = SpinToiNum(DrillWidth); }

// Each level is converted on its own, then the converted zero is taken off.
void SetgCodeZParameter(double Zero_Z, double Cut_Z, double Copper_Z, double Move_Z) {
  const int64_t z0 = SpinToiNum(Zero_Z);
  CutZ = gcSaturate(SpinToiNum(Cut_Z) - z0);
  CopperZ = gcSaturate(SpinToiNum(Copper_Z) - z0);
  MoveZ = gcSaturate(SpinToiNum(Move_Z) - z0);
}

void SetgCodeBegin(double Begin_X, double Begin_Y, double Begin_Z) {
  BeginX = SpinToiNum(Begin_X);
  BeginY = SpinToiNum(Begin_Y);
  BeginZ = SpinToiNum(Begin_Z);
}

void SetgCodeFinish(double End_X, double End_Y, double End_Z) {
  EndX = SpinToiNum(End_X);
  EndY = SpinToiNum(End_Y);
  EndZ = SpinToiNum(End_Z);
}

void SetgCodeOffsetZ(bool Enable) { ZOffsetEnable = Enable; }

int32_t gcSaturate(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

std::string xNumToStr(int32_t num) {
  return iNumToStr(FlopX ? gcSaturate(int64_t{iWidth} - num) : num);
}

std::string yNumToStr(int32_t num) {
  return iNumToStr(FlopY ? gcSaturate(int64_t{iHeight} - num) : num);
}

std::string rxNumToStr(int32_t num) { return iNumToStr(FlopX ? gcSaturate(-int64_t{num}) : num); }

std::string ryNumToStr(int32_t num) { return iNumToStr(FlopY ? gcSaturate(-int64_t{num}) : num); }

// A map that is being probed, or ended with too few points, corrects nothing.
int32_t gcOffsetZ(int32_t X, int32_t Y) {
  if (!ZOffsetEnable || !qvIsVaild())
    return 0;
  return qvsGetZ(X, Y);
}

void gcZIsCut() { GoToZ = CutZ; }
void gcZIsCopper() { GoToZ = CopperZ; }
void gcZIsMove() { GoToZ = MoveZ; }

void gcLayerToZ(uint8_t Layer) {
  if (Layer == tCopper || Layer == tBackCp)
    gcZIsCopper();
  else if (Layer == tCut || Layer == tContour)
    gcZIsCut();
  else
    gcZIsMove();
}

// The line is put together in a reused buffer and stored at its exact
// size: one allocation per line.
void gcEmit(std::initializer_list<std::string_view> parts) {
  static std::string line;
  line.clear();
  for (std::string_view part : parts)
    line += part;
  gCodeText.emplace_back(line);
}

static void EmitZ(const char *word, int32_t z) { gcEmit({word, iNumToStr(z)}); }

void gcZToMove() {
  const int32_t t = gcSaturate(int64_t{MoveZ} + gcOffsetZ(CurrentX, CurrentY));
  if (t != CurrentZ)
    EmitZ("G00 Z", t);
  CurrentZ = t;
}

// Vertical move at the current XY to a working level: up is a rapid, down
// is a feed, preceded by a rapid to the surface when the tool is above it.
static void gcZToLevel(int32_t Level) {
  const int32_t oZ = gcOffsetZ(CurrentX, CurrentY);
  const int32_t t = gcSaturate(int64_t{Level} + oZ);
  if (t > CurrentZ) {
    EmitZ("G00 Z", t);
  } else if (t < CurrentZ) {
    if (CurrentZ > oZ)
      EmitZ("G00 Z", oZ);
    EmitZ("G01 Z", t);
  }
  CurrentZ = t;
}

void gcZToCut() { gcZToLevel(CutZ); }
void gcZToCopper() { gcZToLevel(CopperZ); }

// " Z" and the level corrected at the target, only with the correction on.
static std::string ZWord(int32_t Level, int32_t oZ) {
  if (!ZOffsetEnable)
    return "";
  return " Z" + iNumToStr(gcSaturate(int64_t{Level} + oZ));
}

void gcMove() {
  const int32_t oZ = gcOffsetZ(GoToX, GoToY);
  if (GoToX != CurrentX || GoToY != CurrentY) {
    gcZToMove();
    gcEmit({"G00 X", xNumToStr(GoToX), " Y", yNumToStr(GoToY), ZWord(MoveZ, oZ)});
  }
  const int32_t g = gcSaturate(int64_t{GoToZ} + oZ);
  if (g != CurrentZ) {
    if (g < 0 && g < CurrentZ) {
      EmitZ("G00 Z", oZ);
      EmitZ("G01 Z", g);
    } else {
      EmitZ("G00 Z", g);
    }
  }
  gcToCurrent(oZ);
}

void gcGoToXY() {
  const int32_t oZ = gcOffsetZ(GoToX, GoToY);
  gcEmit({"G01 X", xNumToStr(GoToX), " Y", yNumToStr(GoToY), ZWord(GoToZ, oZ)});
  gcToCurrent(oZ);
}

void gcToCurrent(int32_t OffsetZ) {
  CurrentX = GoToX;
  CurrentY = GoToY;
  CurrentZ = gcSaturate(int64_t{GoToZ} + OffsetZ);
}

void gcToCurrent(bool OffsetZ) { gcToCurrent(OffsetZ ? gcOffsetZ(GoToX, GoToY) : 0); }

int32_t gcGetGoToZPos() { return gcSaturate(int64_t{GoToZ} + gcOffsetZ(GoToX, GoToY)); }
