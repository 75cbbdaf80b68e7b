// Small byte-oriented text routines shared by the machine link and the
// importers, and the shared split result strData/strDataCount.
// Positions are 1-based byte positions; a "character" is one byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Fields of the last split. It holds at least 21 entries and grows when a
// line has more fields, so no field is ever lost; entries at and above
// strDataCount keep whatever earlier splits left there.
extern std::vector<std::string> strData;
extern int32_t strDataCount;

std::string strDelCharInPos(const std::string &inStr, int32_t Pos);
std::string strInsCharInPos(const std::string &inStr, int32_t Pos, char InsChar);
std::string strInsCharInPosAndAppedZero(const std::string &inStr, int32_t Pos, char InsChar);
std::string strDelSpace(const std::string &InStr);
std::string strDelFirstSpace(const std::string &InStr);
std::string strDelFirstSpaceAndComment(const std::string &InStr, char SepareChar);
std::string strGetBetweenText(const std::string &InText, char BeginChar, char EndChar);
std::string strGetTextToChars(const std::string &InText, char Char1, char Char2);

bool strCompareEndOfText(const std::string &InText, const std::string &cmpText);
bool strIfIn(const std::string &BigStr, const std::string &srchStr, bool UCase);
bool strIfBeginCharADT(const std::string &InText, char BeginChar, char SepChar);

void strDepartmentText(const std::string &InText, char sepChar1, char sepChar2, char sepChar3);
