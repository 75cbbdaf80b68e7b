// The Gerber reader on arbitrary lines, in polygon mode with a cutter and in
// simple mode: never crashes, and polygon mode writes only closed chains of
// line atoms.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/textfile.h"
#include "import/import_units.h"
#include "import/zk3dxf.h"
#include "model/zk3atom.h"

namespace {

void CheckClosedChains() {
  pAtom first = nullptr, prev = nullptr;
  for (pAtom a = aBase; a; a = a->Next) {
    if (a->Typ != tWay)
      std::abort();
    if (!first)
      first = a;
    else if (a->X != prev->ToX || a->Y != prev->ToY)
      std::abort();
    if (a->ToX == first->X && a->ToY == first->Y)
      first = nullptr;
    prev = a;
  }
  if (first)
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string bytes(reinterpret_cast<const char *>(data), size);
  dxfStrings = SplitTextLines(bytes);
  dxfFileType = dxfTypeGeber;
  imUnit = {};
  dxfSetParameter(tCopper, gClpC, 10, 8, 3, false);
  dxfExecute();
  CheckClosedChains();
  aAllDelete();
  imUnit = {};
  dxfSetParameter(tMarker, gClpM, 0, 8, 3, true);
  dxfExecute();
  aAllDelete();
  return 0;
}
