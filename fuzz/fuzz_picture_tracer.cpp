// The picture tracer on random pictures up to 64 pixels on a side, pixels that
// the input does not reach being background, so that many pictures have gaps
// dozens of pixels wide: the methods end and leave, at every pumped cleaning
// sweep and cycle, the map that a plain reading of the rules gives (every
// centre's window read afresh; with a halt, as far as they got), every
// tracer step stays inside the picture, tracing leaves no path pixel behind,
// and the returns are those of a plain tracer that scans each path search
// from the top-left pixel.
//
// Input: width, height, options, cutter (and mark values), run length, then
// one pixel class per byte.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "import/qbitmaputilites.h"
#include "tests/support/plain_tracer.h"

namespace {

struct Step {
  int32_t cmd, x, y;
  bool operator==(const Step &) const = default;
};

uint32_t ClassColour(int v) {
  return ((v & 4) ? 0x0000FFu : 0) | ((v & 2) ? 0x00FF00u : 0) | ((v & 1) ? 0xFF0000u : 0);
}

std::vector<uint8_t> MapNow() {
  std::vector<uint8_t> m(size_t(mapWidth()) * size_t(mapHeight()));
  for (int32_t y = 0; y < mapHeight(); y++)
    for (int32_t x = 0; x < mapWidth(); x++)
      m[size_t(y * mapWidth() + x)] = mapPeek(x, y);
  return m;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 5)
    return 0;
  TPixelBuffer pic;
  // At most 512 pixels (so that a run stays brief), up to 64 on a side.
  pic.Width = data[0] % 65;
  pic.Height = std::min(data[1] % 65, pic.Width > 0 ? 512 / pic.Width : 64);
  const uint8_t options = data[2];
  const int32_t drillPix = data[3] % 16 - 2;
  const int32_t maxPix = data[4] % 12 - 1;
  const size_t count = size_t(pic.Width * pic.Height);
  for (size_t i = 0; i < count; i++)
    pic.Pixels.push_back(ClassColour(5 + i < size ? data[5 + i] : 7));

  // The page's values or inverted ones, or (by the cutter byte's bits 4 to
  // 6) odd ones where the background value is shared with another mark.
  constexpr uint8_t odd[4][4] = {{0, 7, 4, 7}, {0, 7, 7, 1}, {7, 7, 4, 1}, {0, 7, 4, 0}};
  const int marks = data[3] >> 4 & 7;
  const bool inverted = options & 1;
  const uint8_t cC = marks < 4 ? (inverted ? 7 : 0) : odd[marks - 4][0];
  const uint8_t cN = marks < 4 ? (inverted ? 0 : 7) : odd[marks - 4][1];
  const uint8_t cL = marks < 4 ? 4 : odd[marks - 4][2], cU = marks < 4 ? 1 : odd[marks - 4][3], cD = 2;
  mapCleaner = options & 2;
  bool stop = false;
  long pumps = 0;
  const long pumpLimit = 2 * long(count) + 8;
  std::vector<std::vector<uint8_t>> pumped;
  mapStopFlag = &stop;
  mapProcessMessages = [&] {
    // Each pumped cycle or sweep changes a pixel for good; more pumps than
    // pixels would mean a method that goes round in circles.
    if (++pumps > pumpLimit)
      std::abort();
    pumped.push_back(MapNow());
    stop = (options & 0x80) && pumps == (options >> 3 & 7);
  };
  if (!mapLoad(pic))
    std::abort();
  plain::Methods plainMethods(MapNow(), pic.Width, pic.Height);
  std::vector<std::vector<uint8_t>> plainPumped;
  plainMethods.OnPump = [&](const std::vector<uint8_t> &m) { plainPumped.push_back(m); };
  const int method = options >> 2 & 1 ? 2 : (options >> 6 & 1);
  int32_t cycles = -1, plainCycles = -1;
  if (method < 2) {
    cycles = method == 0 ? mapMetode1(cC, cN, cL, cU) : mapMetode2(cC, cN, cL, cU, drillPix);
    if (mapCleaner)
      plainMethods.Clean(cC, cN);
    plainCycles = plainMethods.Method(method == 1, cC, cN, cL, cU, drillPix);
  }
  // The map at every pump is the plain one; a halt only ends the run early.
  if (pumped.size() > plainPumped.size() || !std::equal(pumped.begin(), pumped.end(), plainPumped.begin()))
    std::abort();
  if (!(options & 0x80) && (cycles != plainCycles || MapNow() != plainMethods.Map()))
    std::abort();
  const uint8_t path = (options >> 5 & 1) ? cC : cU;

  plain::Tracer plain(MapNow(), pic.Width, pic.Height);
  int32_t cmd = 0, x = 0, y = 0, pcmd = 0, px = 0, py = 0;
  long calls = 0;
  for (;;) {
    const bool more = mapGetCoordinate(path, cD, cmd, x, y, maxPix);
    const bool pmore = plain.Next(path, cD, pcmd, px, py, maxPix);
    if (more != pmore || !(Step{cmd, x, y} == Step{pcmd, px, py}))
      std::abort();
    if (!more)
      break;
    if (x < 0 || x >= pic.Width || y < 0 || y >= pic.Height || ++calls > 4 * long(count) + 4)
      std::abort();
    if (cmd == 30)
      cmd = pcmd = 0;
  }
  for (int32_t yy = 0; yy < pic.Height; yy++)
    for (int32_t xx = 0; xx < pic.Width; xx++)
      if (mapPeek(xx, yy) == path)
        std::abort();
  mapSave(pic);
  mapProcessMessages = nullptr;
  mapStopFlag = nullptr;
  return 0;
}
