/*
 * Byte-level helpers that return edited copies of their input, plus a splitter that writes the
 * fields of one line into the shared strData and strDataCount. Both split entry points go through
 * SplitInto, which sets strDataCount to 0 and refills slots from 0, so callers must read the
 * fields before the next split overwrites them.
 */
#include "model/qstrutils.h"

std::vector<std::string> strData(21);
int32_t strDataCount = 0;

// True only for 1..len, so Pos 0, a negative Pos and len+1 all leave the string unchanged;
// insertion can never append at the end.
static bool InRange(int32_t Pos, size_t len) {
  return Pos >= 1 && static_cast<size_t>(Pos) <= len;
}

std::string strDelCharInPos(const std::string &inStr, int32_t Pos) {
  std::string s = inStr;
  if (InRange(Pos, s.size()))
    s.erase(static_cast<size_t>(Pos - 1), 1);
  return s;
}

std::string strInsCharInPos(const std::string &inStr, int32_t Pos, char InsChar) {
  std::string s = inStr;
  if (InRange(Pos, s.size()))
    s.insert(static_cast<size_t>(Pos - 1), 1, InsChar);
  return s;
}

std::string strInsCharInPosAndAppedZero(const std::string &inStr, int32_t Pos, char InsChar) {
  std::string s = inStr;
  const int64_t L = static_cast<int64_t>(s.size());
  // When Pos is at most the length, L-Pos+1 zeros go in front first, and the byte then goes before
  // 1-based position l-Pos of the padded text. Traced: "123", Pos 2, '.' gives "00.123"; "5", Pos
  // 2 gives "5" unchanged.
  if (Pos <= L)
    s.insert(0, static_cast<size_t>(L - Pos + 1), '0');
  const int64_t l = static_cast<int64_t>(s.size());
  const int64_t at = l - Pos;
  if (at >= 1 && at <= l)
    s.insert(static_cast<size_t>(at - 1), 1, InsChar);
  return s;
}

std::string strDelSpace(const std::string &InStr) {
  std::string s;
  for (char c : InStr)
    if (c != ' ')
      s += c;
  return s;
}

std::string strDelFirstSpace(const std::string &InStr) {
  size_t i = 0;
  while (i < InStr.size() && InStr[i] == ' ')
    i++;
  return InStr.substr(i);
}

std::string strDelFirstSpaceAndComment(const std::string &InStr, char SepareChar) {
  std::string s;
  bool seen = false;
  for (char c : InStr) {
    // Only spaces before the first kept byte are skipped; spaces before SepareChar stay, so "  G1
    // X5 ;c" with ';' gives "G1 X5 ".
    if (c == ' ' && !seen)
      continue;
    if (c == SepareChar)
      break;
    s += c;
    seen = true;
  }
  return s;
}

std::string strGetBetweenText(const std::string &InText, char BeginChar, char EndChar) {
  std::string s;
  bool inside = false;
  for (char c : InText) {
    // EndChar is tested before appending and BeginChar after, so neither delimiter is kept and
    // spans join: "a(b)c(d)" with '(' and ')' gives "bd".
    if (c == EndChar)
      inside = false;
    if (inside)
      s += c;
    if (c == BeginChar)
      inside = true;
  }
  return s;
}

std::string strGetTextToChars(const std::string &InText, char Char1, char Char2) {
  const size_t at = InText.find_first_of(std::string{Char1, Char2});
  return at == std::string::npos ? InText : InText.substr(0, at);
}

bool strCompareEndOfText(const std::string &InText, const std::string &cmpText) {
  // An empty text or an empty suffix never matches.
  if (InText.empty() || cmpText.empty() || cmpText.size() > InText.size())
    return false;
  return InText.compare(InText.size() - cmpText.size(), cmpText.size(), cmpText) == 0;
}

static std::string AsciiUpper(std::string s) {
  // Only ASCII a..z change, so UTF-8 bytes compare unchanged.
  for (char &c : s)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  return s;
}

bool strIfIn(const std::string &BigStr, const std::string &srchStr, bool UCase) {
  if (UCase)
    return AsciiUpper(BigStr).find(AsciiUpper(srchStr)) != std::string::npos;
  return BigStr.find(srchStr) != std::string::npos;
}

static void StoreField(std::string &field) {
  const size_t at = static_cast<size_t>(strDataCount);
  if (at >= strData.size())
    strData.resize(at + 1);
  // The swap moves the text without copying it; the clear leaves field empty for the next field.
  strData[at].swap(field);
  field.clear();
  strDataCount++;
}

static void SplitInto(const char *begin, const char *end, char s1, char s2, char s3) {
  strDataCount = 0;
  std::string field;
  for (const char *p = begin; p != end; ++p) {
    // Each separator stores a field, even an empty one: "a,,b" gives three fields with an empty
    // middle.
    if (*p == s1 || *p == s2 || *p == s3)
      StoreField(field);
    else
      field += *p;
  }
  // A trailing empty field is not stored, so "a,b," gives two fields.
  if (!field.empty())
    StoreField(field);
}

void strDepartmentText(const std::string &InText, char sepChar1, char sepChar2, char sepChar3) {
  SplitInto(InText.data(), InText.data() + InText.size(), sepChar1, sepChar2, sepChar3);
}

bool strIfBeginCharADT(const std::string &InText, char BeginChar, char SepChar) {
  strDataCount = 0;
  // A refused line leaves strDataCount at 0; on success BeginChar is skipped and the rest is split
  // on SepChar alone.
  if (InText.size() < 3 || InText[0] != BeginChar)
    return false;
  SplitInto(InText.data() + 1, InText.data() + InText.size(), SepChar, SepChar, SepChar);
  return true;
}
