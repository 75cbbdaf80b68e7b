// Undo history: a ring of 100 stored whole boards. Slots 0, 1, ... hold the
// undo states (newest in slot 0), slots 99, 98, ... the redo states (next to
// redo in slot 99). Undo and redo hand whole lists between the ring and the
// board without copying; only aPush copies.
#include "model/zk3atom.h"

pAtom aBases[aBaseMax + 1] = {};
int32_t aBaseIndex = 0;
int32_t aBaseLast = 0;
int64_t aPushCount = 0;

// The copy is made before the old destination is freed, so that copying a
// list onto itself is safe.
void aCopy(pAtom &ToBase, pAtom &FromBase) {
  pAtom head = nullptr, last = nullptr;
  for (pAtom src = FromBase; src; src = src->Next) {
    pAtom a = aNewAtom();
    *a = *src;
    a->Next = nullptr;
    if (last)
      last->Next = a;
    else
      head = a;
    last = a;
  }
  aFreeList(ToBase);
  ToBase = head;
}

void aHistoryClear() {
  for (pAtom &slot : aBases) {
    aFreeList(slot);
    slot = nullptr;
  }
  aBaseIndex = 0;
  aBaseLast = 0;
}

// Every slot one place up (slot 99 := slot 98, ..., slot 1 := slot 0); slot
// 0 is left empty and the old slot 99 is returned.
static pAtom ShiftUp() {
  pAtom top = aBases[aBaseMax];
  for (int32_t i = aBaseMax; i > 0; i--)
    aBases[i] = aBases[i - 1];
  aBases[0] = nullptr;
  return top;
}

// Every slot one place down (slot 0 := slot 1, ..., slot 98 := slot 99); slot
// 99 is left empty and the old slot 0 is returned.
static pAtom ShiftDown() {
  pAtom bottom = aBases[0];
  for (int32_t i = 0; i < aBaseMax; i++)
    aBases[i] = aBases[i + 1];
  aBases[aBaseMax] = nullptr;
  return bottom;
}

void aPush() {
  // The oldest undo state when the ring is full, else the nearest redo state
  // (the other redo states are unreachable from now on and leave the ring
  // through slot 99 in later pushes).
  aFreeList(ShiftUp());
  aCopy(aBases[0], aBase);
  if (aBaseIndex < 0)
    aBaseIndex = 0;
  if (aBaseIndex <= aBaseMax)
    aBaseIndex++;
  aBaseLast = aBaseIndex;
  aPushCount++;
}

// The states stepped back over stay in the redo slots until later pushes
// free them; they are no longer reachable.
void aTakeBack(int64_t Steps) {
  for (; Steps > 0 && aGoBack(); Steps--) {
  }
  aBaseLast = aBaseIndex;
}

// Only the undo states pushed after the first of the `Steps` leave the
// ring; the states before it keep their order and the redo slots stay
// unreachable as after any push.
void aFoldPushes(int64_t Steps) {
  for (; Steps > 1 && aBaseIndex > 1; Steps--) {
    aFreeList(ShiftDown());
    aBaseIndex--;
  }
  aBaseLast = aBaseIndex;
}

bool aGoBack() {
  if (aBaseIndex <= 0)
    return false;
  aBaseIndex--;
  pAtom undo = ShiftDown();
  aBases[aBaseMax] = aExchangeBase(undo);
  return true;
}

bool aGoFoward() {
  if (aBaseIndex >= aBaseLast)
    return false;
  aBaseIndex++;
  pAtom redo = ShiftUp();
  aBases[0] = aExchangeBase(redo);
  return true;
}
