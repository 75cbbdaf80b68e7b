/*
 * These tests cover the pure steps of sending a job. PrepareJobLines cuts ";" comments outside
 * parentheses, removes real-time bytes from comments, trims leading space and CR, and drops empty
 * lines. ClassifyJobReply sorts normalised replies into Ok, Error, Stop and Other. ReplyCode reads
 * a reply's number. JobSelect marks which atoms a job leaves out. The selection tests build atoms
 * in the atom system and delete them all afterwards.
 */
#include <gtest/gtest.h>

#include "machine/grblreplies.h"
#include "machine/jobsender_core.h"
#include "model/zk3atom.h"

namespace {

// Traced: "  G21 ; mm" becomes "G21 ", losing its leading spaces but keeping the space before ";".
// Comment-only, empty and whitespace-only lines vanish. "M3 S1000;" loses the bare ";", the CR
// after "G0 X1" goes, and "pause"/"PAUSE" pass as ordinary lines.
TEST(JobLines, BlanksAndCommentsGoEmptyLinesAreDropped) {
  const std::vector<std::string> in = {"  G21 ; mm", "; only a comment", "", "   ",
                                       "G90", "M3 S1000;", "pause", "PAUSE", "G0 X1\r"};
  const std::vector<std::string> want = {"G21 ", "G90", "M3 S1000", "pause", "PAUSE", "G0 X1"};
  EXPECT_EQ(PrepareJobLines(in), want);
}

// A ";" ends the line's G-code only outside "(…)": inside, it belongs to
// the comment, as the firmware reads it (a "(" without its ")" runs to the
// end of the line).
TEST(JobLines, SemicolonInsideParenthesesIsPartOfTheComment) {
  // In "(a) ; b (c;" the first ";" stands outside parentheses, so everything from it on is cut,
  // and "(a) " remains.
  const struct {
    std::string in, out;
  } cases[] = {
      {"G0 Z5 (lift; safe) X0", "G0 Z5 (lift; safe) X0"},
      {"G0 Z5 (lift; safe) X0 ; the rest", "G0 Z5 (lift; safe) X0 "},
      {"G0 X1 ; a (b) c", "G0 X1 "},
      {"(a) ; b (c;", "(a) "},
      {"G1 X1 (unclosed ; still the comment", "G1 X1 (unclosed ; still the comment"},
      {";", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(CutLineComment(c.in), c.out) << c.in;
  // Traced: the "!" inside "(lift; safe!)" is removed, the " ; done?" tail is cut, and a line
  // holding only " ; gone" becomes empty and is dropped.
  EXPECT_EQ(PrepareJobLines({"  G0 Z5 (lift; safe!) X0 ; done?", "  (only; a comment)", " ; gone"}),
            (std::vector<std::string>{"G0 Z5 (lift; safe) X0 ", "(only; a comment)"}));
}

// The firmware acts on "?", "!", "~", 0x18 and bytes above 0x7F wherever
// they stand; in a comment they are dropped, outside one they stay (and the
// run refuses the line).
TEST(JobLines, RealTimeBytesLeaveComments) {
  // Bytes above 0x7F count as real-time too, so both bytes of "\xC3\x84" vanish inside a comment.
  // After ";" the rest of the line is a comment as well, so the "?" in "; hotovo?" goes.
  const struct {
    std::string in, out;
    bool safe;
  } cases[] = {
      {"G21 (Pozor!)", "G21 (Pozor)", true},
      {"(\xC3\x84)", "()", true},
      {"G0 X1 ; hotovo?", "G0 X1 ; hotovo", true},
      {"G1 X1 (a) Y2 (b~)", "G1 X1 (a) Y2 (b)", true},
      {"(unclosed ! to the end", "(unclosed  to the end", true},
      {"M8 \xC5\xA0", "M8 \xC5\xA0", false},
      {"G0 X1 ! (note)", "G0 X1 ! (note)", false},
      {"G4 P0\x18", "G4 P0\x18", false},
      {"G21 (a) ?", "G21 (a) ?", false},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(StripRealTimeFromComments(c.in), c.out) << c.in;
    // safe means no real-time byte survives the stripping, which happens only when every such byte
    // stood in a comment.
    EXPECT_EQ(!HasRealTimeByte(StripRealTimeFromComments(c.in)), c.safe) << c.in;
  }
  // Both steps apply: the "!" in "(Pozor!)" is stripped and "; mm!" is cut away.
  EXPECT_EQ(PrepareJobLines({"  G21 (Pozor!) ; mm!"}), std::vector<std::string>{"G21 (Pozor) "});
}

// Spaces are ignored, so "o k" is Ok. ERROR:9 is Stop whether or not a text follows, while other
// error codes such as 2, 20 and 90 are Error. Alarms and the greeting, normalised or raw, are
// Stop. "[...]" and "<...>" lines are Other even when they end in OK.
TEST(JobReplies, AcknowledgementsErrorsAndStops) {
  const struct {
    const char *reply;
    JobReply want;
  } cases[] = {
      {"OK", JobReply::Ok},
      {"ok", JobReply::Ok},
      {"o k", JobReply::Ok},
      {"ERROR:20 - Nepodporovaný príkaz", JobReply::Error},
      {"ERROR:2", JobReply::Error},
      {"ERROR:90", JobReply::Error},
      {"ERROR:9", JobReply::Stop},
      {"ERROR:9 - G-kód je uzamknutý", JobReply::Stop},
      {"ALARM:1 - Tvrdý limit", JobReply::Stop},
      {"GRBL1.1H['$'FORHELP]", JobReply::Stop},
      {"Grbl 1.1h ['$' for help]", JobReply::Stop},
      // Pushed messages never answer a line, whatever they end with.
      {"[MSG:CAUTION:UNLOCKED]", JobReply::Other},
      {"[MSG:OK]", JobReply::Other},
      {"<IDLE|MPOS:0,0,0>", JobReply::Other},
      {"", JobReply::Other},
      {"HELLO", JobReply::Other},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ClassifyJobReply(c.reply), c.want) << c.reply;
}

// ReplyCode returns -1 when the prefix is missing or no digits follow it. A run of digits too long
// for an int must still give at least 100000 rather than wrapping.
TEST(JobReplies, CodesAreReadWhole) {
  EXPECT_EQ(ReplyCode("ERROR:9", "ERROR:"), 9);
  EXPECT_EQ(ReplyCode("ERROR:95 - x", "ERROR:"), 95);
  EXPECT_EQ(ReplyCode("ERROR:", "ERROR:"), -1);
  EXPECT_EQ(ReplyCode("OK", "ERROR:"), -1);
  EXPECT_GE(ReplyCode("ERROR:99999999999999", "ERROR:"), 100000); // no overflow
}

// Each test starts the atom system afresh and deletes all atoms afterwards, so atoms from one test
// never reach another.
class JobSelectionTest : public testing::Test {
protected:
  void SetUp() override { AtomSystemInit(); }
  void TearDown() override { aAllDelete(); }
};

// The seventh aAppend argument is compared with the 100 passed to JobSelect: 100 counts as
// drilled, 101 as milled. The Select flag is true for atoms the rule leaves out. Traces takes both
// copper layers, Drill only the hole that matches the tool, and Cut the larger hole, the circle
// and both contours. The marker text appears only under All.
TEST_F(JobSelectionTest, PopupRulesByLayerKindAndToolDiameter) {
  const pAtom way = aAppend(tWay, tCopper, 0, 0, 100, 0, 0, 0, "");
  const pAtom back = aAppend(tWay, tBackCp, 0, 0, 100, 0, 0, 0, "");
  const pAtom drill = aAppend(tHole, tCut, 0, 0, 0, 0, 100, 0, "");  // = tool: drilled
  const pAtom big = aAppend(tHole, tCut, 0, 0, 0, 0, 101, 0, "");    // > tool: milled
  const pAtom circle = aAppend(tCircle, tCut, 0, 0, 0, 0, 50, 0, ""); // cut-out
  const pAtom contour = aAppend(tWay, tContour, 0, 0, 100, 0, 0, 0, "");
  const pAtom back2 = aAppend(tWay, tBContour, 0, 0, 100, 0, 0, 0, "");
  const pAtom label = aAppend(tText, tMarker, 0, 0, 0, 0, 0, 0, "x");
  const pAtom all[] = {way, back, drill, big, circle, contour, back2, label};
  const struct {
    JobSelection rule;
    std::vector<pAtom> milled;
  } cases[] = {
      {JobSelection::All, {way, back, drill, big, circle, contour, back2, label}},
      {JobSelection::Traces, {way, back}},
      {JobSelection::Drill, {drill}},
      {JobSelection::Cut, {big, circle, contour, back2}},
  };
  for (const auto &c : cases) {
    // JobSelect rewrites Select on every atom for each rule, so the same atoms are reused from
    // case to case.
    JobSelect(c.rule, 100);
    for (pAtom a : all) {
      const bool milled = std::find(c.milled.begin(), c.milled.end(), a) != c.milled.end();
      EXPECT_EQ(a->Select, !milled) << int(c.rule) << " atom " << a->Index;
    }
  }
}

} // namespace
