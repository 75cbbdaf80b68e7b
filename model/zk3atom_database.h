// A private atom list with its own cursors, holding one library component
// apart from the board, so walking it never moves the board's cursor.
#pragma once

#include "model/zk3atom.h"

class TAtomDatabase {
public:
  pAtom cAtom = nullptr; // the container's cursor: the current atom
  pAtom bAtom = nullptr; // head of the container's list

  TAtomDatabase() = default;
  ~TAtomDatabase();
  TAtomDatabase(const TAtomDatabase &) = delete;
  TAtomDatabase &operator=(const TAtomDatabase &) = delete;

  pAtom Append(uint8_t Typ, uint8_t Layer, int32_t X, int32_t Y, int32_t ToX, int32_t ToY,
               int32_t R, int32_t G, const std::string &Name);
  bool SearchByType(int32_t sType);
  void AllDelete();
  void First();
  bool Next();

private:
  pAtom aa = nullptr;  // the atom appended last (the tail)
  pAtom cc = nullptr;  // walk cursor of the container's own routines
  int32_t Count = 0;   // atoms appended since the container was emptied
};
