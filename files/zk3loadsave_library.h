// The component library: a folder of component files (*.tnf), each one
// library component whose metadata row carries its category.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Folder and extension of the library, relative to the current folder.
extern const char *const MyLibDir; // "TarnLib"
extern const char *const MyLibExt; // "tnf"

struct TLibraryEntry {
  std::string Name;      // the file name without its extension
  std::string Path;      // the file as found, letter case of its extension kept
  int32_t Category = -1; // R of the metadata row; -1 without one
};

// The component files of the folder in a fixed order (by file name): regular
// files whose extension is "tnf" in any letter case. A file that cannot be
// read is left out and the scan goes on. False when the folder is missing.
bool ScanComponentLibrary(const std::string &Folder, std::vector<TLibraryEntry> &Entries);

// Order of the list: byte by byte with the letters a to z taken as A to Z,
// a text that begins the other first.
bool LibraryNameLess(const std::string &a, const std::string &b);

// The list's rows: each entry in turn goes before the rows it is not
// greater than, so names that differ in letter case only stand together,
// the one found later first.
std::vector<TLibraryEntry> SortedLibraryRows(const std::vector<TLibraryEntry> &Entries);

// A name the library can store as a file of its own: not empty, no path
// separator or control character, neither "." nor "..".
bool ValidComponentName(const std::string &Name);
