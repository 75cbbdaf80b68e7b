// Whole text files as lists of lines: read (lines end at CR LF, CR or LF, a
// UTF-8 byte-order mark is skipped) and written atomically with CR LF after
// every line and no byte-order mark.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> SplitTextLines(const std::string &bytes);

bool FileExists(const std::string &fName);

// Reads the whole file; on failure returns false and, when asked for, a
// Slovak reason.
bool ReadTextLines(const std::string &fName, std::vector<std::string> &lines,
                   std::string *error = nullptr);

// Writes the lines to a temporary file beside fName and renames it over
// fName, so a failed write leaves the previous file whole.
bool WriteTextLines(const std::string &fName, const std::vector<std::string> &lines,
                    std::string *error = nullptr);

// The file name without its folder.
std::string ExtractFileName(const std::string &fName);
