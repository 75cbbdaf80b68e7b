// The Gerber reader: file types, statements, apertures, coordinates, draws,
// moves and flashes in both modes, and the classic fixture set.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "tests/import/import_fixture.h"
#include "tests/support/long_aperture.h"
#include "tests/support/piled_flashes.h"
#include "tests/support/tempdir.h"

namespace {

const std::string Head = "G75*\n%MOMM*%\n%FSLAX24Y24*%\n";

class Reader : public ImportBoard {
protected:
  bool Open(const std::string &text, const std::string &name = "board.gbr") {
    WriteBytes(dir_.file(name), text);
    return dxfOpenFile(dir_.file(name));
  }
  // Opens the text and runs it in the given mode (cutter 0, round error 0).
  void Run(const std::string &text, bool simple, int32_t roundError = 0) {
    ASSERT_TRUE(Open(text));
    dxfSetParameter(tCopper, gClpC, 0, 32, roundError, simple);
    ASSERT_TRUE(dxfExecute());
  }
  // Parses only: the polygons stay in dxfSubject.
  void Parse(const std::string &text) {
    ASSERT_TRUE(Open(text));
    dxfSetParameter(tCopper, gClpC, 0, 32, 0, false);
    dxfReadGeber();
  }
  TempDir dir_;
};

TEST_F(Reader, RecognisesTypesByTheirFirstLines) {
  struct {
    const char *text;
    bool ok;
    uint8_t type;
  } cases[] = {
      {"G75*\n%MOMM*%\nD10*\nM02*\n", true, dxfTypeGeber},
      {"  0 \nSECTION\n2\nENTITIES\n", true, dxfTypeDxf},
      {"<?xml?>\n<!DOCTYPE>\n<eagle version=\"9\">\n</eagle>\n", true, dxfTypeEagle},
      {"G04 comment*\nG75*\n%MOMM*%\nM02*\n", false, dxfTypeNone},
      {"g75*\n%MOMM*%\nD10*\nM02*\n", false, dxfTypeNone},
      {"G75*\n%MOMM*%\nM02*\n", false, dxfTypeNone}, // three lines are too few
      {"", false, dxfTypeNone},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Open(c.text), c.ok) << c.text;
    EXPECT_EQ(dxfFileType, c.type) << c.text;
  }
  // Only a Gerber file runs; a failed open leaves nothing to run.
  ASSERT_TRUE(Open("  0 \nSECTION\n2\nENTITIES\n"));
  EXPECT_FALSE(dxfExecute());
  ASSERT_FALSE(Open("G04*\nX\nY\nZ\n"));
  EXPECT_FALSE(dxfExecute());
  EXPECT_TRUE(dxfStrings.empty());
  EXPECT_FALSE(dxfOpenFile(dir_.file("missing.gbr")));
  EXPECT_EQ(dxfFileType, dxfTypeNone);
  EXPECT_EQ(aBase, nullptr);
}

TEST_F(Reader, CursorRoutines) {
  ASSERT_TRUE(Open("G75*\nA\nB\nC\n"));
  EXPECT_EQ(dxfGetTxtLine(), "G75*");
  EXPECT_TRUE(dxfPointer.Loaded);
  EXPECT_FALSE(dxfPointer.EOL);
  EXPECT_TRUE(dxfSetTxtLine(3));
  EXPECT_EQ(dxfGetTxtLine(), "C");
  EXPECT_TRUE(dxfPointer.EOL);
  EXPECT_EQ(dxfGetTxtLine(), "");
  EXPECT_FALSE(dxfPointer.Loaded);
  EXPECT_FALSE(dxfSetTxtLine(4));
  EXPECT_FALSE(dxfSetTxtLine(-1));
  dxfResetTxtLine(dxfPointer);
  EXPECT_EQ(dxfGetTxtLine(), "G75*");
}

TEST_F(Reader, AperturesMatchTheirWholeCode) {
  // D1 is not D10, D10 is not D100; the definition nearest the end wins,
  // even when it comes after the selection.
  Run(Head +
          "%ADD10C,0.1524*%\n%ADD100C,2.0*%\n%ADD11R,1.2X0.8*%\n%ADD12OC8,1.5*%\n"
          "D10*\nX10000Y10000D03*\n"
          "D11*\nX20000Y10000D03*\n"
          "D12*\nX30000Y10000D03*\n"
          "D1*\nX40000Y10000D03*\n"
          "D13*\nX50000Y10000D03*\n"
          "%ADD13C,0.5*%\n%ADD13C,0.3*%\n"
          "%A,D14C,1.0*%\n", // a first field too short to define a code
      true);
  const auto atoms = Atoms();
  ASSERT_EQ(atoms.size(), 8u);
  EXPECT_EQ(atoms[0]->Typ, tCircle);
  EXPECT_EQ(atoms[0]->R, 14); // 15 div 2, doubled
  EXPECT_EQ(atoms[1]->X, 140);  // rectangle 120 x 80 at (200, 100)
  EXPECT_EQ(atoms[1]->Y, 60);
  EXPECT_EQ(atoms[2]->ToY, 140);
  EXPECT_EQ(atoms[5]->R, 150); // OC8 1.5 mm in simple mode: a circle
  EXPECT_EQ(atoms[6]->R, 150); // D1 selects nothing: OC8 stays
  EXPECT_EQ(atoms[6]->X, 400);
  EXPECT_EQ(atoms[7]->R, 30); // D13: the last definition
}

TEST_F(Reader, AVeryLongApertureLineDefinesEachOfItsCodes) {
  // One definition line of 100,000 characters: each prefix of its first
  // field that a letter follows is a code, with the rest as its shape.
  const size_t length = 100000;
  const std::string circle = LongApertureCircleCode(length);
  Run(Head + LongApertureLine(length) + "\n" +
          "D10*\nX10000Y0D03*\n"          // shape "QQ…QC": no flash
          "D10QQ*\nX20000Y0D03*\n"        // shape "Q…QC": no flash
          + circle + "*\nX30000Y0D03*\n"  // shape "C": a circle of 1 mm
          + circle + "Q*\nX40000Y0D03*\n", // no such code: the circle stays
      true);
  const auto atoms = Atoms();
  ASSERT_EQ(atoms.size(), 2u);
  EXPECT_EQ((std::vector<int32_t>{atoms[0]->X, atoms[0]->R, atoms[1]->X, atoms[1]->R}),
            (std::vector<int32_t>{300, 100, 400, 100}));
}

TEST_F(Reader, CoordinateDecimalsAndUnits) {
  // 4 decimals: 12345 is 1.2345 mm, 500 is 0.0500 mm.
  Run(Head + "%ADD10C,0.2*%\nD10*\nX12345Y500D03*\nX-12345Y-1234D03*\n", true);
  auto atoms = Atoms();
  ASSERT_EQ(atoms.size(), 2u);
  EXPECT_EQ(atoms[0]->X, 123);
  EXPECT_EQ(atoms[0]->Y, 5);
  EXPECT_EQ(atoms[1]->X, -123);
  EXPECT_EQ(atoms[1]->Y, -12);
  // Inches: 1.2345 inch is cut to 1.234 inch; the unit stays afterwards.
  aAllDelete();
  Run("G75*\n%MOIN*%\n%FSLAX24Y24*%\n%ADD10C,0.01*%\nD10*\nX12345Y0D03*\n", true);
  ASSERT_EQ(Atoms().size(), 1u);
  EXPECT_EQ(aBase->X, 3134);
  EXPECT_EQ(aBase->R, 24); // 0.01 inch = 25 units, radius 12
  EXPECT_TRUE(imUnit.Inch);
}

struct FormatCase {
  const char *name;
  const char *statement;
  const char *coordinate;
  int32_t x;
};

class FormatStatements : public Reader, public testing::WithParamInterface<FormatCase> {};

TEST_P(FormatStatements, SetTheDecimals) {
  const FormatCase &c = GetParam();
  Run(std::string("G75*\n%MOMM*%\n") + c.statement + "\n%ADD10C,0.2*%\nD10*\n" + c.coordinate +
          "\n",
      true);
  ASSERT_EQ(Atoms().size(), 1u);
  EXPECT_EQ(aBase->X, c.x);
}

INSTANTIATE_TEST_SUITE_P(
    Reader, FormatStatements,
    testing::Values(FormatCase{"f26", "%FSLAX26Y26*%", "X1500000Y0D03*", 150},
                    FormatCase{"f24", "%FSLAX24Y24*%", "X15000Y0D03*", 150},
                    FormatCase{"f33", "%FSLAX33Y33*%", "X1500Y0D03*", 150},
                    FormatCase{"f46", "%FSLAX46Y46*%", "X1500000Y0D03*", 150},
                    FormatCase{"f45", "%FSLAX45Y45*%", "X150000Y0D03*", 150},
                    FormatCase{"trailing_form", "%FSTAX25Y25*%", "X150000Y0D03*", 150},
                    FormatCase{"incremental_form", "%FSLIX23Y23*%", "X1500Y0D03*", 150},
                    FormatCase{"not_a_format", "%FSLAX2Y2*%", "X15000Y0D03*", 150},
                    FormatCase{"sequence_numbers", "%FSLAN2X34Y34*%", "X15000Y0D03*", 150},
                    FormatCase{"no_decimals", "%FSLAX30Y30*%", "X2Y0D03*", 200}),
    [](const testing::TestParamInfo<FormatCase> &i) { return std::string(i.param.name); });

TEST_F(Reader, DrawMoveAndCapInPolygonMode) {
  Parse(Head + "%ADD10C,0.2*%\nD10*\nX0Y0D02*\nX100000Y200000D01*\n");
  ASSERT_EQ(dxfSubject.size(), 3u);  // cap at the move, segment, cap at the end
  EXPECT_EQ(dxfSubject[0][0], (TPoint64{10, 0}));
  EXPECT_EQ(dxfSubject[1], (TPath64{{8, -4}, {1008, 1996}, {992, 2004}, {-8, 4}}));
  EXPECT_EQ(dxfSubject[2][0], (TPoint64{1010, 2000}));
  EXPECT_EQ(aBase, nullptr); // nothing is written before the union
}

TEST_F(Reader, DrawInSimpleModeIsOneLine) {
  Run(Head + "%ADD10C,0.2*%\nD10*\nX0Y0D02*\nX100000Y200000D01*\n", true, 10);
  const auto atoms = Atoms();
  ASSERT_EQ(atoms.size(), 1u);
  EXPECT_EQ((std::vector<int32_t>{atoms[0]->X, atoms[0]->Y, atoms[0]->ToX, atoms[0]->ToY, atoms[0]->R}),
            (std::vector<int32_t>{0, 0, 1000, 2000, 30}));
  EXPECT_EQ(atoms[0]->Group, gClpC);
}

TEST_F(Reader, CurrentPointRules) {
  Run(Head +
          "X10000Y10000D01*\n"           // no aperture yet: nothing, the point moves
          "%ADD10C,0.2*%\nD10*\n"
          "X20000Y10000D01*\n"           // from (100, 100)
          "X30000Y10000D1*\n"            // D1 is not 01: nothing, the point stays
          "X30000Y20000D01*\n"           // from (200, 100)
          "%ADD11P,1.0X6*%\nD11*\nX50000Y50000D03*\n" // unknown shape: only the point
          "D10*\nX60000Y50000D01*\n"     // from (500, 500)
          "X70000Y60000I5000J0D01*\n"    // an arc: its chord, to its end point
          "X80000Y60000D01*\n"           // from the arc's end
          "X90000D01*\n"                 // no Y: ignored
          "X99999999999999Y0D01*\n",     // does not fit: ignored
      true);
  const auto atoms = Atoms();
  ASSERT_EQ(atoms.size(), 5u);
  const int32_t expect[5][4] = {
      {100, 100, 200, 100}, {200, 100, 300, 200}, {500, 500, 600, 500}, {600, 500, 700, 600}, {700, 600, 800, 600}};
  for (size_t i = 0; i < 5; i++)
    EXPECT_EQ((std::vector<int32_t>{atoms[i]->X, atoms[i]->Y, atoms[i]->ToX, atoms[i]->ToY}),
              std::vector<int32_t>(expect[i], expect[i] + 4))
        << i;
}

// Lines that carry drawing but are passed over are counted: a coordinate
// too long to read or beyond board units (more integer digits than the
// format statement declares are still read), a coordinate line without a Y
// or D part or with another D code, and the selection of an aperture too
// large for board units, which leaves the aperture before it (D10, 0.2 mm).
// A size that is no number is 0.
TEST_F(Reader, LinesPassedOverAreCounted) {
  const struct {
    const char *name;
    std::string body;
    int64_t skipped;
    std::vector<int32_t> flashes; // diameters of the circles made
  } cases[] = {
      {"readable", "X0012345Y0D03*\nX-123456Y0000000D03*\n", 0, {20, 20}},
      {"30 digits", "X" + std::string(30, '1') + "Y0D03*\nX1Y1D03*\n", 1, {20}},
      {"more digits than the format", "X1234567Y0D03*\n", 0, {20}},
      {"beyond board units", "X999999990000Y0D03*\nX0Y-999999990000D03*\n", 2, {}},
      {"no Y, no D, D1", "X1000D03*\nX1000Y1000*\nX1000Y1000D1*\n", 3, {}},
      {"aperture of 13 digits", "%ADD11C,1234567890123.5*%\nD11*\nX1000Y1000D03*\n", 1, {20}},
      {"aperture beyond board units", "%ADD12R,1X30000000*%\nD12*\nX1000Y1000D03*\n", 1, {20}},
      {"aperture that is no number", "%ADD13C,abc*%\nD13*\nX1000Y1000D03*\n", 0, {}},
  };
  for (const auto &c : cases) {
    aAllDelete();
    Run(Head + "%ADD10C,0.2*%\nD10*\n" + c.body, true);
    EXPECT_EQ(dxfSkippedLines, c.skipped) << c.name;
    std::vector<int32_t> flashes;
    for (pAtom a : Atoms())
      flashes.push_back(a->R);
    EXPECT_EQ(flashes, c.flashes) << c.name;
  }
}

TEST_F(Reader, FlashesByShapeInPolygonMode) {
  Parse(Head + "%ADD10C,0.5*%\n%ADD11R,1.0X0.4*%\n%ADD12OC8,0.6*%\n%ADD13C,0*%\n%ADD14C,-0.5*%\n"
               "%ADD15R,1.0X-0.4*%\n"
               "D10*\nX10000Y0D03*\nD11*\nX20000Y0D03*\nD12*\nX30000Y0D03*\n"
               "D13*\nX40000Y0D03*\nD14*\nX50000Y0D03*\nD15*\nX60000Y0D03*\n");
  ASSERT_EQ(dxfSubject.size(), 3u); // sizes of 0 or less flash nothing
  EXPECT_EQ(dxfSubject[0].size(), 32u);
  EXPECT_EQ(dxfSubject[0][0], (TPoint64{125, 0}));
  EXPECT_EQ(dxfSubject[1], (TPath64{{250, -20}, {250, 20}, {150, 20}, {150, -20}}));
  EXPECT_EQ(dxfSubject[2].size(), 8u);
  EXPECT_EQ(dxfSubject[2][0], (TPoint64{330, 0}));
}

// Thousands of large flashes piled on one spot unite into one outline
// (uniting them in one pass took the polygon library over half a minute).
TEST_F(Reader, FlashesPiledOnOneSpotUniteIntoOneOutline) {
  const TPiledFlashes f = PiledFlashesFile(4000);
  Run(f.text, false);
  const auto chains = ClosedChains();
  ASSERT_EQ(chains.size(), 1u);
  int64_t lo[2] = {INT64_MAX, INT64_MAX}, hi[2] = {INT64_MIN, INT64_MIN};
  for (pAtom a : chains[0])
    for (int c = 0; c < 2; c++) {
      lo[c] = std::min<int64_t>(lo[c], c ? a->Y : a->X);
      hi[c] = std::max<int64_t>(hi[c], c ? a->Y : a->X);
    }
  EXPECT_EQ(lo[0], f.minX - 1000); // radius 10 mm
  EXPECT_EQ(hi[0], f.maxX + 1000);
  EXPECT_EQ(lo[1], f.minY - 1000);
  EXPECT_EQ(hi[1], f.maxY + 1000);
}

TEST_F(Reader, FlashesOfSizeZeroOrLessGiveNothingWhateverTheRoundError) {
  // The sheet's default round error 3 would otherwise turn a zero size into
  // a small circle or a thin rectangle.
  struct {
    const char *aperture;
    int32_t roundError;
    bool simple;
  } cases[] = {
      {"C,0", 3, false},     {"C,0", 3, true},      {"C,0", 0, false}, {"OC8,0", 3, false},
      {"R,0X0.4", 3, false}, {"R,0X0.4", 3, true}, {"C,-0.02", 3, true},
  };
  for (const auto &c : cases) {
    Run(Head + "%ADD13" + c.aperture + "*%\nD13*\nX10000Y0D03*\n", c.simple, c.roundError);
    EXPECT_EQ(aBase, nullptr) << c.aperture << " round error " << c.roundError << (c.simple ? " simple" : "");
    aAllDelete();
  }
}

TEST_F(Reader, RoundErrorWidensApertures) {
  Run(Head + "%ADD10C,0.15*%\n%ADD11R,1.0X0.4*%\nD10*\nX0Y0D03*\nD11*\nX0Y0D03*\n", true, 10);
  const auto atoms = Atoms();
  ASSERT_EQ(atoms.size(), 5u);
  EXPECT_EQ(atoms[0]->R, 24); // 15 + 10 = 25: radius 12, doubled
  EXPECT_EQ(atoms[1]->X, -55); // width 100 + 10, height 40 as it is
  EXPECT_EQ(atoms[1]->Y, -20);
}

TEST_F(Reader, ZeroSizeApertureGivesTheBoardSize) {
  Run(Head + "%ADD10C,0.00*%\n%ADD11C,0.2*%\nD10*\nX0Y0D02*\nX500000Y0D01*\nX500000Y300000D01*\n"
             "X-10000Y300000D01*\nD11*\nX900000Y900000D03*\n",
      false);
  EXPECT_EQ(dxfWidthMax, 5000);
  EXPECT_EQ(dxfHeightMax, 3000);
  // A second run starts over.
  Run(Head + "%ADD10C,0.2*%\nD10*\nX10000Y10000D01*\n", false);
  EXPECT_EQ(dxfWidthMax, 0);
  EXPECT_EQ(dxfHeightMax, 0);
}

TEST_F(Reader, RunAgainReplacesNothingByItself) {
  Run(Head + "%ADD10C,0.2*%\nD10*\nX0Y0D03*\n", true);
  dxfSetParameter(tMarker, gClpM, 0, 32, 0, true);
  ASSERT_TRUE(dxfExecute()); // the same lines once more, other layer
  const auto atoms = Atoms();
  ASSERT_EQ(atoms.size(), 2u);
  EXPECT_EQ(atoms[1]->Layer, tMarker);
  EXPECT_EQ(atoms[1]->Group, gClpM);
}

// The coordinates of a classic file, read straight from its text.
struct Extent {
  int64_t minX = std::numeric_limits<int64_t>::max(), minY = minX, maxX = -minX, maxY = -minX;
};
Extent FileExtent(const std::string &file) {
  std::ifstream in(file);
  Extent e;
  for (std::string line; std::getline(in, line);) {
    long x = 0, y = 0;
    if (std::sscanf(line.c_str(), "X%ldY%ld", &x, &y) == 2) {
      e.minX = std::min<int64_t>(e.minX, x);
      e.maxX = std::max<int64_t>(e.maxX, x);
      e.minY = std::min<int64_t>(e.minY, y);
      e.maxY = std::max<int64_t>(e.maxY, y);
    }
  }
  return e;
}
int32_t Inch4(int64_t v) { return static_cast<int32_t>(v / 10 * 254 / 100); } // 4 decimals, cut to 3

class ArduinoSet : public Reader {
protected:
  std::string File(const char *ext) { return std::string(TF_TEST_DATA) + "/tracespace-arduino-uno/arduino-uno." + ext; }
  Extent AtomExtent() {
    Extent e;
    for (pAtom a : Atoms())
      for (auto [x, y] : {std::pair{a->X, a->Y}, std::pair{a->ToX, a->ToY}}) {
        e.minX = std::min<int64_t>(e.minX, x);
        e.maxX = std::max<int64_t>(e.maxX, x);
        e.minY = std::min<int64_t>(e.minY, y);
        e.maxY = std::max<int64_t>(e.maxY, y);
      }
    return e;
  }
};

TEST_F(ArduinoSet, CopperUnitedAndGrownInClosedChains) {
  for (const char *ext : {"cmp", "sol"}) {
    aAllDelete();
    ASSERT_TRUE(dxfOpenFile(File(ext)));
    ASSERT_EQ(dxfFileType, dxfTypeGeber);
    dxfSetParameter(tCopper, gClpC, 10, 64, 3, false);
    ASSERT_TRUE(dxfExecute());
    EXPECT_EQ(dxfSkippedLines, 0) << ext;
    EXPECT_TRUE(imUnit.Inch);
    EXPECT_GT(ClosedChains().size(), 100u) << ext;
    for (pAtom a : Atoms())
      ASSERT_EQ(a->R, 10);
    // The copper lies around the file's own coordinates: within the largest
    // aperture and the cutter radius of them.
    const Extent f = FileExtent(File(ext)), a = AtomExtent();
    const int32_t margin = 410 + 5;
    EXPECT_LE(a.minX, Inch4(f.minX));
    EXPECT_GE(a.minX, Inch4(f.minX) - margin);
    EXPECT_GE(a.maxX, Inch4(f.maxX));
    EXPECT_LE(a.maxX, Inch4(f.maxX) + margin);
    EXPECT_LE(a.minY, Inch4(f.minY));
    EXPECT_GE(a.maxY, Inch4(f.maxY));
  }
}

TEST_F(ArduinoSet, OutlineAndSilkscreenInSimpleMode) {
  ASSERT_TRUE(dxfOpenFile(File("gko")));
  dxfSetParameter(tContour, gClpF, 0, 64, 3, true);
  ASSERT_TRUE(dxfExecute());
  EXPECT_EQ(dxfSkippedLines, 0);
  const Extent f = FileExtent(File("gko")), a = AtomExtent();
  EXPECT_EQ(a.minX, Inch4(f.minX));
  EXPECT_EQ(a.maxX, Inch4(f.maxX));
  EXPECT_EQ(a.minY, Inch4(f.minY));
  EXPECT_EQ(a.maxY, Inch4(f.maxY));
  // The zero-size aperture's drawing gives the board size.
  EXPECT_EQ(dxfWidthMax, Inch4(35080));
  EXPECT_EQ(dxfHeightMax, Inch4(30330));
  // The outline drawn with D10 is one closed loop of lines.
  const auto atoms = Atoms();
  ASSERT_GT(atoms.size(), 50u);
  EXPECT_EQ(atoms.front()->X, Inch4(8844));
  EXPECT_EQ(atoms.front()->Y, Inch4(9700));
  for (pAtom x : atoms)
    EXPECT_EQ(x->Layer, tContour);

  aAllDelete();
  ASSERT_TRUE(dxfOpenFile(File("plc")));
  dxfSetParameter(tMarker, gClpM, 0, 64, 3, true);
  ASSERT_TRUE(dxfExecute());
  EXPECT_EQ(dxfSkippedLines, 0);
  size_t lines = 0, circles = 0;
  for (pAtom x : Atoms())
    (x->Typ == tWay ? lines : circles)++;
  EXPECT_GT(lines, 1000u);
}

TEST_F(Reader, OtherSetsAreRefused) {
  const char *files[] = {"gerbonara-diptrace/mainboard_BoardOutline.gbr",
                         "simpleboards-jst2dupont-kicad/JST2DUPONT-Edge_Cuts.gko"};
  for (const char *f : files) {
    EXPECT_FALSE(dxfOpenFile(std::string(TF_TEST_DATA) + "/" + f)) << f;
    EXPECT_EQ(dxfFileType, dxfTypeNone);
    EXPECT_FALSE(dxfExecute());
  }
  EXPECT_EQ(aBase, nullptr);
}

} // namespace
