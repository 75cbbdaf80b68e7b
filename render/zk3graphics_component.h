// A library component on the board: the preview that follows the mouse and
// the placement, both through one transform. Each atom is taken relative to
// the component's reference point (comOffsetX, comOffsetY; its metadata row
// replaces it), mirrored and turned by comFlopX, comFlopY and comRotate, and
// moved to the given board point.
#pragma once

#include <cstdint>

class QPainter;
class TAtomDatabase;

// Draws the component with its reference point at board point (X, Y), in the
// layers' bright colours when IsMouse, else in their normal ones; a grip
// handle marks where the metadata row stands. Nothing happens without dbA.
void dbDrawToCanvas(QPainter &Pic, TAtomDatabase *dbA, bool IsMouse, int32_t X, int32_t Y);

// Appends the component with its reference point at (X, Y) as one new
// group led by a grip handle "Uchop". Sums are taken in 64 bits: an atom
// whose placed coordinates leave the 32-bit range is left out. No undo
// snapshot is taken here. Nothing happens without dbA.
void aAppendComponent(TAtomDatabase *dbA, int32_t X, int32_t Y);
