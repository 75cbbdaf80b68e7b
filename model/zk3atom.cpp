// Board list: appending, copying, deleting and walking the atoms.
#include "model/zk3atom.h"

#include <cstdlib>
#include <new>

pAtom aBase = nullptr;
pAtom Atom = nullptr;
int32_t aCounter = 0;

// The last atom of the board list, kept in step with every change of the
// list so that appending does not walk the whole board.
static pAtom aTail = nullptr;

// Atoms made and not yet freed, over the board, the history and containers.
static int64_t aLiveCount = 0;

static pAtom LastOf(pAtom head) {
  pAtom a = head;
  while (a && a->Next)
    a = a->Next;
  return a;
}

pAtom aNewAtom() {
  pAtom a = new (std::nothrow) tAtom;
  if (!a)
    std::_Exit(1);
  aLiveCount++;
  return a;
}

void aDisposeAtom(pAtom a) {
  if (!a)
    return;
  aLiveCount--;
  delete a;
}

int64_t aLiveAtoms() { return aLiveCount; }

std::string aCutName(const std::string &Name) {
  if (Name.size() <= aNameMax)
    return Name;
  // Never inside a UTF-8 character: back off over its continuation bytes.
  size_t cut = aNameMax;
  while (cut > 0 && (static_cast<unsigned char>(Name[cut]) & 0xC0) == 0x80)
    cut--;
  return Name.substr(0, cut);
}

void aFreeList(pAtom head) {
  while (head) {
    pAtom next = head->Next;
    aDisposeAtom(head);
    head = next;
  }
}

void AtomSystemInit() {
  aBase = nullptr;
  aTail = nullptr;
  Atom = nullptr;
  aCounter = 0;
  aHistoryClear();
}

// Releases the stored boards of the history; the board itself is saved and
// freed by its owner.
void AtomFree() { aHistoryClear(); }

pAtom aAppend(uint8_t Typ, uint8_t Layer, int32_t X, int32_t Y, int32_t ToX, int32_t ToY,
              int32_t R, int32_t G, const std::string &Name) {
  pAtom a = aNewAtom();
  a->Index = aCounter;
  a->Group = G;
  a->Typ = Typ;
  a->Layer = Layer;
  a->X = X;
  a->Y = Y;
  a->ToX = ToX;
  a->ToY = ToY;
  a->R = R;
  a->Name = aCutName(Name);
  if (aTail)
    aTail->Next = a;
  else
    aBase = a;
  aTail = a;
  aCounter++;
  Atom = a;
  return a;
}

pAtom aInsertNewCopy(pAtom aOld) {
  if (!aOld)
    return nullptr;
  pAtom a = aNewAtom();
  *a = *aOld;
  aOld->Next = a;
  if (aTail == aOld)
    aTail = a;
  return a;
}

bool aSearchBySelected() {
  pAtom found = nullptr;
  for (pAtom a = aBase; a; a = a->Next)
    if (a->Select)
      found = a;
  if (found)
    Atom = found;
  return found != nullptr;
}

bool aDeleteWhere(const std::function<bool(const tAtom &)> &match) {
  bool removed = false;
  pAtom prev = nullptr;
  pAtom a = aBase;
  while (a) {
    pAtom next = a->Next;
    if (match(*a)) {
      if (prev)
        prev->Next = next;
      else
        aBase = next;
      aDisposeAtom(a);
      removed = true;
    } else {
      prev = a;
    }
    a = next;
  }
  aTail = prev;
  return removed;
}

bool aDeleteGroup(int32_t Group) {
  return aDeleteWhere([Group](const tAtom &a) { return a.Group == Group; });
}

bool aDeleteChecked() {
  return aDeleteWhere([](const tAtom &a) { return a.Select; });
}

void aAllDelete() {
  aFreeList(aBase);
  aBase = nullptr;
  aTail = nullptr;
}

pAtom aExchangeBase(pAtom list) {
  pAtom old = aBase;
  aBase = list;
  aTail = LastOf(list);
  return old;
}

void aFirst() { Atom = aBase; }

bool aNext() {
  if (!Atom)
    return false;
  Atom = Atom->Next;
  return Atom != nullptr;
}

bool aEnd() {
  if (!Atom)
    return true;
  Atom = Atom->Next;
  return Atom == nullptr;
}

void aFirst(pAtom &a) { a = aBase; }

bool aEnd(pAtom &a) {
  if (!a)
    return true;
  a = a->Next;
  return a == nullptr;
}
