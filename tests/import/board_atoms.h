// The atoms of the board that belong to one group, in list order.
#pragma once

#include <vector>

#include "model/zk3atom.h"

inline std::vector<const tAtom *> GroupAtoms(int32_t g) {
  std::vector<const tAtom *> out;
  for (pAtom a = aBase; a; a = a->Next)
    if (a->Group == g)
      out.push_back(a);
  return out;
}
