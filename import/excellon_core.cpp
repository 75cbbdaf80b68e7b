// Excellon drill files: line classes, implied decimals and the tool table.
#include "import/excellon_core.h"

#include <algorithm>
#include <charconv>

#include "import/import_units.h"
#include "model/qstrutils.h"
#include "render/zk3graphics.h"

std::string UpperCase(std::string s) {
  for (char &c : s)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  return s;
}

bool ParseWhole(const std::string &s, int32_t &n) {
  const char *first = s.data();
  const char *last = first + s.size();
  if (first != last && *first == '+') {
    first++;
    if (first == last || *first < '0' || *first > '9')
      return false;
  }
  auto [ptr, ec] = std::from_chars(first, last, n);
  return ec == std::errc() && ptr == last;
}

// A definition is a line longer than three characters beginning with "T",
// split at "C", "T" and ";": field 1 the tool number, field 2 the diameter.
// Whether a diameter is a number does not depend on the unit; whether it
// fits board units does, so that is left to the selection.
TExcToolTable::TExcToolTable(const std::vector<std::string> &Txt) {
  for (const std::string &line : Txt) {
    if (line.size() <= 3 || (line[0] != 'T' && line[0] != 't'))
      continue;
    strDepartmentText(UpperCase(line), 'C', 'T', ';');
    int32_t j = 0;
    int64_t milli = 0;
    if (strDataCount > 2 && ParseWhole(strData[1], j) && ReadThousandths(strData[2], milli))
      defs_[j].Milli.push_back(milli);
  }
}

int32_t TExcToolTable::Diameter(int32_t Index) {
  auto it = defs_.find(Index);
  if (it == defs_.end())
    return 0;
  TTool &tool = it->second;
  const int unit = (imUnit.Inch ? 1 : 0) | (imUnit.Thousandth ? 2 : 0);
  if (!(tool.Known & (1 << unit))) {
    int32_t r = 0;
    for (auto d = tool.Milli.rbegin(); d != tool.Milli.rend(); ++d)
      if (ThousandthsToiNum(*d, r))
        break;
    tool.Pick[unit] = r;
    tool.Known |= static_cast<uint8_t>(1 << unit);
  }
  return tool.Pick[unit];
}

int32_t DrilFromTable(const std::vector<std::string> &Txt, int32_t Index) {
  return TExcToolTable(Txt).Diameter(Index);
}

bool excReadCoordinate(const std::string &Text, int Decimals, int32_t &Num) {
  Num = 0;
  if (Text.empty())
    return false;
  const int32_t pos = Decimals - 1;
  std::string s = Text;
  if (static_cast<int64_t>(s.size()) < pos)
    s.insert(0, static_cast<size_t>(pos) - s.size(), '0');
  return ConvertStrToiNum(strInsCharInPosAndAppedZero(s, pos, '.'), Num);
}

namespace {

// A line carries a coordinate when, before any ";" comment, an "X" or a "Y"
// is followed by a digit, a sign or a point (also a routed "G01X…Y…").
bool CarriesCoordinate(const std::string &line) {
  const size_t end = std::min(line.find(';'), line.size());
  for (size_t i = 0; i + 1 < end; i++) {
    const char next = line[i + 1];
    if ((line[i] == 'X' || line[i] == 'Y') &&
        ((next >= '0' && next <= '9') || next == '+' || next == '-' || next == '.'))
      return true;
  }
  return false;
}

} // namespace

std::vector<TExcPosition> excReadPositions(const std::vector<std::string> &Lines, int Decimals,
                                           bool UnitStatements, int64_t *CoordinateLines) {
  std::vector<TExcPosition> out;
  int64_t coordinateLines = 0;
  TExcToolTable tools(Lines);
  bool header = false;
  int32_t R = 0;
  bool haveY = false;
  std::string lastY;
  for (const std::string &raw : Lines) {
    std::string line = UpperCase(raw);
    if (line == "M48") {
      header = true;
    } else if (line == "M95" || line == "%") {
      header = false;
    } else if (UnitStatements && (line == "M72" || line == "M71")) {
      imClickUnit(line == "M72" ? TUnitButton::Inch : TUnitButton::MM);
    } else if (header) {
      if (UnitStatements && IsInString(line, "INCH"))
        imClickUnit(TUnitButton::Inch);
      if (UnitStatements && IsInString(line, "METRIC"))
        imClickUnit(TUnitButton::MM);
    } else if (!line.empty()) {
      if (line[0] == 'T') {
        line = strDelCharInPos(line, 1);
        int32_t n = 0;
        if (ParseWhole(line, n))
          R = tools.Diameter(n);
      }
      // Every line with a coordinate counts, the ones the walk does not read
      // (beginning with "Y", routed moves) too.
      coordinateLines += CarriesCoordinate(line);
      if (line.empty() || line[0] != 'X')
        continue;
      strDepartmentText(line, 'X', 'Y', ';');
      if (strDataCount < 2)
        continue;
      const std::string xText = strData[1];
      if (strDataCount > 2) {
        lastY = strData[2];
        haveY = true;
      } else if (!haveY) {
        continue;
      }
      TExcPosition p;
      p.R = R;
      if (excReadCoordinate(xText, Decimals, p.X) && excReadCoordinate(lastY, Decimals, p.Y))
        out.push_back(p);
    }
  }
  if (CoordinateLines)
    *CoordinateLines = coordinateLines;
  return out;
}

std::string excItemText(int64_t k, const TExcPosition &p) {
  return std::to_string(k) + ". [" + iNumToStr(p.X) + "x" + iNumToStr(p.Y) + "] R:" + iNumToStr(p.R);
}
