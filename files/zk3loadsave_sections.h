// Settings and language files without widgets: the file names, header lines,
// name lines and the split of a file into sections. A file is a header line
// followed by sections; a section is a name line " { name }" and the value
// lines after it, up to the next name line.
#pragma once

#include <string>
#include <vector>

extern const char *const CfgFile;       // "Tarnfel2.cfg"
extern const char *const LngFile;       // "Tarnfel2.lng"
extern const char *const CfgHeaderLine; // first line of the settings file
extern const char *const LngHeaderLine; // first line of the language file

// The name of a name line, or empty text for any other line. A name line
// has "{ " and " }" around the name (text before and after them is
// ignored), is longer than five bytes, and its first "}" comes after the
// first "{"; the name runs from after "{ " to the first " }".
std::string DecodeComponent(const std::string &Txt);

// " { " + name + " }".
std::string NameLine(const std::string &name);

struct TSettingsSection {
  std::string Name;               // never empty
  std::vector<std::string> Lines; // value lines, in file order
};

// The sections of a file's lines. A file of fewer than three lines gives
// none. The header line has the form of a name line and so opens a section
// of its own, whose name matches no control; value lines before the first
// name line belong to no control and are dropped. A name may come back in
// more than one section.
std::vector<TSettingsSection> SplitSettingsSections(const std::vector<std::string> &lines);

// A text cut at its line breaks (CR LF, CR or LF). Every piece is kept, so an
// empty text gives one empty line and a text ending with a line break gives
// an empty last line.
std::vector<std::string> SplitAtLineBreaks(const std::string &text);
