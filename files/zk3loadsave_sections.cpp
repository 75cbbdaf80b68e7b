/*
 * Recognises and builds the name lines of settings and language files and splits a file's lines
 * into named sections. SplitAtLineBreaks turns a multi-line text into value lines.
 */
#include "files/zk3loadsave_sections.h"

const char *const CfgFile = "Tarnfel2.cfg";
const char *const LngFile = "Tarnfel2.lng";
const char *const CfgHeaderLine = "{ Configure file for application Tarnfel }";
const char *const LngHeaderLine = "{ Language file for application Tarnfel }";

std::string DecodeComponent(const std::string &Txt) {
  const size_t open = Txt.find('{');
  const size_t close = Txt.find('}');
  if (Txt.size() <= 5 || open == std::string::npos || close == std::string::npos || close < 4)
    return {};
  // These checks keep close - 1 and the substr range inside the text.
  if (Txt.compare(open, 2, "{ ") != 0 || Txt[close - 1] != ' ')
    return {};
  // Name bytes: from open + 2 up to the blank before the brace.
  if (close < open + 4)
    return {};
  // For " { Edit1 }", open is 1 and close is 9, so the name is the 5 bytes from position 3,
  // "Edit1".
  return Txt.substr(open + 2, close - open - 3);
}

std::string NameLine(const std::string &name) { return " { " + name + " }"; }

std::vector<TSettingsSection> SplitSettingsSections(const std::vector<std::string> &lines) {
  std::vector<TSettingsSection> sections;
  if (lines.size() < 3)
    return sections;
  for (const std::string &line : lines) {
    // Each name line opens a new section, even for a name seen before; other lines join the newest
    // section.
    std::string name = DecodeComponent(line);
    if (!name.empty())
      sections.push_back({std::move(name), {}});
    else if (!sections.empty())
      sections.back().Lines.push_back(line);
  }
  return sections;
}

std::vector<std::string> SplitAtLineBreaks(const std::string &text) {
  // Starts with one empty piece, and each break opens another: "a\r\nb\n" gives "a", "b", "".
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); i++) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        i++;
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}
