/*
 * Lists a folder's component files and prepares them for display. The scan keeps regular files
 * with a .tnf extension in any letter case and sorts their paths. It loads each file into a fresh
 * TAtomDatabase only to take R of its metadata row as the category. SortedLibraryRows orders the
 * entries with LibraryNameLess, which ignores the case of ASCII letters, and ValidComponentName
 * vets a name before it becomes a file name.
 */
#include "files/zk3loadsave_library.h"

#include <algorithm>
#include <filesystem>

#include "files/textfile.h"
#include "files/zk3loadsave.h"
#include "model/zk3atom_database.h"

const char *const MyLibDir = "TarnLib";
const char *const MyLibExt = "tnf";

namespace {

// Only ASCII a to z change; other bytes, UTF-8 included, stay as they are.
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsLibraryFile(const std::filesystem::directory_entry &e) {
  std::error_code ec;
  // A symbolic link is judged by its target; an error while reading the entry means no library
  // file.
  if (!e.is_regular_file(ec))
    return false;
  std::string ext = e.path().extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), UpperAscii);
  return ext == ".TNF";
}

} // namespace

bool ScanComponentLibrary(const std::string &Folder, std::vector<TLibraryEntry> &Entries) {
  Entries.clear();
  std::error_code ec;
  if (!std::filesystem::is_directory(Folder, ec))
    return false;
  std::vector<std::filesystem::path> files;
  // An error ends the loop but keeps the files found so far, and the scan still returns true.
  for (std::filesystem::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec))
    if (IsLibraryFile(*it))
      files.push_back(it->path());
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path &p : files) {
    TAtomDatabase component;
    // An unreadable file is skipped; Category stays -1 when the file has no metadata row.
    if (!dbLoad(p.string(), component))
      continue;
    TLibraryEntry e{p.stem().string(), p.string(), -1};
    if (component.SearchByType(tMetaData))
      e.Category = component.cAtom->R;
    Entries.push_back(std::move(e));
  }
  return true;
}

bool LibraryNameLess(const std::string &a, const std::string &b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // Comparing as unsigned puts bytes from 0x80 after every ASCII byte; "abc" is less than "ABD",
    // and "ab" is less than "abc".
    return static_cast<unsigned char>(UpperAscii(x)) < static_cast<unsigned char>(UpperAscii(y));
  });
}

std::vector<TLibraryEntry> SortedLibraryRows(const std::vector<TLibraryEntry> &Entries) {
  std::vector<TLibraryEntry> rows;
  rows.reserve(Entries.size());
  for (const TLibraryEntry &e : Entries) {
    // lower_bound finds the first row not less than e, so e goes before the rows equal to it:
    // "Res" and then "RES" gives RES, Res.
    const auto at = std::lower_bound(rows.begin(), rows.end(), e, [](const TLibraryEntry &r, const TLibraryEntry &n) {
      return LibraryNameLess(r.Name, n.Name);
    });
    rows.insert(at, e);
  }
  return rows;
}

bool ValidComponentName(const std::string &Name) {
  if (Name.empty() || Name == "." || Name == "..")
    return false;
  return std::none_of(Name.begin(), Name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || u < 0x20 || u == 0x7F;
  });
}
