// The picture tracer on small random pictures: the methods end, every
// tracer step stays inside the picture, tracing leaves no path pixel behind,
// and the returns are those of a plain tracer that scans each path search
// from the top-left pixel.
//
// Input: width, height, options, cutter and run length, then one pixel class
// per byte.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "import/qbitmaputilites.h"

namespace {

struct Step {
  int32_t cmd, x, y;
  bool operator==(const Step &) const = default;
};

// The tracer as described, over a copy of the map.
class PlainTracer {
public:
  PlainTracer(std::vector<uint8_t> map, int32_t w, int32_t h) : map_(std::move(map)), w_(w), h_(h) {}

  bool Next(uint8_t cU, uint8_t cD, int32_t &cmd, int32_t &x, int32_t &y, int32_t maxPix) {
    if (cmd <= 0) {
      for (size_t i = 0; i < map_.size(); i++)
        if (map_[i] == cU) {
          map_[i] = cD;
          x = int32_t(i % size_t(w_));
          y = int32_t(i / size_t(w_));
          cmd = 1;
          return true;
        }
      return false;
    }
    if (cmd >= 2 && cmd <= 9) {
      if (!Run(cmd, cU, cD, x, y, maxPix))
        cmd = 10;
      return true;
    }
    for (int d = 2; d <= 9; d++)
      if (Run(d, cU, cD, x, y, maxPix)) {
        cmd = d;
        return true;
      }
    cmd = 30;
    return true;
  }

private:
  bool Run(int d, uint8_t cU, uint8_t cD, int32_t &x, int32_t &y, int32_t maxPix) {
    static constexpr int dx[10] = {0, 0, 1, -1, 0, 0, 1, 1, -1, -1};
    static constexpr int dy[10] = {0, 0, 0, 0, 1, -1, 1, -1, 1, -1};
    int32_t n = 0;
    while (n < maxPix) {
      const int32_t nx = x + dx[d], ny = y + dy[d];
      if (nx < 0 || nx >= w_ || ny < 0 || ny >= h_ || map_[size_t(ny * w_ + nx)] != cU)
        break;
      map_[size_t(ny * w_ + nx)] = cD;
      x = nx, y = ny, n++;
    }
    return n > 0;
  }
  std::vector<uint8_t> map_;
  int32_t w_, h_;
};

uint32_t ClassColour(int v) {
  return ((v & 4) ? 0x0000FFu : 0) | ((v & 2) ? 0x00FF00u : 0) | ((v & 1) ? 0xFF0000u : 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 5)
    return 0;
  TPixelBuffer pic;
  pic.Width = data[0] % 17;
  pic.Height = data[1] % 17;
  const uint8_t options = data[2];
  const int32_t drillPix = data[3] % 16 - 2;
  const int32_t maxPix = data[4] % 12 - 1;
  const size_t count = size_t(pic.Width * pic.Height);
  for (size_t i = 0; i < count; i++)
    pic.Pixels.push_back(ClassColour(5 + i < size ? data[5 + i] : 7));

  // The page's values, or inverted ones.
  const bool inverted = options & 1;
  const uint8_t cC = inverted ? 7 : 0, cN = inverted ? 0 : 7, cL = 4, cU = 1, cD = 2;
  mapCleaner = options & 2;
  bool stop = false;
  long pumps = 0;
  const long pumpLimit = 2 * long(count) + 8;
  mapStopFlag = &stop;
  mapProcessMessages = [&] {
    // Each pumped cycle or sweep changes a pixel for good; more pumps than
    // pixels would mean a method that goes round in circles.
    if (++pumps > pumpLimit)
      std::abort();
    stop = (options & 0x80) && pumps == (options >> 3 & 7);
  };
  if (!mapLoad(pic))
    std::abort();
  switch (options >> 2 & 1 ? 2 : (options >> 6 & 1)) {
  case 0:
    mapMetode1(cC, cN, cL, cU);
    break;
  case 1:
    mapMetode2(cC, cN, cL, cU, drillPix);
    break;
  default:
    break; // convert only
  }
  const uint8_t path = (options >> 5 & 1) ? cC : cU;

  std::vector<uint8_t> copy;
  for (int32_t y = 0; y < pic.Height; y++)
    for (int32_t x = 0; x < pic.Width; x++)
      copy.push_back(mapPeek(x, y));
  PlainTracer plain(copy, pic.Width, pic.Height);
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
