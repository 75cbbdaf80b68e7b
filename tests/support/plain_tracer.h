// The picture tracer's rules read as plainly as they are stated, for the
// tests and the fuzz target to compare the module with: every centre's
// window is read afresh in every walk, and each path search scans from the
// top-left pixel.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// The fuzz target compares with this reference but does not explore it:
// its loops and comparisons are left out of the coverage it follows.
#if defined(__clang__)
#define TF_PLAIN_UNTRACED __attribute__((no_sanitize("coverage")))
#else
#define TF_PLAIN_UNTRACED
#endif

namespace plain {

// The tracer as described, over a copy of the map.
class Tracer {
public:
  Tracer(std::vector<uint8_t> map, int32_t w, int32_t h) : map_(std::move(map)), d_(map_.data()), w_(w), h_(h) {}

  TF_PLAIN_UNTRACED bool Next(uint8_t cU, uint8_t cD, int32_t &cmd, int32_t &x, int32_t &y, int32_t maxPix) {
    if (cmd <= 0) {
      for (size_t i = 0; i < size_t(w_) * size_t(h_); i++)
        if (d_[i] == cU) {
          d_[i] = cD;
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
  TF_PLAIN_UNTRACED bool Run(int d, uint8_t cU, uint8_t cD, int32_t &x, int32_t &y, int32_t maxPix) {
    static constexpr int dx[10] = {0, 0, 1, -1, 0, 0, 1, 1, -1, -1};
    static constexpr int dy[10] = {0, 0, 0, 0, 1, -1, 1, -1, 1, -1};
    int32_t n = 0;
    while (n < maxPix) {
      const int32_t nx = x + dx[d], ny = y + dy[d];
      if (nx < 0 || nx >= w_ || ny < 0 || ny >= h_ || d_[ny * w_ + nx] != cU)
        break;
      d_[ny * w_ + nx] = cD;
      x = nx, y = ny, n++;
    }
    return n > 0;
  }
  std::vector<uint8_t> map_;
  uint8_t *d_; // map_'s pixels, read without a call
  int32_t w_, h_;
};

// Cleaning and the two methods as plainly as the rules read, without the
// stop flag. OnPump, when set, sees the map wherever the module lets the
// window handle its events: after each cleaning sweep that changed a pixel
// and after each cycle.
class Methods {
public:
  Methods(std::vector<uint8_t> map, int32_t w, int32_t h) : m_(std::move(map)), d_(m_.data()), w_(w), h_(h) {}
  const std::vector<uint8_t> &Map() const { return m_; }
  std::function<void(const std::vector<uint8_t> &)> OnPump;

  TF_PLAIN_UNTRACED void Clean(uint8_t cC, uint8_t cN) {
    for (bool changed = true; changed;) {
      changed = false;
      for (int32_t cy = 1; cy < h_ - 1; cy++)
        for (int32_t cx = 1; cx < w_ - 1; cx++) {
          const uint8_t a2 = At(cx, cy - 1), b1 = At(cx - 1, cy), b2 = At(cx, cy), b3 = At(cx + 1, cy),
                        c2 = At(cx, cy + 1);
          uint8_t &centre = d_[cy * w_ + cx];
          if (b2 == cC && ((c2 == cC && a2 == cN && b1 == cN && b3 == cN) ||
                           (a2 == cC && c2 == cN && b1 == cN && b3 == cN) ||
                           (b1 == cC && b3 == cN && a2 == cN && c2 == cN) ||
                           (b3 == cC && b1 == cN && a2 == cN && c2 == cN)))
            centre = cN;
          if (b2 == cN && ((c2 == cC && a2 == cC) || (b1 == cC && b3 == cC)))
            centre = cC;
          changed |= centre != b2;
        }
      if (changed && OnPump)
        OnPump(m_);
    }
  }

  // Method 1, or with `contour` method 2; returns the number of cycles.
  TF_PLAIN_UNTRACED int32_t Method(bool contour, uint8_t cC, uint8_t cN, uint8_t cL, uint8_t cU,
                                   int32_t drillPix) {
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
      if (OnPump)
        OnPump(m_);
      if (!changed || (contour && c == 0))
        return cycles;
    }
  }

private:
  TF_PLAIN_UNTRACED uint8_t At(int32_t x, int32_t y) const { return d_[y * w_ + x]; }

  TF_PLAIN_UNTRACED bool Pass(char p, int32_t start, uint8_t cC, uint8_t cN, uint8_t cL, uint8_t cU,
                              bool force) {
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
      uint8_t &centre = d_[cy * w_ + cx];
      if (force || meet == cC || meet == cL) {
        centre = cU;
      } else {
        centre = diagonal ? cU : cL;
        changed |= centre != cN; // writing the background value changes nothing
      }
    }
    return changed;
  }

  std::vector<uint8_t> m_;
  uint8_t *d_; // m_'s pixels, read without a call
  int32_t w_, h_;
};

} // namespace plain
