// Stand-in for the import page's number conversion until it lands.
#pragma once
#include <cstdint>
#include <string>
bool IsInString(const std::string &Txt, const std::string &Srch);
bool PendingConvert(const std::string &Str, bool Inch, bool Thousandth, int32_t &Num);
