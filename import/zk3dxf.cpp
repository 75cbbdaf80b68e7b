// The Gerber import module: loaded lines, type recognition and the reader
// of the Gerber subset.
#include "import/zk3dxf.h"

#include <algorithm>
#include <limits>

#include "files/textfile.h"
#include "import/import_units.h"
#include "model/qstrutils.h"

std::vector<std::string> dxfStrings;
TDxfStructure dxfPointer;
uint8_t dxfFileType = dxfTypeNone;
uint8_t dxfLayer = 100;
int32_t dxfGroup = 0, dxfDrill = 80, dxfCircleSteps = 32, dxfRoundError = 10;
bool dxfSimple = false;
int32_t dxfWidthMax = 0, dxfHeightMax = 0;
int64_t dxfSkippedLines = 0;
bool dxfFormatRefused = false;

namespace {

// Caps the count at the int32 maximum, so the int32 cursor positions can always index the lines;
// any lines past that index are never reached.
int32_t LineCount() {
  return static_cast<int32_t>(std::min<size_t>(dxfStrings.size(), std::numeric_limits<int32_t>::max()));
}

void ResetPointer() {
  dxfPointer = TDxfStructure{};
  dxfPointer.EndPtr = LineCount();
  dxfPointer.EOL = LineCount() == 0;
}

} // namespace

bool dxfInit() {
  ResetPointer();
  dxfFileType = dxfTypeNone;
  // Puts back the same defaults as the variable initialisers above: layer 100, group 0, cutter 80,
  // 32 circle vertices, round error 10, polygon mode.
  dxfSetParameter(100, 0, 80, 32, 10, false);
  return true;
}

void dxfFree() {
  // Swapping with empty vectors releases their memory, which clear() would keep.
  std::vector<std::string>().swap(dxfStrings);
  TPaths64().swap(dxfSubject);
  dxfFileType = dxfTypeNone;
  ResetPointer();
}

void dxfSetParameter(uint8_t Layer, int32_t Group, int32_t Drill, int32_t CircleSteps,
                     int32_t RoundError, bool Simple) {
  dxfLayer = Layer;
  dxfGroup = Group;
  dxfDrill = Drill;
  dxfCircleSteps = CircleSteps;
  dxfRoundError = RoundError;
  dxfSimple = Simple;
}

bool dxfLoadFile(const std::string &FileName, std::string *error, int64_t *LongLine) {
  if (LongLine)
    *LongLine = 0;
  if (!FileExists(FileName))
    return false;
  std::vector<std::string> lines;
  const bool ok = ReadTextLines(FileName, lines, error, imMaxLineLength, LongLine);
  // The lines are replaced even when the read failed, and the cursor is reset to span the new
  // lines.
  dxfStrings.swap(lines);
  ResetPointer();
  return ok;
}

bool dxfOpenFile(const std::string &FileName, std::string *error, int64_t *LongLine) {
  const bool loaded = dxfLoadFile(FileName, error, LongLine);
  dxfFileType = dxfTypeNone;
  // The tests run in order and the last match wins: a file whose third line holds "<EAGLE" is
  // Eagle even when its first line is "G75*".
  if (loaded && dxfStrings.size() > 3) {
    if (dxfStrings[0] == "G75*")
      dxfFileType = dxfTypeGeber;
    if (strDelSpace(dxfStrings[0]) == "0")
      dxfFileType = dxfTypeDxf;
    if (strIfIn(dxfStrings[2], "<EAGLE", true))
      dxfFileType = dxfTypeEagle;
  }
  dxfFormatRefused = loaded && dxfFileType == dxfTypeNone;
  // This also clears lines left by an earlier load when this file was missing.
  if (dxfFileType == dxfTypeNone) {
    dxfStrings.clear();
    ResetPointer();
  }
  return dxfFileType != dxfTypeNone;
}

bool dxfExecute() { return dxfFileType == dxfTypeGeber && dxfExecuteGeber(); }

bool dxfSetTxtLine(TDxfStructure &pDxf, int32_t Line) {
  if (Line < 0 || Line >= LineCount())
    return false;
  pDxf.Pointer = Line;
  return true;
}

bool dxfSetTxtLine(int32_t Line) { return dxfSetTxtLine(dxfPointer, Line); }

void dxfResetTxtLine(TDxfStructure &pDxf) { pDxf.Pointer = pDxf.BeginPtr; }

// The flags are set first, so a read out of range gives an empty string with Loaded false and EOL
// true.
std::string dxfGetTxtLine() {
  dxfPointer.Loaded = false;
  dxfPointer.EOL = true;
  if (dxfPointer.Pointer < 0 || dxfPointer.Pointer >= LineCount())
    return {};
  const std::string &line = dxfStrings[static_cast<size_t>(dxfPointer.Pointer)];
  dxfPointer.Loaded = true;
  dxfPointer.Pointer++;
  dxfPointer.EOL = LineCount() <= dxfPointer.Pointer;
  return line;
}
