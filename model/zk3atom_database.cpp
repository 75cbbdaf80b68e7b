/*
 * Keeps one singly linked atom list whose tail pointer aa lets Append link without walking. Atoms
 * come from aNewAtom and go back through aFreeList, so they count in aLiveAtoms.
 */
#include "model/zk3atom_database.h"

TAtomDatabase::~TAtomDatabase() { AllDelete(); }

pAtom TAtomDatabase::Append(uint8_t Typ, uint8_t Layer, int32_t X, int32_t Y, int32_t ToX,
                            int32_t ToY, int32_t R, int32_t G, const std::string &Name) {
  pAtom a = aNewAtom();
  // Index counts from 0 again after each AllDelete.
  a->Index = Count++;
  a->Group = G;
  a->Typ = Typ;
  a->Layer = Layer;
  a->X = X;
  a->Y = Y;
  a->ToX = ToX;
  a->ToY = ToY;
  a->R = R;
  a->Name = aCutName(Name);
  if (aa)
    aa->Next = a;
  else
    bAtom = a;
  aa = a;
  cAtom = a;
  return a;
}

bool TAtomDatabase::SearchByType(int32_t sType) {
  pAtom found = nullptr;
  // The last atom of that type wins, because cc walks to the end of the list.
  for (cc = bAtom; cc; cc = cc->Next)
    if (cc->Typ == sType)
      found = cc;
  if (found)
    cAtom = found;
  return found != nullptr;
}

void TAtomDatabase::AllDelete() {
  if (!bAtom)
    return;
  aFreeList(bAtom);
  bAtom = nullptr;
  aa = nullptr;
  cc = nullptr;
  Count = 0;
}

void TAtomDatabase::First() { cAtom = bAtom; }

bool TAtomDatabase::Next() {
  if (!cAtom)
    return false;
  cAtom = cAtom->Next;
  return cAtom != nullptr;
}
