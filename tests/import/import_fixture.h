// A fresh board and Gerber reader for each test, with the board's atoms at
// hand as a list and as closed chains.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "import/import_units.h"
#include "import/zk3dxf.h"
#include "model/zk3atom.h"

class ImportBoard : public testing::Test {
protected:
  void SetUp() override {
    AtomSystemInit();
    dxfInit();
    imUnit = {};
  }
  void TearDown() override {
    dxfFree();
    aAllDelete();
    AtomFree();
    imUnit = {};
  }
  static std::vector<pAtom> Atoms() {
    std::vector<pAtom> v;
    for (pAtom a = aBase; a; a = a->Next)
      v.push_back(a);
    return v;
  }
  // The board's atoms split into chains of line atoms, each one starting
  // where the one before ended and the last ending where the first began.
  static std::vector<std::vector<pAtom>> ClosedChains() {
    std::vector<std::vector<pAtom>> chains;
    std::vector<pAtom> chain;
    for (pAtom a : Atoms()) {
      EXPECT_EQ(a->Typ, tWay);
      if (!chain.empty()) {
        EXPECT_TRUE(a->X == chain.back()->ToX && a->Y == chain.back()->ToY);
      }
      chain.push_back(a);
      if (a->ToX == chain.front()->X && a->ToY == chain.front()->Y) {
        chains.push_back(chain);
        chain.clear();
      }
    }
    EXPECT_TRUE(chain.empty()) << "a chain does not close";
    return chains;
  }
};
