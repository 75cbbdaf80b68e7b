/*
 * Tests how the board's atom list, reached from aBase, is written to and read from a project file.
 * The file holds a header line, then one metadata row of type 255 with the board size, offsets and
 * component fields, then one bar-separated row per atom in list order. Loading a project replaces
 * the list, applies every metadata row to the globals and reports size and offset through
 * setWidthChange and setOffsetChange. Loading into a TAtomDatabase leaves all of that alone. The
 * row reader, the project check and the line reader are tested at the end, and because every test
 * shares these globals the fixture resets them first.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <tuple>
#include <vector>

#include "files/textfile.h"
#include "files/zk3loadsave.h"
#include "render/zk3graphics.h"
#include "tests/support/tempdir.h"

namespace {

// Every stored field of an atom, in the order of a row.
using Row = std::tuple<int, int, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, std::string>;

// Snapshot of the board, walked through Next from aBase. Select and Lighed are left out, so
// comparisons ignore them.
std::vector<Row> BoardRows() {
  std::vector<Row> rows;
  for (pAtom a = aBase; a; a = a->Next)
    rows.emplace_back(a->Typ, a->Layer, a->X, a->Y, a->ToX, a->ToY, a->R, a->Group, a->Name);
  return rows;
}

// Each test starts from an initialised atom system, a 4000 by 4000 board at offset 0, and
// callbacks that record every size and offset they receive.
class ProjectFile : public testing::Test {
protected:
  TempDir dir;
  std::vector<std::pair<int32_t, int32_t>> widthCalls, offsetCalls;

  void SetUp() override {
    AtomSystemInit();
    iWidth = iHeight = 4000;
    iOffsetX = iOffsetY = 0;
    sComponentType = sComponentParam = 0;
    setWidthChange = [this](int32_t w, int32_t h) { widthCalls.emplace_back(w, h); };
    setOffsetChange = [this](int32_t x, int32_t y) { offsetCalls.emplace_back(x, y); };
  }
  // The callbacks capture this fixture, so they are cleared before it is destroyed. The list is
  // emptied so no atom carries over into the next test.
  void TearDown() override {
    aAllDelete();
    setWidthChange = nullptr;
    setOffsetChange = nullptr;
  }

  // Loads a project written from the given rows (the first line is a header).
  void LoadRows(const std::string &body) {
    const std::string f = dir.file("in.tnf");
    // The header is prepended because the first line is never read as a row. A failed ASSERT here
    // returns only from this helper, so the test goes on to its own checks.
    WriteBytes(f, std::string(dbHeaderLine) + "\r\n" + body);
    ASSERT_TRUE(dbLoad(f));
  }
};

TEST_F(ProjectFile, EmptyBoardSavesHeaderAndMetadataOnly) {
  iWidth = 6000;
  iHeight = 4000;
  const std::string f = dir.file("demo.tnf");
  ASSERT_TRUE(dbSave(f));
  // The metadata row holds width, height, both offsets, sComponentType, sComponentParam and the
  // file's name without its folder. Every field, the last one too, is followed by a bar.
  EXPECT_EQ(ReadBytes(f), "Type |Layer|  X  |  Y  | ToX | ToY |  R  | Name|\r\n"
                          "255|0|6000|4000|0|0|0|0|demo.tnf|\r\n");
}

TEST_F(ProjectFile, ExampleFileIsWrittenByteForByte) {
  iWidth = 6000;
  iHeight = 4000;
  aAppend(tHole, tCut, 1000, 1000, 1000, 1000, 80, 0, "");
  aAppend(tWay, tCopper, 1000, 1000, 3000, 1000, 0, 0, "");
  aAppend(tText, tMarker, 500, 3500, 500, 3500, 0, 2, "ABC");
  const std::string f = dir.file("demo.tnf");
  ASSERT_TRUE(dbSave(f));
  // Atoms follow the metadata row in list order. Here tHole is written as 1 on layer 110, tWay as
  // 3 on 100 and tText as 4 on 120.
  EXPECT_EQ(ReadBytes(f), "Type |Layer|  X  |  Y  | ToX | ToY |  R  | Name|\r\n"
                          "255|0|6000|4000|0|0|0|0|demo.tnf|\r\n"
                          "1|110|1000|1000|1000|1000|80|0||\r\n"
                          "3|100|1000|1000|3000|1000|0|0||\r\n"
                          "4|120|500|3500|500|3500|0|2|ABC|\r\n");
}

TEST_F(ProjectFile, RoundTripKeepsEveryFieldInListOrder) {
  iWidth = 12345;
  iHeight = 30000;
  iOffsetX = -250;
  iOffsetY = 17;
  sComponentType = 7;
  sComponentParam = -3;
  aAppend(tRectangle, tContour, -1, -2, 30000, 29999, 50, 4, "rámik");
  aAppend(tPosHan, tMarker, 10, 20, 10, 20, 1, 1, "Uchop");
  aAppend(tWay, tBackCp, 0, 0, -5, 5, 25, 32700, "");
  aAppend(tText, tMarker, 1, 1, 1, 1, 3, 0, "Text s medzerou ");
  aBase->Select = true;
  aBase->Lighed = true;
  const std::vector<Row> saved = BoardRows();
  const std::string f = dir.file("round.tnf");
  ASSERT_TRUE(dbSave(f));

  aAllDelete();
  iWidth = iHeight = iOffsetX = iOffsetY = 0;
  sComponentType = sComponentParam = 0;
  // Select and Lighed are not stored, so they come back false. The metadata restores all six
  // globals and calls each callback exactly once.
  ASSERT_TRUE(dbLoad(f));
  EXPECT_EQ(BoardRows(), saved);
  EXPECT_FALSE(aBase->Select);
  EXPECT_FALSE(aBase->Lighed);
  EXPECT_EQ(iWidth, 12345);
  EXPECT_EQ(iHeight, 30000);
  EXPECT_EQ(iOffsetX, -250);
  EXPECT_EQ(iOffsetY, 17);
  EXPECT_EQ(sComponentType, 7);
  EXPECT_EQ(sComponentParam, -3);
  EXPECT_EQ(widthCalls, (std::vector<std::pair<int32_t, int32_t>>{{12345, 30000}}));
  EXPECT_EQ(offsetCalls, (std::vector<std::pair<int32_t, int32_t>>{{-250, 17}}));
}

TEST_F(ProjectFile, InvalidRowsAreSkippedAndTheRestLoads) {
  // Skipped rows: an empty line, plain text, a fraction, a number followed by a space, an empty
  // field, and 99999999999, which does not fit int32_t. Accepted: leading blanks and a plus sign,
  // an LF-only line end, and a last line with neither a line end nor a closing bar.
  LoadRows("1|110|1|1|1|1|80|0||\r\n"
           "\r\n"
           "just some text\r\n"
           "3|100|12.5|0|0|0|0|0||\r\n"
           "3|100|12 |0|0|0|0|0||\r\n"
           "3|100||0|0|0|0|0||\r\n"
           "3|100|99999999999|0|0|0|0|0||\r\n"
           "3|100| \t+7|-8|9|10|11|0|ok|\n"
           "2|100|1|2|3|4|5|6|last");
  EXPECT_EQ(BoardRows(), (std::vector<Row>{{1, 110, 1, 1, 1, 1, 80, 0, ""},
                                           {3, 100, 7, -8, 9, 10, 11, 0, "ok"},
                                           {2, 100, 1, 2, 3, 4, 5, 6, "last"}}));
}

TEST_F(ProjectFile, OldEightFieldRows) {
  // In an eight-field row, a number in the eighth field becomes the group with an empty name.
  // Anything else there becomes the name, with group 0.
  LoadRows("3|100|1|2|3|4|5|Track|\r\n"
           "3|100|1|2|3|4|5|42|\r\n");
  EXPECT_EQ(BoardRows(), (std::vector<Row>{{3, 100, 1, 2, 3, 4, 5, 0, "Track"},
                                           {3, 100, 1, 2, 3, 4, 5, 42, ""}}));
}

TEST_F(ProjectFile, NamesAreCutAtFiftyBytesAndAtTheBar) {
  // A 60-byte name keeps its first 50 bytes, and a name stops at the next bar, so A|B gives A.
  LoadRows("4|120|0|0|0|0|0|0|" + std::string(60, 'a') + "|\r\n"
           "4|120|0|0|0|0|0|0|A|B|\r\n");
  const auto rows = BoardRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(std::get<8>(rows[0]), std::string(50, 'a'));
  EXPECT_EQ(std::get<8>(rows[1]), "A");
}

TEST_F(ProjectFile, TypAndLayerKeepTheirLowByte) {
  // 356 is 256 + 100, and type and layer keep only the low byte, 100.
  LoadRows("356|356|0|0|0|0|0|0||\r\n");
  EXPECT_EQ(BoardRows(), (std::vector<Row>{{100, 100, 0, 0, 0, 0, 0, 0, ""}}));
}

TEST_F(ProjectFile, EveryMetadataRowIsAppliedAndTheLastWins) {
  aAppend(tHole, tCut, 0, 0, 0, 0, 1, 0, ""); // replaced by the load
  // Both metadata rows are applied, so each callback runs twice and the second row's values stay.
  // Its non-numeric eighth field leaves sComponentParam at 0, and no metadata row is added to the
  // board.
  LoadRows("255|0|5000|6000|10|20|3|4|a.tnf|\r\n"
           "3|100|1|2|3|4|5|0||\r\n"
           "255|0|7000|8000|30|40|5|word|b.tnf|\r\n");
  EXPECT_EQ(BoardRows(), (std::vector<Row>{{3, 100, 1, 2, 3, 4, 5, 0, ""}}));
  EXPECT_EQ(iWidth, 7000);
  EXPECT_EQ(iHeight, 8000);
  EXPECT_EQ(iOffsetX, 30);
  EXPECT_EQ(iOffsetY, 40);
  EXPECT_EQ(sComponentType, 5);
  EXPECT_EQ(sComponentParam, 0); // the eighth field is not a number
  EXPECT_EQ(widthCalls.size(), 2u);
  EXPECT_EQ(offsetCalls.size(), 2u);
}

TEST_F(ProjectFile, FirstLineIsNeverARowAndLineEndsMayVary) {
  const std::string f = dir.file("ends.tnf");
  // The first line, a valid row after a byte-order mark and ending in CR alone, is still taken as
  // the header. LF, CR LF and a missing final line end all close a row, which gives X values 2, 3
  // and 4.
  WriteBytes(f, "\xEF\xBB\xBF" "1|110|1|1|1|1|80|0||\r"
                "1|110|2|2|2|2|80|0||\n"
                "1|110|3|3|3|3|80|0||\r\n"
                "1|110|4|4|4|4|80|0||");
  ASSERT_TRUE(dbLoad(f));
  std::vector<int32_t> xs;
  for (pAtom a = aBase; a; a = a->Next)
    xs.push_back(a->X);
  EXPECT_EQ(xs, (std::vector<int32_t>{2, 3, 4}));
}

TEST_F(ProjectFile, OneLineFileEmptiesTheBoard) {
  aAppend(tHole, tCut, 0, 0, 0, 0, 1, 0, "");
  const std::string f = dir.file("one.tnf");
  // A header alone empties the board. With no metadata row, the width stays 4000.
  WriteBytes(f, std::string(dbHeaderLine) + "\r\n");
  ASSERT_TRUE(dbLoad(f));
  EXPECT_EQ(aBase, nullptr);
  EXPECT_EQ(iWidth, 4000);
}

TEST_F(ProjectFile, MissingOrUnreadableFileLeavesTheBoardAsItWas) {
  aAppend(tHole, tCut, 5, 6, 5, 6, 80, 0, "keep");
  iWidth = 5500;
  const std::vector<Row> before = BoardRows();

  // A file that does not exist counts as success and changes nothing. A folder or an unreadable
  // file fails, applies no metadata and calls no callback.
  EXPECT_TRUE(dbLoad(dir.file("absent.tnf")));
  EXPECT_EQ(BoardRows(), before);

  std::string error;
  EXPECT_FALSE(dbLoad(dir.path().string(), &error)); // a folder exists but cannot be read
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(BoardRows(), before);

  if (geteuid() != 0) { // root reads every file whatever its mode
    const std::string f = dir.file("locked.tnf");
    WriteBytes(f, "x\r\n1|110|1|1|1|1|1|0||\r\n");
    chmod(f.c_str(), 0);
    EXPECT_FALSE(dbLoad(f));
    EXPECT_EQ(BoardRows(), before);
  }
  EXPECT_EQ(iWidth, 5500);
  EXPECT_TRUE(widthCalls.empty());
}

TEST_F(ProjectFile, FailedSaveLeavesThePreviousFileWhole) {
  const std::string f = dir.file("keep.tnf");
  aAppend(tHole, tCut, 1, 1, 1, 1, 80, 0, "");
  ASSERT_TRUE(dbSave(f));
  const std::string before = ReadBytes(f);

  aAppend(tHole, tCut, 2, 2, 2, 2, 80, 0, "");
  std::string error;
  // Neither a missing folder nor a path that is a folder can take the file, and the earlier file
  // keeps its bytes.
  EXPECT_FALSE(dbSave(dir.file("no-such-folder/keep.tnf"), &error));
  EXPECT_FALSE(error.empty());
  const std::string sub = dir.file("sub");
  mkdir(sub.c_str(), 0755);
  EXPECT_FALSE(dbSave(sub, &error)); // a folder cannot be replaced by a file
  EXPECT_EQ(ReadBytes(f), before);
  // No temporary file is left behind.
  int entries = 0;
  for (const auto &e : std::filesystem::directory_iterator(dir.path()))
    entries += e.is_regular_file();
  EXPECT_EQ(entries, 1);
}

TEST_F(ProjectFile, ComponentFileFillsTheContainerWithItsMetadataRow) {
  iWidth = 2000;
  iHeight = 1000;
  iOffsetX = 100;
  iOffsetY = 200;
  sComponentType = 3;
  aAppend(tHole, tCut, 100, 200, 100, 200, 80, 0, "");
  const std::string f = dir.file("part.tnf");
  ASSERT_TRUE(dbSave(f));
  aAllDelete();
  iWidth = iHeight = 4000;

  // In a separate database the metadata row is kept as the first atom, bAtom: the width is in X,
  // the y offset in ToY and sComponentType in R, and the atoms follow it.
  TAtomDatabase db;
  ASSERT_TRUE(dbLoad(f, db));
  ASSERT_TRUE(db.SearchByType(tMetaData));
  EXPECT_EQ(db.cAtom, db.bAtom);
  EXPECT_EQ(db.cAtom->X, 2000);
  EXPECT_EQ(db.cAtom->ToY, 200);
  EXPECT_EQ(db.cAtom->R, 3);
  EXPECT_EQ(db.cAtom->Name, "part.tnf");
  ASSERT_NE(db.bAtom->Next, nullptr);
  EXPECT_EQ(db.bAtom->Next->Typ, tHole);
  EXPECT_EQ(aBase, nullptr);       // the board is not touched
  EXPECT_EQ(iWidth, 4000);         // nor the view state
  EXPECT_TRUE(widthCalls.empty()); // nor the window

  // The same file as a project applies the metadata row and does not append it.
  ASSERT_TRUE(dbLoad(f));
  ASSERT_NE(aBase, nullptr);
  EXPECT_EQ(aBase->Typ, tHole);
  EXPECT_EQ(aBase->Next, nullptr);
  EXPECT_EQ(iWidth, 2000);
}

TEST(TableRow, GetTextWalksTheFieldsAndThenGivesEmptyText) {
  // Each GetText takes the next field of the line ReadLine set, spaces kept. Past the last field
  // it keeps returning empty text, and a line without a bar is one field.
  ReadLine("a| b |");
  EXPECT_EQ(GetText(), "a");
  EXPECT_EQ(GetText(), " b ");
  EXPECT_EQ(GetText(), "");
  EXPECT_EQ(GetText(), "");
  ReadLine("x");
  EXPECT_EQ(GetText(), "x");
  EXPECT_EQ(GetText(), "");
  EXPECT_EQ(DataToLine(1, 2, -3, 4, 5, 6, 7, 8, "n"), "1|2|-3|4|5|6|7|8|n|");
}

// A file is a project when a line after the first is a valid row; the
// first line is the header and never counts.
TEST(TableRow, AFileIsAProjectWhenOneRowIsValid) {
  using V = std::vector<std::string>;
  // No lines, lines of G-code, a lone number and two fields are not rows. A metadata row after the
  // first line is a row, and so is an old eight-field row.
  EXPECT_FALSE(dbHasValidRow(V{}));
  EXPECT_FALSE(dbHasValidRow(V{"255|0|6000|4000|0|0|0|0|x.tnf|"})); // only the first line
  EXPECT_FALSE(dbHasValidRow(V{"G21", "G0 Z2", "G1 X10.5 Y5 F300", "M30", "1", "2|3"}));
  EXPECT_TRUE(dbHasValidRow(V{dbHeaderLine, "G21", "255|0|6000|4000|0|0|0|0|x.tnf|"}));
  EXPECT_TRUE(dbHasValidRow(V{"", "3|100|0|0|10|10|0|Track|"})); // an old row
}

TEST(TextFileLines, LineEndsAndByteOrderMark) {
  using V = std::vector<std::string>;
  // Empty text has no lines, and a final CR LF adds none. LF followed by CR counts as two line
  // ends, giving an empty line between a and b. A byte-order mark is removed only at the start.
  EXPECT_EQ(SplitTextLines(""), V{});
  EXPECT_EQ(SplitTextLines("a"), V{"a"});
  EXPECT_EQ(SplitTextLines("a\r\n"), V{"a"});
  EXPECT_EQ(SplitTextLines("a\r\n\r\nb"), (V{"a", "", "b"}));
  EXPECT_EQ(SplitTextLines("a\n\rb"), (V{"a", "", "b"}));
  EXPECT_EQ(SplitTextLines("\xEF\xBB\xBFx\ry"), (V{"x", "y"}));
}

// Files are read in pieces of 64 KiB: a CR LF, a byte-order mark or a line
// across the end of a piece reads as in one piece; a line longer than the
// reader's limit refuses the file with its number, however long the rest.
TEST(TextFileLines, ReadInPiecesWithALimitOnTheLine) {
  using V = std::vector<std::string>;
  TempDir dir;
  // With 65535 bytes, the 65536th byte is the last of the first piece, so a CR there meets its LF
  // at the start of the next piece.
  const std::string piece(65535, 'a');
  const struct {
    std::string bytes;
    size_t maxLine;
    V lines;
    int64_t longLine;
  } cases[] = {
      {piece + "\r\nb", std::string::npos, V{piece, "b"}, 0},
      {piece + "\r\r\nb", std::string::npos, V{piece, "", "b"}, 0},
      {"\xEF\xBB" + std::string(65534, 'c'), std::string::npos, V{"\xEF\xBB" + std::string(65534, 'c')}, 0},
      {"\xEF\xBB\xBF" + piece + piece, std::string::npos, V{piece + piece}, 0},
      {"x\n" + piece + piece + "\ny", 2 * piece.size(), V{"x", piece + piece, "y"}, 0},
      {"x\n" + piece + piece + "a\ny", 2 * piece.size(), V{"kept"}, 2},
      {"x\r\n\r\nabcd", 3, V{"kept"}, 3},
  };
  // Each case starts with lines holding only kept and longLine at -1. Success replaces the lines
  // and sets longLine to 0, while a refusal leaves the lines untouched and gives the 1-based
  // number of the long line. A line of exactly 131070 bytes passes, one byte more refuses the
  // file, and two bytes of a byte-order mark stay as text.
  for (const auto &c : cases) {
    const std::string file = dir.file("lines.txt");
    WriteBytes(file, c.bytes);
    V lines{"kept"};
    std::string error;
    int64_t longLine = -1;
    EXPECT_EQ(ReadTextLines(file, lines, &error, c.maxLine, &longLine), c.longLine == 0) << c.bytes.size();
    EXPECT_EQ(lines, c.lines) << c.bytes.size();
    EXPECT_EQ(longLine, c.longLine) << c.bytes.size();
    if (c.longLine > 0) {
      // The message holds the line number, the limit and the file's path.
      EXPECT_EQ(error, "Riadok " + std::to_string(c.longLine) + " je dlhší ako " + std::to_string(c.maxLine) +
                           " znakov: " + file);
    }
  }
}

} // namespace
