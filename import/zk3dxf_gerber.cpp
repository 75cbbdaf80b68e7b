// The reader of the Gerber subset: unit and format statements, aperture
// definitions and selections, and coordinate lines that draw, move or
// flash. Lines outside the subset are skipped one by one.
#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "import/import_units.h"
#include "import/zk3dxf.h"
#include "model/qstrutils.h"

namespace {

std::string Upper(std::string s) {
  for (char &c : s)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One aperture definition: its first field from the fourth character on
// (code and shape letters), and its sizes read as thousandths of the file's
// unit; they reach board units when the aperture is selected, under the unit
// in force then. A size that is not a number counts as 0; one with more
// digits than any board unit holds makes the aperture too large to use.
struct TApertureDef {
  std::string Name;
  std::optional<int64_t> A, B;
  bool TooLarge = false;
};

// Every aperture code the file defines, the definition nearest the end of
// the file winning. A definition line "%ADD10C,0.1524*%", split at ",", "*"
// and "X", defines each code that follows its first three characters up to
// a character that is not a digit: D10 here (shape "C"), never D1 or D100;
// "%ADD12OC8,1.5*%" defines D12 (shape "OC8") and D12O (shape "C8").
// The codes share one tree of their characters, so the table grows with the
// file even when a line's first field is very long.
class TApertureTable {
public:
  TApertureTable() {
    for (const std::string &raw : dxfStrings)
      if (raw.size() >= 7 && (raw[3] == 'D' || raw[3] == 'd'))
        Add(raw);
  }

  // The definition of `code` and the shape letters that follow the code in
  // it, or nullptr when the file does not define the code.
  const TApertureDef *Find(const std::string &code, std::string_view &shape) const {
    int32_t node = 0;
    for (char c : code) {
      const auto child = children_.find(Edge(node, c));
      if (child == children_.end())
        return nullptr;
      node = child->second;
    }
    if (definitionAt_[size_t(node)] < 0)
      return nullptr;
    const TApertureDef &def = definitions_[size_t(definitionAt_[size_t(node)])];
    shape = std::string_view(def.Name).substr(code.size());
    return &def;
  }

private:
  static uint64_t Edge(int32_t node, char c) { return uint64_t(node) << 8 | uint8_t(c); }

  static std::optional<int64_t> Size(const std::string &text, bool &tooLarge) {
    int64_t milli = 0;
    bool tooLong = false;
    const bool read = ReadThousandths(text, milli, &tooLong);
    tooLarge |= tooLong;
    return read ? std::optional<int64_t>(milli) : std::nullopt;
  }

  void Add(const std::string &raw) {
    strDepartmentText(Upper(raw), ',', '*', 'X');
    const std::string &first = strData[0];
    // A code needs a character after the first three and a shape after it.
    if (strDataCount < 2 || first.size() < 5)
      return;
    const int32_t index = int32_t(definitions_.size());
    TApertureDef def{first.substr(3), std::nullopt, std::nullopt};
    def.A = Size(strData[1], def.TooLarge);
    if (strDataCount >= 3)
      def.B = Size(strData[2], def.TooLarge);
    definitions_.push_back(std::move(def));
    // The code of length j ends at the node reached by its j characters.
    int32_t node = 0;
    for (size_t j = 1; 3 + j < first.size() && raw.size() > j + 5; j++) {
      node = Child(node, first[2 + j]);
      if (!IsDigit(first[3 + j]))
        definitionAt_[size_t(node)] = index;
    }
  }

  int32_t Child(int32_t node, char c) {
    const auto [it, added] = children_.try_emplace(Edge(node, c), int32_t(definitionAt_.size()));
    if (added)
      definitionAt_.push_back(-1);
    return it->second;
  }

  std::vector<TApertureDef> definitions_;
  // (node, character) -> node; node 0 is the empty code.
  std::unordered_map<uint64_t, int32_t> children_;
  // Per node: the definition of the code that ends there, or -1.
  std::vector<int32_t> definitionAt_ = {-1};
};

// A coordinate: an optional sign and digits whose last `decimals` digits are
// the decimals (zeros are supplied in front of a short field). False when
// the field is no such number or does not fit a board unit.
bool Coordinate(const std::string &field, int decimals, int32_t &num) {
  size_t i = 0;
  if (!field.empty() && (field[0] == '-' || field[0] == '+'))
    i = 1;
  std::string digits = field.substr(i);
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsDigit))
    return false;
  const size_t need = static_cast<size_t>(decimals) + 1;
  if (digits.size() < need)
    digits.insert(0, need - digits.size(), '0');
  digits.insert(digits.size() - static_cast<size_t>(decimals), 1, '.');
  return ConvertStrToiNum(field.substr(0, i) + digits, num);
}

// "%FSLAX24Y24*%" and its variants with T or I: the decimals of X and Y.
bool FormatStatement(const std::string &line, int &xDecimals, int &yDecimals) {
  if (line.size() != 13 || line.compare(0, 3, "%FS") != 0 || (line[3] != 'L' && line[3] != 'T') ||
      (line[4] != 'A' && line[4] != 'I') || line[5] != 'X' || !IsDigit(line[6]) ||
      !IsDigit(line[7]) || line[8] != 'Y' || !IsDigit(line[9]) || !IsDigit(line[10]) ||
      line.compare(11, 2, "*%") != 0)
    return false;
  xDecimals = line[7] - '0';
  yDecimals = line[10] - '0';
  return true;
}

struct TGerberRun {
  const TApertureTable apertures;
  int xDecimals = 4, yDecimals = 4;
  int64_t skipped = 0; // lines passed over that carry drawing
  std::string_view shape; // inside the aperture table
  int32_t A = 0, B = 0;
  int32_t Q = 0, W = 0;

  // The aperture a selection names. One too large for board units is passed
  // over (the line counts as skipped): the current aperture stays.
  void Select(const std::string &line) {
    std::string_view letters;
    const TApertureDef *def = apertures.Find(strGetTextToChars(line, '*', '*'), letters);
    if (!def)
      return;
    int32_t a = 0, b = 0;
    if (def->TooLarge || (def->A && !ThousandthsToiNum(*def->A, a)) ||
        (def->B && !ThousandthsToiNum(*def->B, b))) {
      skipped++;
      return;
    }
    shape = letters;
    A = a;
    B = b;
  }

  void Flash(int32_t X, int32_t Y, int32_t size) {
    if (A <= 0)
      return;
    if (shape == "C" || shape == "OC8") {
      const int32_t steps = shape == "C" ? dxfCircleSteps : 8;
      if (dxfSimple)
        dxfDrwCircle(X, Y, size / 2, steps);
      else
        dxfAddCircle(X, Y, size / 2, steps);
    } else if (shape == "R") {
      if (dxfSimple)
        dxfDrwRectangle(X, Y, size, B);
      else
        dxfAddRectangle(X, Y, size, B);
    }
  }

  // A draw, move or flash; false when the line is passed over (no Y or D
  // part, a coordinate it cannot read, a D code other than 01 to 03).
  bool Coordinates(const std::string &line) {
    strDepartmentText(strGetTextToChars(line, '*', '*'), 'X', 'Y', 'D');
    if (strDataCount < 4 || !strData[0].empty())
      return false;
    // An arc's centre offsets follow its end point: the arc is drawn as its
    // chord, and the current point moves to its end like any other draw.
    const std::string code = strData[3];
    int32_t X = 0, Y = 0;
    if (!Coordinate(strData[1], xDecimals, X) ||
        !Coordinate(strGetTextToChars(strData[2], 'I', 'J'), yDecimals, Y))
      return false;
    const int32_t size = SaturateToInt32(int64_t{A} + dxfRoundError);
    if (code == "01" || code == "02") {
      if (A <= 0) {
        dxfWidthMax = std::max(dxfWidthMax, X);
        dxfHeightMax = std::max(dxfHeightMax, Y);
      } else if (code == "01") {
        if (dxfSimple)
          dxfDrwNextLine(Q, W, X, Y, size);
        else
          dxfAddNextLine(Q, W, X, Y, size);
      } else if (dxfSimple) {
        dxfDrwBeginLine(X, Y, size);
      } else {
        dxfAddBeginLine(X, Y, size);
      }
    } else if (code == "03") {
      Flash(X, Y, size);
    } else {
      return false;
    }
    Q = X;
    W = Y;
    return true;
  }

  void Line(const std::string &raw) {
    if (raw.empty())
      return;
    const std::string line = Upper(raw);
    if (line == "%MOIN*%")
      imClickUnit(TUnitButton::Inch);
    else if (line == "%MOMM*%")
      imClickUnit(TUnitButton::MM);
    else if (FormatStatement(line, xDecimals, yDecimals))
      return;
    else if (line[0] == 'D')
      Select(line);
    else if (line[0] == 'X' && !Coordinates(line))
      skipped++;
  }
};

} // namespace

void dxfReadGeber() {
  dxfResetTxtLine(dxfPointer);
  dxfAddReset();
  dxfWidthMax = dxfHeightMax = 0;
  dxfSkippedLines = 0;
  TGerberRun run;
  for (;;) {
    const std::string line = dxfGetTxtLine();
    if (!dxfPointer.Loaded)
      break;
    run.Line(line);
  }
  dxfSkippedLines = run.skipped;
}

bool dxfExecuteGeber() {
  dxfReadGeber();
  return dxfSimple || dxfDrawUnion();
}
