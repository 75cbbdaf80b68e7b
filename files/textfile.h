// Whole text files as lists of lines: read (lines end at CR LF, CR or LF, a
// UTF-8 byte-order mark is skipped) and written atomically with CR LF after
// every line and no byte-order mark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::vector<std::string> SplitTextLines(const std::string &bytes);

bool FileExists(const std::string &fName);

// Reads the whole file (a plain file only: a pipe or device is refused);
// on failure returns false and, when asked for, a Slovak reason. A file
// with a line longer than MaxLine bytes is refused as soon as that line is
// seen, without reading on: false, and *LongLine (when asked for; 0 in every
// other case) its number, from 1.
bool ReadTextLines(const std::string &fName, std::vector<std::string> &lines,
                   std::string *error = nullptr, size_t MaxLine = std::string::npos,
                   int64_t *LongLine = nullptr);

// The program's one writer: every file it writes goes through here. The
// bytes go to a temporary file beside the target, which then replaces the
// target, so a failed write leaves the previous file whole and is reported
// (false, with a Slovak reason). A file the user may not write is refused;
// a symbolic link is written through to its target; an existing file keeps
// its mode and, where allowed, its owner; a new file follows the umask.
bool WriteFileBytes(const std::string &fName, const char *data, size_t size,
                    std::string *error = nullptr);

// The writer's temporary file beside `target`, under a short name of its own
// (it fits the name limit whatever the length of target's name) in `tmp`:
// created private (0600), so nobody else can open it while the bytes go
// in. The descriptor, or -1 (errno says why).
int CreateTemporary(const std::string &target, std::string &tmp);

// Writes the lines, each followed by CR LF, through WriteFileBytes.
bool WriteTextLines(const std::string &fName, const std::vector<std::string> &lines,
                    std::string *error = nullptr);

// The file name without its folder.
std::string ExtractFileName(const std::string &fName);

// The extension of the file name, dot included ("" when it has none); a dot
// in a folder name does not count.
std::string ExtractFileExt(const std::string &fName);

// The file name with its extension replaced by ext (which brings its own
// dot, or none): "a/board.v2.tnf" with ".nc" is "a/board.v2.nc".
std::string ChangeFileExt(const std::string &fName, const std::string &ext);
