/*
 * Lines are made ready for the firmware by cutting the ";" comment and dropping real-time bytes
 * inside comments. Replies are sorted into ok, error, stop or other. Each atom's Select mark is
 * set from a partial-job rule.
 */
#include "machine/jobsender_core.h"

#include "machine/grblreplies.h"
#include "model/qstrutils.h"

std::string CutLineComment(const std::string &Line) {
  bool paren = false; // within a "(…)" comment, where ";" is the comment's own
  for (size_t i = 0; i < Line.size(); i++) {
    // For "G1 (a;b) X1 ;c" the first ";" lies inside the parentheses, so the cut falls at the
    // second, giving "G1 (a;b) X1 ".
    if (Line[i] == '(')
      paren = true;
    else if (Line[i] == ')')
      paren = false;
    else if (Line[i] == ';' && !paren)
      return Line.substr(0, i);
  }
  return Line;
}

std::vector<std::string> PrepareJobLines(const std::vector<std::string> &Lines) {
  std::vector<std::string> out;
  out.reserve(Lines.size());
  for (const std::string &line : Lines) {
    // Only spaces count as leading blanks; a line of spaces alone becomes empty and is dropped.
    const size_t text = line.find_first_not_of(' ');
    std::string s = text == std::string::npos ? std::string()
                                              : StripRealTimeFromComments(CutLineComment(line.substr(text)));
    // A memo line may still carry the CR of a pasted CR LF text.
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n'))
      s.pop_back();
    if (!s.empty())
      out.push_back(std::move(s));
  }
  return out;
}

std::string StripRealTimeFromComments(const std::string &Line) {
  std::string out;
  bool paren = false, semicolon = false; // within a "(…)" comment, or after ";"
  for (const char ch : Line) {
    const auto c = static_cast<unsigned char>(ch);
    // The "(" or ";" that opens a comment is kept itself; semicolon is never cleared, so the rest
    // of the line stays comment.
    if (!paren && !semicolon) {
      paren = c == '(';
      semicolon = c == ';';
    } else if (paren && c == ')') {
      paren = false;
    } else if (IsRealTimeByte(c)) {
      continue;
    }
    out += ch;
  }
  return out;
}

int ReplyCode(const std::string &Reply, const std::string &Prefix) {
  if (Reply.compare(0, Prefix.size(), Prefix) != 0)
    return -1;
  size_t i = Prefix.size();
  int code = 0;
  bool any = false;
  // Reading stops once code reaches 100000, which keeps int from overflowing; "ERROR:20" gives 20.
  while (i < Reply.size() && Reply[i] >= '0' && Reply[i] <= '9' && code < 100000) {
    code = code * 10 + (Reply[i] - '0');
    any = true;
    i++;
  }
  return any ? code : -1;
}

JobReply ClassifyJobReply(const std::string &Reply) {
  std::string r;
  for (char c : strDelSpace(Reply))
    r += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  if (r.compare(0, 6, "ALARM:") == 0 || IsGreeting(r))
    return JobReply::Stop;
  if (r.compare(0, 6, "ERROR:") == 0)
    // error:9 means the firmware is locked (alarm) or still jogging: every
    // further line would be refused too.
    return ReplyCode(r, "ERROR:") == 9 ? JobReply::Stop : JobReply::Error;
  // Lines opening with "[", "<" or "$" are reports or settings, not answers.
  if (r.empty() || r[0] == '[' || r[0] == '<' || r[0] == '$')
    return JobReply::Other;
  return strCompareEndOfText(r, "OK") ? JobReply::Ok : JobReply::Other;
}

bool JobSelectionMills(JobSelection Rule, const tAtom &A, int32_t Drill) {
  switch (Rule) {
  case JobSelection::All:
    return true;
  case JobSelection::Traces:
    return A.Layer == tCopper || A.Layer == tBackCp;
  case JobSelection::Drill:
    // A tCut hole with R equal to Drill falls here and not in Cut, so each such hole belongs to
    // exactly one of the two rules.
    return A.Layer == tCut && A.Typ == tHole && A.R <= Drill;
  case JobSelection::Cut:
    if (A.Layer != tCut && A.Layer != tContour && A.Layer != tBContour)
      return false;
    return A.Typ != tHole || A.R > Drill;
  }
  return false;
}

void JobSelect(JobSelection Rule, int32_t Drill) {
  for (pAtom a = aBase; a; a = a->Next)
    a->Select = !JobSelectionMills(Rule, *a, Drill);
}
