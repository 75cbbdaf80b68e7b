// File commands driven through the window's menu: new, open, save, save
// all, save G-code, undo and redo.
#include <QAction>
#include <QClipboard>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>

#include "app/gcode_settings.h"
#include "app/mainmenu.h"
#include "files/textfile.h"
#include "files/zk3loadsave.h"
#include "model/zk3atom.h"
#include "tests/app/window_fixture.h"
#include "render/zk3view.h"
#include "tests/support/modal.h"

namespace fs = std::filesystem;

namespace {

// Collects the plain name of each entry directly inside `dir`, directories included, without
// descending. A set makes the comparisons ignore listing order.
std::set<std::string> Files(const fs::path &dir) {
  std::set<std::string> names;
  for (const auto &e : fs::directory_iterator(dir))
    names.insert(e.path().filename().string());
  return names;
}

// Walks the board list from `aBase` through `Next`, so an empty board counts 0.
int AtomCount() {
  int n = 0;
  for (pAtom a = aBase; a; a = a->Next)
    n++;
  return n;
}

// Reads the file through `ReadTextLines`, so a saved program can be compared line for line with
// the memo lines that `MemoTextLines` returns.
std::vector<std::string> FileLines(const std::string &fName) {
  std::vector<std::string> lines;
  ReadTextLines(fName, lines);
  return lines;
}

// Each test gets its own window fixture and a separate temporary project folder. That keeps
// `Files(project.path())` free of the fixture's own files. The three `rows` make a board that the
// undo and open tests count as 3 atoms.
class FileCommands : public testing::Test {
protected:
  WindowFixture w;
  TempDir project;
  const std::string rows = "1|110|1000|1000|0|0|80|0||\r\n3|100|500|500|1500|500|0|0||\r\n"
                           "3|101|500|900|1500|900|0|0||\r\n";

  // Starts with the project file `name` in a folder of its own.
  TForm1 &StartWith(const std::string &name) {
    // The project file must exist before `w.start` so that the window opens with it and takes its
    // name and folder.
    WriteBytes(project.file(name), ProjectText(4000, 3000, 0, 0, rows));
    return w.start(project.file(name));
  }
  // These six boxes choose which programs and images save all writes. Switching all of them sets a
  // known state regardless of the defaults.
  void AllBoxes(TForm1 &f, bool on) {
    for (QCheckBox *c : {f.chSaveGCode, f.chSaveGCode_Bk, f.chSaveImage, f.chSaveMarkerImage,
                         f.chSaveCopperImage, f.chSaveBackCpImage})
      c->setChecked(on);
  }
};

// With every box on, one base name "board" produces seven files: the project, two programs (".nc"
// and "_bk.nc") and four images with the suffixes "", "_o", "_d" and "_u".
TEST_F(FileCommands, SaveAllWritesProjectProgramsAndImagesNamedAfterTheProject) {
  TForm1 &f = StartWith("board.tnf");
  AllBoxes(f, true);
  f.mSaveAll->trigger();
  EXPECT_EQ(Files(project.path()),
            (std::set<std::string>{"board.tnf", "board.nc", "board_bk.nc", "board.bmp", "board_o.bmp",
                                   "board_d.bmp", "board_u.bmp"}));
  EXPECT_EQ(MyName, "board");
  EXPECT_EQ(f.panelText(3).trimmed(), "Uložený projekt board");
  EXPECT_EQ(FileLines(project.file("board.nc")), MemoTextLines(f.gCode_Up));
  EXPECT_EQ(FileLines(project.file("board_bk.nc")), MemoTextLines(f.gCode_Down));
  // "BM" is the signature at the start of every BMP file.
  EXPECT_EQ(ReadBytes(project.file("board.bmp")).substr(0, 2), "BM");
}

TEST_F(FileCommands, SaveAllNamesTheProgramsAfterTheWholeProjectName) {
  // Only the last dot is taken as the extension: "board.v2.tnf" gives the base "board.v2", not
  // "board".
  TForm1 &f = StartWith("board.v2.tnf");
  AllBoxes(f, false);
  f.chSaveGCode->setChecked(true);
  f.chSaveGCode_Bk->setChecked(true);
  f.mSaveAll->trigger();
  EXPECT_EQ(Files(project.path()),
            (std::set<std::string>{"board.v2.tnf", "board.v2.nc", "board.v2_bk.nc"}));
  EXPECT_EQ(MyName, "board.v2");
}

// The board has never been saved, and the project dialog is cancelled. Save all still writes the
// programs and the marker image under the default name "MyWork", but no project, and `MyFileName`
// stays empty.
TEST_F(FileCommands, SaveAllOfANeverSavedBoardWithTheDialogCancelled) {
  TForm1 &f = w.start();
  f.chSaveGCode_Bk->setChecked(true);
  // Files the fixture folder already held are subtracted afterwards, so only what this save wrote
  // is compared.
  const auto before = Files(w.dir().path());
  AnswerFileDialog("");
  f.mSaveAll->trigger();
  auto written = Files(w.dir().path());
  for (const std::string &n : before)
    written.erase(n);
  EXPECT_EQ(written, (std::set<std::string>{"MyWork.nc", "MyWork_bk.nc", "MyWork_o.bmp"}));
  EXPECT_EQ(MyName, "MyWork");
  EXPECT_TRUE(MyFileName.empty());
}

// With the extension field empty, the names keep their dot: "MyWork." and "MyWork_bk.". The marker
// image is switched off so that only the programs are checked.
TEST_F(FileCommands, AnEmptyExtensionEndsTheNamesInADot) {
  TForm1 &f = w.start();
  f.egCodeExt->setText("");
  f.chSaveGCode_Bk->setChecked(true);
  f.chSaveMarkerImage->setChecked(false);
  AnswerFileDialog("");
  f.mSaveAll->trigger();
  EXPECT_TRUE(fs::exists(w.dir().path() / "MyWork."));
  EXPECT_TRUE(fs::exists(w.dir().path() / "MyWork_bk."));
  EXPECT_EQ(MyName, "MyWork");
}

// Each of these extensions is refused with the status message. Both save all and save G-code then
// write nothing. "tnf" would give "board.tnf", the project itself.
TEST_F(FileCommands, ExtensionsThatLeaveTheFolderOrHitTheProjectAreRefused) {
  TForm1 &f = StartWith("board.tnf");
  for (const char *ext : {"../x", "a/b", "a\\b", "tnf"}) {
    f.egCodeExt->setText(ext);
    f.mSaveAll->trigger();
    EXPECT_EQ(f.panelText(3).trimmed(), QString("Prípona súboru gCode nie je platná: ") + ext);
    f.mSaveGCode->trigger(); // refused before its dialog opens
    EXPECT_EQ(Files(project.path()), std::set<std::string>{"board.tnf"}) << ext;
  }
  // The project file still begins as written, so none of the refused saves wrote over it.
  EXPECT_EQ(ReadBytes(project.file("board.tnf")).find("Type"), 0u);
}

// The write of the top-side program fails: the bottom-side program was
// written, the images after it are not, the message says why and no success
// follows; the old image stays whole.
TEST_F(FileCommands, AFailedWriteStopsTheChainWithAMessage) {
  TForm1 &f = StartWith("board.tnf");
  AllBoxes(f, true);
  // A directory under the bottom program's name makes the write of that file fail.
  fs::create_directory(project.path() / "board_bk.nc");
  // An earlier image that the stopped chain must leave unchanged.
  WriteBytes(project.file("board_o.bmp"), "old picture");
  auto message = std::make_shared<QString>();
  // The message box's text is stored in `message` and the box is closed, so that the trigger
  // returns.
  CloseMessageBox(message);
  f.mSaveAll->trigger();
  EXPECT_TRUE(message->contains("board_bk.nc")) << message->toStdString();
  EXPECT_TRUE(f.panelText(3).contains("board_bk.nc"));
  EXPECT_TRUE(fs::exists(project.path() / "board.nc"));
  // The image named after the project is missing, which shows that nothing later in the chain ran
  // after the failure.
  EXPECT_FALSE(fs::exists(project.path() / "board.bmp"));
  EXPECT_EQ(ReadBytes(project.file("board_o.bmp")), "old picture");
}

// The filter is chosen from the extension text: "nc" picks the first filter, "knc" the second, and
// anything else the third. Since "NC" also lands on the third, the match is case-sensitive. The
// proposed name is the project base plus the extension, and the default suffix follows the field.
TEST_F(FileCommands, SaveGCodeProposesTheNameAndPicksTheFilterByExtension) {
  TForm1 &f = StartWith("board.tnf");
  const QStringList filters = f.SaveGCodeDialog->nameFilters();
  struct Case {
    const char *ext;
    int filter;
  } cases[] = {{"nc", 0}, {"knc", 1}, {"NC", 2}, {"gcode", 2}};
  for (const Case &c : cases) {
    f.egCodeExt->setText(c.ext);
    QString seen, proposed;
    AnswerFileDialog("", &seen, &proposed);
    f.mSaveGCode->trigger();
    EXPECT_EQ(seen, filters[c.filter]) << c.ext;
    EXPECT_EQ(proposed, QString("board.") + c.ext);
    EXPECT_EQ(f.SaveGCodeDialog->defaultSuffix(), c.ext);
  }
  // Every dialog above was cancelled, so no file appeared and `MyName` did not take the project's
  // name.
  EXPECT_EQ(Files(project.path()), std::set<std::string>{"board.tnf"}); // cancelled: nothing
  EXPECT_EQ(MyName, "Projekt");

  f.egCodeExt->setText("nc");
  f.chSaveGCode_Bk->setChecked(true);
  // A chosen name renames the programs: the bottom one becomes "mill_dw.nc", not save all's "_bk"
  // suffix. `MyName` follows the choice, while `MyFileName` keeps the project.
  AnswerFileDialog(project.file("mill.nc"));
  f.mSaveGCode->trigger();
  EXPECT_EQ(Files(project.path()), (std::set<std::string>{"board.tnf", "mill.nc", "mill_dw.nc"}));
  EXPECT_EQ(MyName, "mill");
  EXPECT_EQ(MyFileName, project.file("board.tnf"));
  EXPECT_EQ(f.panelText(3).trimmed(), "Uložený gCode projektu mill");
}

TEST_F(FileCommands, SaveAsksForANameOnceThenWritesWithoutAsking) {
  TForm1 &f = w.start();
  aAppend(tHole, tCut, 100, 100, 0, 0, 80, 0, "");
  // The first save has no file name yet and asks for one.
  AnswerFileDialog(project.file("first.tnf"));
  f.mSaveMyFile->trigger();
  EXPECT_EQ(MyFileName, project.file("first.tnf"));
  EXPECT_EQ(f.panelText(3).trimmed(), QString::fromStdString("Uložený súbor: " + project.file("first.tnf")));
  aAppend(tHole, tCut, 200, 200, 0, 0, 80, 0, "");
  // The second save uses the stored name. No answer is queued, so a dialog opening here would
  // block the test.
  f.mSaveMyFile->trigger(); // a dialog now would never be answered
  // Two atoms give four lines, just as the three-row project gives five: one line per atom plus
  // two.
  EXPECT_EQ(FileLines(project.file("first.tnf")).size(), 4u);
}

// New empties the board, forgets the file name and returns to page 0. It is one undo step: back
// restores the three atoms, forward clears them again, and a further forward finds nothing left to
// redo.
TEST_F(FileCommands, NewForgetsTheFileNameAndCanBeUndone) {
  TForm1 &f = StartWith("board.tnf");
  f.PageControl->setCurrentIndex(3);
  f.mNewFile->trigger();
  EXPECT_EQ(AtomCount(), 0);
  EXPECT_TRUE(MyFileName.empty());
  EXPECT_EQ(f.PageControl->currentIndex(), 0);
  f.mBack->trigger();
  EXPECT_EQ(AtomCount(), 3);
  f.mFoward->trigger();
  EXPECT_EQ(AtomCount(), 0);
  f.mFoward->trigger(); // nothing further: unchanged
  EXPECT_EQ(AtomCount(), 0);
}

TEST_F(FileCommands, OpenReplacesTheBoardOnlyAfterASuccessfulRead) {
  TForm1 &f = StartWith("board.tnf");
  WriteBytes(project.file("other.tnf"), ProjectText(2000, 2000, 0, 0, "2|100|5|5|0|0|300|0||\r\n"));
  AnswerFileDialog(project.file("other.tnf"));
  f.mOpenFile->trigger();
  EXPECT_EQ(AtomCount(), 1);
  EXPECT_EQ(MyFileName, project.file("other.tnf"));
  EXPECT_EQ(f.panelText(3).trimmed(), QString::fromStdString("Načitaný súbor: " + project.file("other.tnf")));
  // The open was recorded as an undo step, so back restores the board from before it.
  f.mBack->trigger(); // the board before the open comes back
  EXPECT_EQ(AtomCount(), 3);

  // A "file" that cannot be read (a pipe nobody writes into): board and
  // name stay, the status says why.
  ASSERT_EQ(mkfifo(project.file("broken.tnf").c_str(), 0644), 0);
  // The failed read changes neither the board nor `MyFileName`, which still names the last file
  // that opened successfully.
  AnswerFileDialog(project.file("broken.tnf"));
  f.mOpenFile->trigger();
  EXPECT_EQ(AtomCount(), 3);
  EXPECT_EQ(MyFileName, project.file("other.tnf"));
  EXPECT_TRUE(f.panelText(3).contains("broken.tnf"));

  // A cancelled dialog changes nothing.
  AnswerFileDialog("");
  f.mOpenFile->trigger();
  EXPECT_EQ(AtomCount(), 3);
}

// A file without one valid row is no project (a G-code program opened
// through "Všetky súbory", an empty file, a bare header): it is refused, and
// the next save still writes the project, not the refused file.
TEST_F(FileCommands, OpenRefusesAFileWithoutAValidRow) {
  // Each refused file leaves the board, the file name and `aBaseIndex` as they were, and shows its
  // own path in the status.
  TForm1 &f = StartWith("board.tnf");
  const std::pair<const char *, std::string> others[] = {
      {"board.nc", "G21\r\nG90\r\nG0 Z2\r\nG1 X10 Y5 F300\r\nM30\r\n"},
      {"empty.tnf", ""},
      {"header.tnf", std::string(dbHeaderLine) + "\r\n"}};
  for (const auto &[name, bytes] : others) {
    WriteBytes(project.file(name), bytes);
    AnswerFileDialog(project.file(name));
    f.mOpenFile->trigger();
    EXPECT_EQ(AtomCount(), 3) << name;
    EXPECT_EQ(MyFileName, project.file("board.tnf")) << name;
    EXPECT_EQ(f.panelText(3).trimmed(), QString::fromStdString("Súbor nie je projekt: " + project.file(name)));
    EXPECT_EQ(aBaseIndex, 0) << name;
  }
  // The save goes to the kept "board.tnf" with its five lines, while "board.nc" still holds the
  // G-code written above.
  f.mSaveMyFile->trigger();
  EXPECT_EQ(ReadBytes(project.file("board.nc")), others[0].second);
  EXPECT_EQ(FileLines(project.file("board.tnf")).size(), 5u);
}

// Four holes are appended out of x order. After optimising, their x values run one way or the
// other, so the travel is a single sweep.
TEST_F(FileCommands, OptimiseReordersTheHolesForShortTravel) {
  TForm1 &f = w.start();
  for (int x : {3000, 100, 2000, 1000})
    aAppend(tHole, tCut, x, 100, 0, 0, 80, 0, "");
  f.mOptimalize->trigger();
  std::vector<int> xs;
  for (pAtom a = aBase; a; a = a->Next)
    xs.push_back(a->X);
  EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()) || std::is_sorted(xs.rbegin(), xs.rend()));
}

} // namespace

namespace {

// Each help item puts its address on the clipboard. The viewer opens a modal dialog, which
// `OnNextModal` closes so that the trigger returns. `Form2` is still shown afterwards.
TEST(HelpAndViewer, HelpItemsCopyTheirAddressAndTheViewerOpensItsDialog) {
  WindowFixture w;
  TForm1 &f = w.start();
  f.mHTML->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), HelpWebAddress);
  f.mVideo->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), HelpVideoAddress);
  bool dialogShown = false;
  OnNextModal([&dialogShown](QWidget *d) {
    dialogShown = true;
    d->close();
  });
  f.mOpenImage->trigger();
  EXPECT_TRUE(dialogShown);
  EXPECT_TRUE(Form2->isVisible());
}

} // namespace
