// The picture tracer on small random pictures: the methods end and leave
// the map that a plain reading of the rules gives (every centre's window
// read afresh), every tracer step stays inside the picture, tracing leaves
// no path pixel behind, and the returns are those of a plain tracer that
// scans each path search from the top-left pixel.
//
// Input: width, height, options, cutter and run length, then one pixel class
// per byte.
#include <cstdint>
#include <algorithm>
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

// Cleaning and the two methods as plainly as the rules read, without the
// stop flag.
class PlainMethods {
public:
  PlainMethods(std::vector<uint8_t> map, int32_t w, int32_t h) : m_(std::move(map)), w_(w), h_(h) {}
  const std::vector<uint8_t> &Map() const { return m_; }

  void Clean(uint8_t cC, uint8_t cN) {
    for (bool changed = true; changed;) {
      changed = false;
      for (int32_t cy = 1; cy < h_ - 1; cy++)
        for (int32_t cx = 1; cx < w_ - 1; cx++) {
          const uint8_t a2 = At(cx, cy - 1), b1 = At(cx - 1, cy), b2 = At(cx, cy), b3 = At(cx + 1, cy),
                        c2 = At(cx, cy + 1);
          uint8_t &centre = m_[size_t(cy * w_ + cx)];
          if (b2 == cC && ((c2 == cC && a2 == cN && b1 == cN && b3 == cN) ||
                           (a2 == cC && c2 == cN && b1 == cN && b3 == cN) ||
                           (b1 == cC && b3 == cN && a2 == cN && c2 == cN) ||
                           (b3 == cC && b1 == cN && a2 == cN && c2 == cN)))
            centre = cN;
          if (b2 == cN && ((c2 == cC && a2 == cC) || (b1 == cC && b3 == cC)))
            centre = cC;
          changed |= centre != b2;
        }
    }
  }

  int32_t Method(bool contour, uint8_t cC, uint8_t cN, uint8_t cL, uint8_t cU, int32_t drillPix) {
    int32_t c = std::max(drillPix / 2, 1), cycles = 0;
    for (;;) {
      c--;
      cycles++;
      const bool force = contour && c == 0;
      bool changed = false;
      for (int32_t y = 0; y <= h_ - 3; y++) {
        changed |= Pass('A', y, cC, cN, cL, cU, force);
        changed |= Pass('B', h_ - 3 - y, cC, cN, cL, cU, force);
      }
      for (int32_t x = 0; x <= w_ - 3; x++) {
        changed |= Pass('C', x, cC, cN, cL, cU, force);
        changed |= Pass('D', w_ - 3 - x, cC, cN, cL, cU, force);
      }
      if (!changed || (contour && c == 0))
        return cycles;
    }
  }

private:
  uint8_t At(int32_t x, int32_t y) const { return m_[size_t(y * w_ + x)]; }

  bool Pass(char p, int32_t start, uint8_t cC, uint8_t cN, uint8_t cL, uint8_t cU, bool force) {
    if (w_ < 3 || h_ < 3)
      return false;
    const bool rows = p == 'A' || p == 'B';
    const int32_t n = rows ? w_ - 2 : h_ - 2;
    bool changed = false;
    for (int32_t i = 1; i <= n; i++) {
      const int32_t cx = rows ? i : start + 1, cy = rows ? start + 1 : i;
      const uint8_t a1 = At(cx - 1, cy - 1), a2 = At(cx, cy - 1), a3 = At(cx + 1, cy - 1);
      const uint8_t b1 = At(cx - 1, cy), b2 = At(cx, cy), b3 = At(cx + 1, cy);
      const uint8_t c1 = At(cx - 1, cy + 1), c2 = At(cx, cy + 1), c3 = At(cx + 1, cy + 1);
      uint8_t front = b1, meet = b3;
      bool diagonal = (b1 == cL && a1 == cU && a2 == cL) || (c1 == cU && c2 == cL);
      if (p == 'A') {
        front = c2, meet = a2;
        diagonal = (c2 == cL && c1 == cU && b1 == cL) || (c3 == cU && b3 == cL);
      } else if (p == 'B') {
        front = a2, meet = c2;
        diagonal = (a2 == cL && a1 == cU && b1 == cL) || (a3 == cU && b3 == cL);
      } else if (p == 'C') {
        front = b3, meet = b1;
        diagonal = (b3 == cL && c2 == cL && c3 == cU) || (a2 == cL && a3 == cU);
      }
      if (b2 != cN || (front != cC && front != cL))
        continue;
      uint8_t &centre = m_[size_t(cy * w_ + cx)];
      if (force || meet == cC || meet == cL) {
        centre = cU;
      } else {
        centre = diagonal ? cU : cL;
        changed = true;
      }
    }
    return changed;
  }

  std::vector<uint8_t> m_;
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
  const auto mapNow = [&] {
    std::vector<uint8_t> m;
    for (int32_t y = 0; y < pic.Height; y++)
      for (int32_t x = 0; x < pic.Width; x++)
        m.push_back(mapPeek(x, y));
    return m;
  };
  PlainMethods plainMethods(mapNow(), pic.Width, pic.Height);
  const int method = options >> 2 & 1 ? 2 : (options >> 6 & 1);
  int32_t cycles = -1, plainCycles = -1;
  if (method < 2) {
    cycles = method == 0 ? mapMetode1(cC, cN, cL, cU) : mapMetode2(cC, cN, cL, cU, drillPix);
    if (mapCleaner)
      plainMethods.Clean(cC, cN);
    plainCycles = plainMethods.Method(method == 1, cC, cN, cL, cU, drillPix);
  }
  // Without a halt the methods give the plain result.
  if (!(options & 0x80) && (cycles != plainCycles || mapNow() != plainMethods.Map()))
    std::abort();
  const uint8_t path = (options >> 5 & 1) ? cC : cU;

  PlainTracer plain(mapNow(), pic.Width, pic.Height);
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
