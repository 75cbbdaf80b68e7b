// The program's one file writer: what it refuses, what it keeps and what it
// leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "files/textfile.h"
#include "tests/support/tempdir.h"

namespace fs = std::filesystem;

namespace {

// Permission bits including setuid, setgid and sticky. The stat result is not checked, so a
// missing file reads as 0.
mode_t ModeOf(const std::string &fName) {
  struct stat st {};
  stat(fName.c_str(), &st);
  return st.st_mode & 07777;
}

// Every entry of the folder: a writer that left a temporary file behind
// shows up here.
std::vector<std::string> Entries(const fs::path &dir) {
  // Sorted so comparisons do not depend on the order the directory iterator gives.
  std::vector<std::string> names;
  for (const auto &e : fs::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Every line ends in CR LF, the last one too, and an empty line is a bare CR LF. The second,
// shorter write replaces the file whole, so no bytes of the first write remain.
TEST(FileWriter, WritesLinesWithCrLfAndLeavesNoTemporaryFile) {
  TempDir dir;
  std::string error;
  ASSERT_TRUE(WriteTextLines(dir.file("a.txt"), {"G21", "", "M2"}, &error)) << error;
  EXPECT_EQ(ReadBytes(dir.file("a.txt")), "G21\r\n\r\nM2\r\n");
  ASSERT_TRUE(WriteTextLines(dir.file("a.txt"), {"x"}, &error)) << error;
  EXPECT_EQ(ReadBytes(dir.file("a.txt")), "x\r\n");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"a.txt"});
}

TEST(FileWriter, ExistingFileKeepsItsModeAndNewFileFollowsTheUmask) {
  TempDir dir;
  WriteBytes(dir.file("private.tnf"), "old");
  chmod(dir.file("private.tnf").c_str(), 0600);
  ASSERT_TRUE(WriteTextLines(dir.file("private.tnf"), {"new"}));
  EXPECT_EQ(ModeOf(dir.file("private.tnf")), 0600u);
  EXPECT_EQ(ReadBytes(dir.file("private.tnf")), "new\r\n");

  WriteBytes(dir.file("shared.nc"), "old");
  chmod(dir.file("shared.nc").c_str(), 0754);
  ASSERT_TRUE(WriteTextLines(dir.file("shared.nc"), {"new"}));
  EXPECT_EQ(ModeOf(dir.file("shared.nc")), 0754u);

  // Umask 027 clears group write and every bit for others, and the new file is expected at 0640.
  // The umask is restored before the ASSERT, so a failure does not leave it changed for later
  // tests.
  const mode_t before = umask(027);
  const bool ok = WriteTextLines(dir.file("fresh.tnf"), {"a"});
  umask(before);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ModeOf(dir.file("fresh.tnf")), 0640u);
}

// Whatever the umask, nobody else can open the temporary file while the
// bytes go in: it gets the target's mode only just before the rename.
TEST(FileWriter, TheTemporaryFileIsCreatedPrivate) {
  TempDir dir;
  // Umask 0 masks nothing, so the 0600 seen on the descriptor comes from the writer itself. The
  // temporary file sits in the target's folder, and the test removes it.
  const mode_t before = umask(0);
  std::string tmp;
  const int fd = CreateTemporary(dir.file("board.tnf"), tmp);
  umask(before);
  ASSERT_GE(fd, 0);
  struct stat st {};
  ASSERT_EQ(fstat(fd, &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  close(fd);
  EXPECT_EQ(fs::path(tmp).parent_path(), dir.path());
  unlink(tmp.c_str());
}

// chain.tnf points to link.tnf, which points relatively to real/board.tnf. Writing through the
// chain must change the final file and leave both links as links. A dangling link gets its target
// file created, and a loop of two links fails with a message.
TEST(FileWriter, SymbolicLinksAreWrittenThroughToTheirTarget) {
  TempDir dir;
  fs::create_directory(dir.path() / "real");
  WriteBytes(dir.file("real/board.tnf"), "old");
  fs::create_symlink("real/board.tnf", dir.path() / "link.tnf"); // relative link
  fs::create_symlink(dir.path() / "link.tnf", dir.path() / "chain.tnf");
  fs::create_symlink("real/later.tnf", dir.path() / "dangling.tnf");

  ASSERT_TRUE(WriteTextLines(dir.file("chain.tnf"), {"new"}));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link.tnf"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "chain.tnf"));
  EXPECT_EQ(ReadBytes(dir.file("real/board.tnf")), "new\r\n");

  ASSERT_TRUE(WriteTextLines(dir.file("dangling.tnf"), {"made"}));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling.tnf"));
  EXPECT_EQ(ReadBytes(dir.file("real/later.tnf")), "made\r\n");
  EXPECT_EQ(Entries(dir.path() / "real"), (std::vector<std::string>{"board.tnf", "later.tnf"}));

  fs::create_symlink("loop2", dir.path() / "loop1");
  fs::create_symlink("loop1", dir.path() / "loop2");
  std::string error;
  EXPECT_FALSE(WriteTextLines(dir.file("loop1"), {"x"}, &error));
  EXPECT_FALSE(error.empty());
}

TEST(FileWriter, LongestLegalNameIsWritten) {
  TempDir dir;
  const std::string name = std::string(246, 'n') + ".tnf"; // 250 bytes
  std::string error;
  ASSERT_TRUE(WriteTextLines(dir.file(name), {"long"}, &error)) << error;
  EXPECT_EQ(ReadBytes(dir.file(name)), "long\r\n");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{name});
}

// A failed write is reported with the file's name and leaves whatever was
// there as it was, without a temporary file.
TEST(FileWriter, FailedWritesAreReportedAndLeaveTheOldState) {
  // A folder standing where the file should be is refused with its name in the message, and its
  // contents are kept. A missing parent folder and an empty name also fail, and none of the three
  // leaves a file behind.
  TempDir dir;
  fs::create_directory(dir.path() / "board.nc");
  WriteBytes(dir.file("board.nc/inside"), "keep");
  std::string error;
  EXPECT_FALSE(WriteTextLines(dir.file("board.nc"), {"x"}, &error));
  EXPECT_NE(error.find("board.nc"), std::string::npos);
  EXPECT_EQ(ReadBytes(dir.file("board.nc/inside")), "keep");

  error.clear();
  EXPECT_FALSE(WriteTextLines(dir.file("missing/x.nc"), {"x"}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(WriteTextLines("", {"x"}));
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"board.nc"});
}

// Root may write anywhere, so the refusal is checked by an ordinary user in
// a child process.
TEST(FileWriter, ReadOnlyFileIsRefusedAndKept) {
  TempDir dir;
  // The folder is opened to everyone so the child could create a file in it. The refusal then
  // rests only on the file's 0444 mode.
  chmod(dir.path().c_str(), 0777);
  WriteBytes(dir.file("ro.tnf"), "old");
  chmod(dir.file("ro.tnf").c_str(), 0444);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Exit codes: 3 means switching away from root failed, 1 means the file was written, 2 means
    // it was refused without its name in the message, and 0 means it was refused with the name.
    if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
      _exit(3);
    std::string error;
    const bool written = WriteTextLines(dir.file("ro.tnf"), {"new"}, &error);
    _exit(written ? 1 : (error.find("ro.tnf") != std::string::npos ? 0 : 2));
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadBytes(dir.file("ro.tnf")), "old");
  EXPECT_EQ(ModeOf(dir.file("ro.tnf")), 0444u);
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"ro.tnf"});
}

} // namespace

namespace {

// Only the part after the last dot of the file name is replaced. A dot in a folder name, as in
// /p.q/board, does not count, so there the extension is appended. The new extension may carry a
// suffix: board.tnf with _o.bmp gives board_o.bmp.
TEST(FileNames, ExtensionsAreReplacedInTheNameOnly) {
  struct Case {
    const char *name, *ext, *expect;
  } cases[] = {
      {"/p/board.tnf", ".nc", "/p/board.nc"},      {"/p/board.v2.tnf", ".nc", "/p/board.v2.nc"},
      {"MyWork.tnf", ".", "MyWork."},              {"MyWork.", "_bk.", "MyWork_bk."},
      {"/p.q/board", ".nc", "/p.q/board.nc"},      {"board.nc", "_dw.nc", "board_dw.nc"},
      {"board.tnf", "_o.bmp", "board_o.bmp"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ChangeFileExt(c.name, c.ext), c.expect) << c.name;
  // ExtractFileExt returns the dot and what follows it, case kept, and empty text when only a
  // folder name has a dot.
  EXPECT_EQ(ExtractFileExt("/p.q/board"), "");
  EXPECT_EQ(ExtractFileExt("a/b.NC"), ".NC");
}

} // namespace
