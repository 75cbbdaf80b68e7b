/*
 * Checks a text for an entry, and turns number text into whole hundredths after an optional inch
 * (×25.4) and thousandth (÷1000) scaling.
 */
#include "import/pending_numbers.h"
#include <charconv>
#include <cmath>
#include "model/qstrutils.h"
bool IsInString(const std::string &Txt, const std::string &Srch) {
  strDepartmentText(strDelSpace(Txt), ',', ';', '|');
  for (int32_t i = 0; i < strDataCount; i++)
    if (strData[i] == Srch)
      return true;
  return false;
}
bool PendingConvert(const std::string &Str, bool Inch, bool Thousandth, int32_t &Num) {
  Num = 0;
  std::string s = Str;
  size_t p = s.find('.');
  // Digits past the third after the point are cut, not rounded: "1.23456" becomes "1.234".
  if (p != std::string::npos && p + 4 < s.size())
    s.resize(p + 4);
  if (s.empty())
    return false;
  size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  bool digit = false, point = false;
  for (; i < s.size(); i++) {
    if (s[i] >= '0' && s[i] <= '9')
      digit = true;
    else if (s[i] == '.' && !point)
      point = true;
    else
      return false;
  }
  if (!digit)
    return false;
  double v = 0;
  const char *b = s.data() + (s[0] == '+' ? 1 : 0);
  std::from_chars(b, s.data() + s.size(), v);
  if (Inch)
    v *= 25.4;
  if (Thousandth)
    v /= 1000.0;
  v *= 100.0;
  if (!(std::fabs(v) < 2147483647.0))
    return false;
  // The 1e-7 nudge away from zero keeps a product such as 28.999… from truncating one short; "1.5"
  // gives 150, inch "1" gives 2540.
  Num = static_cast<int32_t>(std::trunc(v + std::copysign(1e-7, v)));
  return true;
}
