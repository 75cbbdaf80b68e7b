#include "import/import_units.h"

#include <limits>

#include "model/qstrutils.h"
#include "model/zk3atom.h"

TImportUnit imUnit;
std::function<void(TUnitButton)> imUnitClickHook;

TImportUnit imUnitOf(TUnitButton Button) {
  switch (Button) {
  case TUnitButton::MM:
    return {false, false};
  case TUnitButton::Inch:
    return {true, false};
  case TUnitButton::Mic:
    return {false, true};
  case TUnitButton::Mil:
    return {true, true};
  }
  return {};
}

void imClickUnit(TUnitButton Button) {
  if (imUnitClickHook)
    imUnitClickHook(Button);
  else
    imUnit = imUnitOf(Button);
}

std::string imLongLineText(int64_t Line) {
  return "Súbor sa nepodarilo otvoriť: riadok " + std::to_string(Line) + " je dlhší ako " +
         std::to_string(imMaxLineLength) + " znakov.";
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// More integer digits than this can never fit a board unit in any unit.
constexpr int MaxIntegerDigits = 12;

} // namespace

// Reads "[+-]digits[.digits]" (at least one digit, blanks around it) as a
// value in thousandths, keeping three decimals and dropping the rest.
bool ReadThousandths(const std::string &Str, int64_t &Milli, bool *TooLong) {
  bool tooLong = false;
  if (!TooLong)
    TooLong = &tooLong;
  *TooLong = false;
  size_t i = 0, n = Str.size();
  while (i < n && IsBlank(Str[i]))
    i++;
  while (n > i && IsBlank(Str[n - 1]))
    n--;
  bool negative = false;
  if (i < n && (Str[i] == '+' || Str[i] == '-'))
    negative = Str[i++] == '-';
  int64_t whole = 0, frac = 0;
  int significant = 0, fracDigits = 0, digits = 0;
  bool point = false;
  for (; i < n; i++) {
    const char c = Str[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!IsDigit(c)) {
      *TooLong = false; // no number at all
      return false;
    }
    digits++;
    if (!point) {
      if ((whole > 0 || c != '0') && ++significant > MaxIntegerDigits)
        *TooLong = true;
      else
        whole = whole * 10 + (c - '0');
    } else if (fracDigits < 3) {
      frac = frac * 10 + (c - '0');
      fracDigits++;
    }
  }
  if (digits == 0 || *TooLong)
    return false;
  for (; fracDigits < 3; fracDigits++)
    frac *= 10;
  Milli = whole * 1000 + frac;
  if (negative)
    Milli = -Milli;
  return true;
}

bool ThousandthsToiNum(int64_t Milli, int32_t &Num) {
  Num = 0;
  // Board units are hundredths of a millimetre: milli-millimetres / 10,
  // milli-inches * 2.54; a thousandth unit divides by 1000 more.
  const int64_t factor = imUnit.Inch ? 2540 : 100;
  const int64_t divisor = imUnit.Thousandth ? 1000000 : 1000;
  const int64_t value = Milli * factor / divisor;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    return false;
  Num = static_cast<int32_t>(value);
  return true;
}

bool ConvertStrToiNum(const std::string &Str, int32_t &Num) {
  Num = 0;
  int64_t milli = 0;
  return ReadThousandths(Str, milli) && ThousandthsToiNum(milli, Num);
}

// Splits on its own rather than through strData, so that a caller in the
// middle of reading its own split fields keeps them.
bool IsInString(const std::string &Txt, const std::string &Srch) {
  const std::string list = strDelSpace(Txt);
  std::string field;
  for (size_t i = 0; i <= list.size(); i++) {
    const bool end = i == list.size();
    if (end || list[i] == ',' || list[i] == ';' || list[i] == '|') {
      // A last field that is empty is no field (as the shared splitter has it).
      if ((!end || !field.empty()) && field == Srch)
        return true;
      field.clear();
    } else {
      field += list[i];
    }
  }
  return false;
}

int32_t SaturateToInt32(int64_t v) {
  if (v < std::numeric_limits<int32_t>::min())
    return std::numeric_limits<int32_t>::min();
  if (v > std::numeric_limits<int32_t>::max())
    return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v);
}

namespace {

int32_t Reflect(int32_t Extent, int32_t v) { return SaturateToInt32(int64_t{Extent} - v); }

} // namespace

void imMirrorAtoms(bool AcrossY, int32_t Extent, std::optional<int32_t> Group) {
  for (pAtom a = aBase; a; a = a->Next) {
    if (Group && a->Group != *Group)
      continue;
    if (AcrossY) {
      a->X = Reflect(Extent, a->X);
      a->ToX = Reflect(Extent, a->ToX);
    } else {
      a->Y = Reflect(Extent, a->Y);
      a->ToY = Reflect(Extent, a->ToY);
    }
  }
}
