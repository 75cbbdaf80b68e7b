// The settings and language file reader on arbitrary bytes: never crashes,
// every section has a name that its own name line gives back, no value line
// is a name line, and writing the sections out again reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/textfile.h"
#include "files/zk3loadsave_sections.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string bytes(reinterpret_cast<const char *>(data), size);
  const std::vector<std::string> lines = SplitTextLines(bytes);
  const std::vector<TSettingsSection> sections = SplitSettingsSections(lines);
  if (lines.size() < 3 && !sections.empty())
    std::abort();
  std::vector<std::string> again{"header"};
  for (const TSettingsSection &s : sections) {
    if (s.Name.empty() || DecodeComponent(NameLine(s.Name)) != s.Name)
      std::abort();
    again.push_back(NameLine(s.Name));
    for (const std::string &v : s.Lines) {
      if (!DecodeComponent(v).empty())
        std::abort();
      again.push_back(v);
    }
  }
  for (const std::string &piece : SplitAtLineBreaks(bytes))
    (void)DecodeComponent(piece);
  if (again.size() < 3)
    return 0;
  const std::vector<TSettingsSection> back = SplitSettingsSections(again);
  if (back.size() != sections.size())
    std::abort();
  for (size_t i = 0; i < back.size(); i++)
    if (back[i].Name != sections[i].Name || back[i].Lines != sections[i].Lines)
      std::abort();
  return 0;
}
