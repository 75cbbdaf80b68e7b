/*
 * Writes the board as a pipe-separated table and reads such tables back, either onto the board or
 * into a separate atom database. Saving writes the header line, then a metadata row built from the
 * view state and the component globals, then one DataToLine row per atom. Reading splits each line
 * after the first with the shared LineStr/LinePtr cursor: ReadLine first, then one GetText call
 * per field. ParseRow checks each line and drops the ones that fail. On the board, a metadata row
 * sets size, zero point and the component globals and passes them to the window through the two
 * callbacks; every other row becomes an atom.
 */
#include "files/zk3loadsave.h"

#include <charconv>

#include "files/textfile.h"
#include "render/zk3graphics.h"

const char *const dbHeaderLine = "Type |Layer|  X  |  Y  | ToX | ToY |  R  | Name|";

int32_t sComponentType = 0;
int32_t sComponentParam = 0;

std::string LineStr;
// The 1-based position of the next field in LineStr; once it is past LineLen the row is used up
// and GetText yields empty text.
int32_t LinePtr = 1;
int32_t LineLen = 0;

std::function<void(int32_t, int32_t)> setWidthChange;
std::function<void(int32_t, int32_t)> setOffsetChange;

void ReadLine(const std::string &Txt) {
  LineStr = Txt;
  LinePtr = 1;
  LineLen = static_cast<int32_t>(Txt.size());
}

// Returns the text from LinePtr up to the next '|' (or the end) and moves past that bar: for
// "12|3|" the calls give "12", then "3" with LinePtr at 6, then empty text since 6 > 5.
std::string GetText() {
  if (LinePtr > LineLen)
    return {};
  const size_t from = static_cast<size_t>(LinePtr - 1);
  size_t bar = LineStr.find('|', from);
  if (bar == std::string::npos)
    bar = LineStr.size();
  LinePtr = static_cast<int32_t>(bar) + 2;
  return LineStr.substr(from, bar - from);
}

// Eight numbers, then the name, each closed by '|': (1,2,3,4,5,6,7,8,"A") gives
// "1|2|3|4|5|6|7|8|A|".
std::string DataToLine(int32_t Typ, int32_t Layer, int32_t X, int32_t Y, int32_t ToX, int32_t ToY,
                       int32_t R, int32_t G, const std::string &Name) {
  std::string s;
  for (int32_t v : {Typ, Layer, X, Y, ToX, ToY, R, G}) {
    s += std::to_string(v);
    s += '|';
  }
  s += Name;
  s += '|';
  return s;
}

std::string AtomToLine(pAtom Atm) {
  return DataToLine(Atm->Typ, Atm->Layer, Atm->X, Atm->Y, Atm->ToX, Atm->ToY, Atm->R, Atm->Group,
                    Atm->Name);
}

bool dbSave(const std::string &fName, std::string *error) {
  std::vector<std::string> lines;
  lines.emplace_back(dbHeaderLine);
  // The metadata row puts the size in X,Y, the zero point in ToX,ToY, the component globals in R
  // and G, and the file's own name without its folder.
  lines.push_back(DataToLine(tMetaData, 0, iWidth, iHeight, iOffsetX, iOffsetY, sComponentType,
                             sComponentParam, ExtractFileName(fName)));
  aFirst();
  // The body runs once before aNext is called, so Atom is checked for null before its row is
  // written.
  do {
    if (Atom)
      lines.push_back(AtomToLine(Atom));
  } while (aNext());
  return WriteTextLines(fName, lines, error);
}

namespace {

// One row of the table after splitting and checking.
struct TableRow {
  int32_t Typ = 0, Layer = 0, X = 0, Y = 0, ToX = 0, ToY = 0, R = 0, Group = 0;
  std::string Name;
};

// A whole decimal integer within 32 bits: leading blanks or tabs, an
// optional sign, digits and nothing else.
bool IsNumber(const std::string &field, int32_t &value) {
  // Only leading blanks count; a trailing blank or any other byte makes the field no number, and a
  // failed field leaves value untouched.
  size_t i = field.find_first_not_of(" \t");
  if (i == std::string::npos)
    return false;
  bool negative = false;
  if (field[i] == '+' || field[i] == '-')
    negative = field[i++] == '-';
  if (i == field.size())
    return false;
  int64_t v = 0;
  for (; i < field.size(); i++) {
    if (field[i] < '0' || field[i] > '9')
      return false;
    v = v * 10 + (field[i] - '0');
    // Stops once the magnitude passes 2147483648, the largest a negative value may have, so a long
    // run of digits cannot overflow v; "2147483648" itself is refused below unless it has a '-'.
    if (v > int64_t{INT32_MAX} + 1)
      return false;
  }
  v = negative ? -v : v;
  if (v > INT32_MAX || v < INT32_MIN)
    return false;
  value = static_cast<int32_t>(v);
  return true;
}

// Splits and checks one row; false when it is not a valid row.
bool ParseRow(const std::string &line, TableRow &row) {
  ReadLine(line);
  bool valid = true;
  for (int32_t *field : {&row.Typ, &row.Layer, &row.X, &row.Y, &row.ToX, &row.ToY, &row.R})
    valid = IsNumber(GetText(), *field) && valid;
  const std::string eighth = GetText();
  // An eighth field that is no number is the name of a row without a group column:
  // "1|0|5|5|5|5|0|R1|" gives Group 0 and Name "R1".
  if (IsNumber(eighth, row.Group)) {
    row.Name = GetText();
  } else {
    row.Group = 0;
    row.Name = eighth;
  }
  return valid;
}

std::vector<TableRow> ParseRows(const std::vector<std::string> &lines) {
  std::vector<TableRow> rows;
  TableRow row;
  for (size_t i = 1; i < lines.size(); i++)
    if (ParseRow(lines[i], row))
      rows.push_back(row);
  return rows;
}

void ApplyMetaData(const TableRow &row) {
  iWidth = row.X;
  iHeight = row.Y;
  // Each callback gets its pair only after the pair is stored in the view state.
  if (setWidthChange)
    setWidthChange(iWidth, iHeight);
  iOffsetX = row.ToX;
  iOffsetY = row.ToY;
  if (setOffsetChange)
    setOffsetChange(iOffsetX, iOffsetY);
  sComponentType = row.R;
  sComponentParam = row.Group;
}

// Keeps the low 8 bits: 300 becomes 44 and -1 becomes 255.
uint8_t LowByte(int32_t v) { return static_cast<uint8_t>(v & 0xFF); }

} // namespace

bool dbHasValidRow(const std::vector<std::string> &lines) {
  TableRow row;
  for (size_t i = 1; i < lines.size(); i++)
    if (ParseRow(lines[i], row))
      return true;
  return false;
}

void dbLoadProjectLines(const std::vector<std::string> &lines) {
  // The rows are parsed before the board is cleared. The board is cleared even when no row is
  // valid, and a later metadata row overrides an earlier one.
  const std::vector<TableRow> rows = ParseRows(lines);
  aAllDelete();
  for (const TableRow &r : rows) {
    if (r.Typ == tMetaData)
      ApplyMetaData(r);
    else
      aAppend(LowByte(r.Typ), LowByte(r.Layer), r.X, r.Y, r.ToX, r.ToY, r.R, r.Group, r.Name);
  }
}

bool dbLoad(const std::string &fName, std::string *error) {
  // Both checks come before any change, so a missing or unreadable file leaves the board as it
  // was.
  if (!FileExists(fName))
    return true;
  std::vector<std::string> lines;
  if (!ReadTextLines(fName, lines, error))
    return false;
  dbLoadProjectLines(lines);
  return true;
}

bool dbLoad(const std::string &fName, TAtomDatabase &dbAtom, std::string *error) {
  if (!FileExists(fName))
    return true;
  std::vector<std::string> lines;
  if (!ReadTextLines(fName, lines, error))
    return false;
  // dbAtom is not cleared, and the metadata row goes in as an atom of type tMetaData, where the
  // library scan looks for it.
  for (const TableRow &r : ParseRows(lines))
    dbAtom.Append(LowByte(r.Typ), LowByte(r.Layer), r.X, r.Y, r.ToX, r.ToY, r.R, r.Group, r.Name);
  return true;
}
