// The component library folder without a window: which files it holds,
// their order in the list and the names a component may be saved under.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/zk3loadsave_library.h"
#include "tests/support/tempdir.h"

namespace {

std::vector<std::string> Names(const std::vector<TLibraryEntry> &entries) {
  std::vector<std::string> names;
  for (const TLibraryEntry &e : entries)
    names.push_back(e.Name);
  return names;
}

// Letters compare without case, so Ab and aB are equal and neither is less. An underscore sorts
// after letters, an empty name before everything, and a non-ASCII letter after ASCII ones. The
// sort is stable: Foo stays ahead of foo because it came first.
TEST(ComponentLibraryFolder, ListOrderComparesLettersWithoutCaseAndKeepsLaterEqualsFirst) {
  struct Case {
    const char *a, *b;
    bool less;
  } cases[] = {{"a", "B", true}, {"B", "a", false}, {"ab", "abc", true}, {"Ab", "aB", false},
               {"_", "a", false}, {"Z", "_", true}, {"", "a", true}, {"č", "d", false}};
  for (const Case &c : cases)
    EXPECT_EQ(LibraryNameLess(c.a, c.b), c.less) << c.a << " " << c.b;

  const std::vector<TLibraryEntry> found = {{"Foo", "", 1}, {"b", "", 1}, {"foo", "", 2}, {"A", "", 3}};
  EXPECT_EQ(Names(SortedLibraryRows(found)), (std::vector<std::string>{"A", "b", "foo", "Foo"}));
}

TEST(ComponentLibraryFolder, NamesThatCannotBeAFileOfTheLibraryAreRefused) {
  // Refused: empty, the two dot names, either slash, a tab and a non-printing byte. Accepted:
  // spaces, three dots, an inner dot and non-ASCII letters.
  for (const char *bad : {"", ".", "..", "a/b", "a\\b", "x\ty", "\x7f"})
    EXPECT_FALSE(ValidComponentName(bad)) << bad;
  for (const char *good : {"R 0805", "...", "a.b", "Kondenzátor"})
    EXPECT_TRUE(ValidComponentName(good)) << good;
}

// A missing folder is refused. Only regular files ending in .tnf, in any case, are listed, named
// without the extension and with their path as found. A folder and a FIFO named .tnf are left out.
// Category is R from the metadata row, or -1 without one.
TEST(ComponentLibraryFolder, ScanKeepsRealPathsAndCategoriesAndSkipsWhatItCannotRead) {
  TempDir dir;
  std::vector<TLibraryEntry> none;
  EXPECT_FALSE(ScanComponentLibrary(dir.file("TarnLib"), none));
  const std::string lib = dir.file("TarnLib");
  std::filesystem::create_directory(lib);
  const std::string head = "Type |Layer|  X  |  Y  | ToX | ToY |  R  | Name|\r\n";
  WriteBytes(lib + "/Foo.TNF", head + "255|0|0|0|0|0|7|0|Foo.TNF|\r\n");
  WriteBytes(lib + "/plain.tnf", head + "1|110|0|0|0|0|80|0||\r\n");
  WriteBytes(lib + "/secret.tnf", head + "255|0|0|0|0|0|2|0||\r\n");
  WriteBytes(lib + "/readme.txt", "x");
  std::filesystem::create_directory(lib + "/folder.tnf");
  mkfifo((lib + "/pipe.tnf").c_str(), 0644);
  chmod(dir.path().c_str(), 0755);
  chmod(lib.c_str(), 0755);
  chmod((lib + "/secret.tnf").c_str(), 0600);

  std::vector<TLibraryEntry> entries;
  ASSERT_TRUE(ScanComponentLibrary(lib, entries));
  ASSERT_EQ(Names(entries), (std::vector<std::string>{"Foo", "plain", "secret"}));
  EXPECT_EQ(entries[0].Path, lib + "/Foo.TNF");
  EXPECT_EQ(entries[0].Category, 7);
  EXPECT_EQ(entries[1].Category, -1);

  // An ordinary user cannot read "secret": it is left out, the rest stays.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
      _exit(3);
    std::vector<TLibraryEntry> seen;
    const bool ok = ScanComponentLibrary(lib, seen);
    _exit(ok && Names(seen) == std::vector<std::string>{"Foo", "plain"} ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
