// What the import sheets share: the unit of the numbers in import files,
// the conversion of one file number into board units, the match of a value
// against a user-edited list, and the mirroring of the board or of one
// import group. Widget-free: the GERBER sheet's unit boxes mirror the unit
// state kept here, and the readers change it through imClickUnit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Unit of the numbers in import files: inches (times 25.4) and/or
// thousandths of the base unit (divided by 1000). Both off: millimetres.
struct TImportUnit {
  bool Inch = false;
  bool Thousandth = false;
};
extern TImportUnit imUnit;

// The four unit buttons of the GERBER sheet.
enum class TUnitButton { MM, Inch, Mic, Mil };

// The unit a button stands for.
TImportUnit imUnitOf(TUnitButton Button);

// A reader that meets a unit statement "clicks" a unit button: through this
// hook when the window has set it (the window clicks its real button, so the
// boxes show the change), else the unit state changes directly.
extern std::function<void(TUnitButton)> imUnitClickHook;
void imClickUnit(TUnitButton Button);

// The longest line an import file may hold, in bytes. Drawings and drill
// files write lines of some dozens of bytes, the longest aperture lists some
// thousands; a longer line means a file no reader takes, and reading it
// would only take memory.
constexpr size_t imMaxLineLength = 1'000'000;
// The status text for a file refused for its line number `Line`.
std::string imLongLineText(int64_t Line);

// Converts one number written in the file's unit into board units. The text
// is an optional sign, digits and at most one point (blanks around it are
// allowed); digits after the third decimal are dropped without rounding, and
// the scaled value is truncated toward zero in exact decimal arithmetic.
// False and Num = 0 when the text is not such a number or the result does
// not fit a signed 32-bit board unit.
bool ConvertStrToiNum(const std::string &Str, int32_t &Num);
// The two halves of ConvertStrToiNum, for a text converted again and again:
// the number read as thousandths of the file's unit (false when the text is
// not such a number; *TooLong, when asked for, tells whether it failed only
// for more integer digits than any board unit can hold), and such a value
// in board units under the current unit (false and Num = 0 when it does not
// fit).
bool ReadThousandths(const std::string &Str, int64_t &Milli, bool *TooLong = nullptr);
bool ThousandthsToiNum(int64_t Milli, int32_t &Num);

// True when Srch equals one item of the list Txt (items separated by ",",
// ";" or "|"; blanks in Txt are ignored; case-sensitive).
bool IsInString(const std::string &Txt, const std::string &Srch);

// v limited to the signed 32-bit range of board units.
int32_t SaturateToInt32(int64_t v);

// Mirrors the atoms of Group (every atom when Group is empty) across the
// horizontal axis of a board of height Extent (Y := Extent - Y, ToY :=
// Extent - ToY) or, with AcrossY, across the vertical axis of a board of
// width Extent (X := Extent - X, ToX := Extent - ToX). Results beyond the
// 32-bit range saturate. No undo snapshot: the caller takes it.
void imMirrorAtoms(bool AcrossY, int32_t Extent, std::optional<int32_t> Group);
