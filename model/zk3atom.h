// The board: one singly linked list of drawing primitives (atoms) in drawing,
// saving and milling order, with the iteration protocol every subsystem uses.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Atom kinds (Typ).
constexpr uint8_t tBegin = 0;
constexpr uint8_t tHole = 1;
constexpr uint8_t tCircle = 2;
constexpr uint8_t tWay = 3;
constexpr uint8_t tText = 4;
constexpr uint8_t tRectangle = 5;
constexpr uint8_t tComponent = 6;
constexpr uint8_t tSelect = 253;
constexpr uint8_t tPosHan = 254;
constexpr uint8_t tMetaData = 255;

// Layers.
constexpr uint8_t tCopper = 100;
constexpr uint8_t tBackCp = 101;
constexpr uint8_t tCut = 110;
constexpr uint8_t tMarker = 120;
constexpr uint8_t tContour = 130;
constexpr uint8_t tBContour = 140;

// Reserved groups of the importers: a repeated import replaces its own atoms.
constexpr int32_t gDxf = 32700;
constexpr int32_t gExc = 32701;
constexpr int32_t gImg = 32702;
constexpr int32_t gClpM = 32703;
constexpr int32_t gClpB = 32704;
constexpr int32_t gClpC = 32705;
constexpr int32_t gClpF = 32706;

// Longest atom name in bytes.
constexpr size_t aNameMax = 50;

struct tAtom;
using pAtom = tAtom *;

struct tAtom {
  pAtom Next = nullptr;
  int32_t Index = 0;
  int32_t Group = 0;
  uint8_t Typ = 0;
  uint8_t Layer = 0;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t ToX = 0;
  int32_t ToY = 0;
  int32_t R = 0;
  std::string Name;
  bool Select = false;
  bool Lighed = false;
};

// Module state.
extern pAtom aBase;      // head of the board list, nullptr = empty board
extern pAtom Atom;       // global cursor and "current atom" result
extern int32_t aCounter; // creation counter behind Index

void AtomSystemInit();
void AtomFree();

pAtom aAppend(uint8_t Typ, uint8_t Layer, int32_t X, int32_t Y, int32_t ToX, int32_t ToY,
              int32_t R, int32_t G, const std::string &Name);
pAtom aInsertNewCopy(pAtom aOld);
bool aSearchBySelected();
bool aDeleteGroup(int32_t Group);
bool aDeleteChecked();
void aAllDelete();

// Unlinks and frees every atom for which `match` is true, keeping the list
// order and the tail; true if at least one was removed.
bool aDeleteWhere(const std::function<bool(const tAtom &)> &match);

// Makes `list` the board (undo and redo hand whole lists over) and returns
// the list that was the board before.
pAtom aExchangeBase(pAtom list);

// Iteration protocol on the global cursor `Atom`.
void aFirst();
bool aNext();
bool aEnd();
// Iteration protocol on a caller-owned cursor.
void aFirst(pAtom &a);
bool aEnd(pAtom &a);

// Allocation shared by the board, the history and the component container:
// running out of memory ends the program with exit code 1.
pAtom aNewAtom();
// The name cut to aNameMax bytes, at a character boundary.
std::string aCutName(const std::string &Name);
// Frees a whole list given by its head.
void aFreeList(pAtom head);

// Frees one atom made by aNewAtom (the board, the history and the component
// container all free their atoms through it).
void aDisposeAtom(pAtom a);
// Number of atoms made by aNewAtom and not yet freed, over all lists.
int64_t aLiveAtoms();

// ---- Undo history: a ring of 100 stored whole boards besides the board ----

constexpr int32_t aBaseMax = 99;
// Undo states from slot 0 upward (newest first), redo states from slot 99
// downward (next to redo first).
extern pAtom aBases[aBaseMax + 1];
extern int32_t aBaseIndex; // undo steps available, 0..100
extern int32_t aBaseLast;  // aBaseIndex right after the latest aPush

// Undo states pushed since the program started (it never falls): a command
// that runs others can tell how many steps they pushed.
extern int64_t aPushCount;

// Records the current board as the newest undo state and drops redo.
void aPush();
// Steps back over the newest `Steps` pushes and forgets them: the board and
// the history are as they were before those pushes, with nothing to redo.
void aTakeBack(int64_t Steps);
// Makes the newest `Steps` pushes one undo step: it brings back the board
// from before the first of them; nothing is left to redo.
void aFoldPushes(int64_t Steps);
// One step back or forward; false when there is none (nothing changes).
bool aGoBack();
bool aGoFoward();
// Frees the list at ToBase and makes ToBase a copy of FromBase, atom by atom.
// To replace the board, copy into a list of your own and hand it over with
// aExchangeBase, which keeps the tail right.
void aCopy(pAtom &ToBase, pAtom &FromBase);
// Empties the history, freeing every stored list.
void aHistoryClear();

// ---- Hit testing, selection, groups and transforms ----

constexpr uint8_t asNone = 0;  // nothing hit
constexpr uint8_t asPoint = 1; // a start or end point lies on the tested point
constexpr uint8_t asWay = 2;   // a segment body (or the selection) was hit

extern int32_t asPoints;        // accepted point hits of the last hit test
extern int32_t asWays;          // accepted segment hits of the last hit test
extern int32_t ooIndex;         // position of the cycling through coincident hits
extern int32_t asNewGroupIndex; // result of the last aGetNewGroupIndex

// Hit test at (X, Y); with Checked it also changes the selection.
uint8_t aSearchComponentInAtom(int32_t X, int32_t Y, bool OnlyOne, bool MultiSelect, bool Checked,
                               bool EnableGroup, bool OnlyCompPosHan, bool lEnCopper,
                               bool lEnBack, bool lEnMarker);
// Drags the selection (Command asWay, or grouped atoms) or the picked end
// points (Command asPoint) by the vector (FromX, FromY) -> (ToX, ToY).
void aReMoveComponentInAtom(int32_t FromX, int32_t FromY, int32_t ToX, int32_t ToY,
                            int32_t Command);
bool aSelectInRage(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool Select, bool AllChange);
void aSelectGroup(int32_t GroupIndex, bool Selected);
int32_t aGetNewGroupIndex();
void aSelectAllAtom(bool Selected);
void aSelectIsNewGroup();
void aUnGroup(int32_t GroupNum);
void aMoveAllAtom(int32_t offsetX, int32_t offsetY);
// Quarter turn (Flop: half turn) of the selected atoms about (OsX, osY);
// grouped atoms turn about their component's grip handle.
void aRotateSelected(int32_t OsX, int32_t osY, bool Flop);

// ---- Milling order: nearest-neighbour chaining of cut holes and copper ----

// Reorder the copper segments of each side (runs of connected segments move
// as blocks) and the cut holes of each cut layer; no atom changes otherwise.
// Both clear every Select mark and walk with the global cursor.
void aOptimalizeWay();
void aOptimalizeHole();
