/*
 * Turns one received line into letter-and-number words and checks them the way GRBL's parser does.
 * ParserText cleans the raw line first, and ReadBlock then splits it into words, returning the
 * firmware's error number (1, 2 or 20) or 0. TBlock's queries find words by letter, with a 1e-6
 * tolerance so that codes such as 38.2 match. JogWordsError and ArcError then check a parsed block
 * as a jog or an arc.
 */
#include "tests/support/grblpeer_words.h"

#include <cmath>
#include <cstdlib>

namespace {

// G and M codes GRBL 1.1 takes (default build: no M7, no M56).
const double GCodes[] = {0,  1,    2,  3,    4,    10,   17, 18, 19, 20, 21, 28,   28.1, 30,   30.1, 38.2, 38.3, 38.4,
                         38.5, 40, 43.1, 49, 53, 54, 55, 56, 57, 58, 59, 61, 80, 90, 91, 91.1, 92, 92.1, 93, 94};
const double MCodes[] = {0, 1, 2, 3, 4, 5, 8, 9, 30};

bool Listed(const double *Codes, size_t Count, double v) {
  for (size_t i = 0; i < Count; i++)
    if (std::fabs(Codes[i] - v) < 1e-6)
      return true;
  return false;
}

// A word's number: sign, digits and a point (no exponent, no hexadecimal).
bool Number(const std::string &u, size_t &i, double &v) {
  const size_t start = i;
  if (i < u.size() && (u[i] == '-' || u[i] == '+'))
    i++;
  bool digits = false;
  // A point alone, as in "." or "-.", has no digit and is not a number, so i goes back to where it
  // started.
  for (; i < u.size() && ((u[i] >= '0' && u[i] <= '9') || u[i] == '.'); i++)
    digits = digits || u[i] != '.';
  if (!digits) {
    i = start;
    return false;
  }
  v = std::atof(u.substr(start, i - start).c_str());
  return true;
}

} // namespace

bool TBlock::has(char Letter, double Value) const {
  for (const auto &[l, v] : Words)
    if (l == Letter && std::fabs(v - Value) < 1e-6)
      return true;
  return false;
}

bool TBlock::value(char Letter, double &Value) const {
  for (const auto &[l, v] : Words)
    if (l == Letter) {
      // With a letter given twice, the first word wins.
      Value = v;
      return true;
    }
  return false;
}

bool TBlock::axis(int Axis, double &Value) const { return value("XYZ"[Axis], Value); }

bool TBlock::anyAxis() const {
  double v;
  return axis(0, v) || axis(1, v) || axis(2, v);
}

std::string ParserText(const std::string &Raw) {
  std::string out;
  bool paren = false;
  for (const char ch : Raw) {
    const auto c = static_cast<unsigned char>(ch);
    if (paren) {
      // A comment ends at the first ')'; an unclosed '(' drops the rest of the line.
      paren = c != ')';
      continue;
    }
    if (c == '(')
      paren = true;
    else if (c == ';')
      break;
    else if (c > ' ' && c < 0x7F && c != '/') // block delete is not supported: ignored
      out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : ch;
  }
  return out;
}

int ReadBlock(const std::string &Text, TBlock &Block) {
  Block.Words.clear();
  size_t i = 0;
  while (i < Text.size()) {
    // Letters must already be upper case, as ParserText leaves them; "G1X10" reads as G1 and X10.
    const char letter = Text[i++];
    if (letter < 'A' || letter > 'Z')
      return 1;
    double v = 0;
    if (!Number(Text, i, v))
      return 2;
    if (letter == 'G' && !Listed(GCodes, std::size(GCodes), v))
      return 20;
    if (letter == 'M' && !Listed(MCodes, std::size(MCodes), v))
      return 20;
    // Reached by letters other than G and M, so 'A' or 'H' gets error:20.
    if (std::string("FGIJKLMNPRSTXYZ").find(letter) == std::string::npos)
      return 20;
    Block.Words.push_back({letter, v});
  }
  return 0;
}

int JogWordsError(const TBlock &Block) {
  for (const auto &[l, v] : Block.Words) {
    if (l == 'X' || l == 'Y' || l == 'Z' || l == 'F')
      continue;
    if (l == 'G' && (v == 20 || v == 21 || v == 90 || v == 91 || v == 53))
      continue;
    return 16;
  }
  return 0;
}

int ArcError(const TBlock &Block, const double Start[3], const double Target[3]) {
  double x, y, r;
  if (!Block.axis(0, x) && !Block.axis(1, y))
    return 32;
  // With an R word the circle is not checked.
  if (Block.value('R', r))
    return 0;
  double i = 0, j = 0;
  const bool hasI = Block.value('I', i), hasJ = Block.value('J', j);
  if (!hasI && !hasJ)
    return 35;
  // Start (0,0) with I5 J0 gives centre (5,0) and radius 5; a target at (10,1) lies 5.099 from it,
  // so deltaR is 0.099, above both 0.005 and 0.1% of 5, and the arc gets error:33.
  const double cx = Start[0] + i, cy = Start[1] + j;
  const double radius = std::hypot(i, j);
  const double deltaR = std::fabs(std::hypot(Target[0] - cx, Target[1] - cy) - radius);
  if (deltaR > 0.005 && (deltaR > 0.5 || deltaR > 0.001 * radius))
    return 33;
  return 0;
}
