// Fresh generator, view state, height map and empty board for every test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gcode/zk3gcode.h"
#include "gcode/zk3vectors.h"
#include "model/zk3atom.h"
#include "render/zk3graphics.h"

using Lines = std::vector<std::string>;

class GCodeTest : public testing::Test {
protected:
  void SetUp() override {
    AtomSystemInit();
    MyGraphicsInitialize();
    MyGCodeInicialize();
    qvReset();
  }
  void TearDown() override {
    aAllDelete();
    MyGCodeDestroy();
  }

  // Takes the tool to a point without emitting anything.
  static void PlaceTool(int32_t X, int32_t Y, int32_t Z) {
    CurrentX = X;
    CurrentY = Y;
    CurrentZ = Z;
  }

  // A map rising 1 unit per 100 units of X, the same at every Y: the
  // correction is exactly X / 100 wherever X is a multiple of 100.
  static void SlopeInX() { qvsSet(4000, 1, 0, 40, 0, 40); }

  // The lines emitted by `generate`, with the buffer emptied first.
  template <typename F> static Lines Emitted(F generate) {
    gCodeText.clear();
    generate();
    return gCodeText;
  }
};
