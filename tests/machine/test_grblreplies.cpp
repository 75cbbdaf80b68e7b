// Reply texts, the four line classes and the strict number reading.
#include <gtest/gtest.h>

#include "machine/grblreplies.h"

namespace {

// The table shows how comErrMessage normalises a line. It upper-cases only a..z, so "č" and "á"
// stay as they are. It drops spaces but keeps the tab, so "error: 20" gives the same result as
// "error:20". It appends " - " and a text only for known error and alarm codes. Codes without a
// text, such as 18, 19, 39, 100 and ALARM:10, and codes that do not read as plain numbers, such as
// "1x" and "01", keep only the upper-cased form.
TEST(ErrMessage, NormalFormAndTexts) {
  struct Case {
    const char *in, *out;
  } cases[] = {
      {"error:20", "ERROR:20 - Nepodporovaný alebo neplatný príkaz GCode."},
      {"error: 20", "ERROR:20 - Nepodporovaný alebo neplatný príkaz GCode."},
      {"error:1", "ERROR:1 - Príkazové písmeno GCode nebolo nájdené."},
      {"error:10", "ERROR:10 - Mäkké limity vyžadujú, aby bol povolený návrat."},
      {"error:14", "ERROR:14 - Informácie o zostave alebo štartovacia linka > dĺžka linky EEPROM"},
      {"error:38", "ERROR:38 - Číslo nástroja väčšie ako maximálna hodnota."},
      {"ALARM:9", "ALARM:9 - Zlyhanie navádzania. Nepodarilo sa nájsť koncový spínač."},
      {"alarm:1", "ALARM:1 - Bol spustený tvrdý limit. Pozícia stratená."},
      {"ok", "OK"},
      {"error:18", "ERROR:18"},
      {"error:19", "ERROR:19"},
      {"error:39", "ERROR:39"},
      {"ALARM:10", "ALARM:10"},
      {"error:100", "ERROR:100"},
      {"error:1x", "ERROR:1X"},
      {"error:01", "ERROR:01"},
      {"Grbl 1.1h ['$' for help]", "GRBL1.1H['$'FORHELP]"},
      {"[MSG:Caution: Unlocked]", "[MSG:CAUTION:UNLOCKED]"},
      {"čaká\tok", "čAKá\tOK"}, // only a..z change; other white space stays
      {"", ""},
  };
  // Streaming c.in into the failure message names the case that failed, since the loop itself
  // gives no line to point at.
  for (const Case &c : cases)
    EXPECT_EQ(comErrMessage(c.in), c.out) << c.in;
}

// Of the 52 codes tried here (error 1..40 and ALARM 1..12), exactly 45 must carry a text, so 7
// have none; error 18, 19 and 39 and ALARM:10 from the table above are among those 7.
TEST(ErrMessage, AllFortyFiveCodesAreKnown) {
  int known = 0;
  for (int n = 1; n <= 40; n++)
    known += comErrMessage("error:" + std::to_string(n)).find(" - ") != std::string::npos;
  for (int n = 1; n <= 12; n++)
    known += comErrMessage("ALARM:" + std::to_string(n)).find(" - ") != std::string::npos;
  EXPECT_EQ(known, 45);
}

// IsReply is fed the normalised text. Only OK and ERROR:n count as replies, and an error without a
// text such as 18 still counts. ALARM, pushed "[...]" lines, the greeting, "okay" (which becomes
// "OKAY") and a bare "error" with no code are not replies.
TEST(ErrMessage, OnlyOkAndErrorsAreReplies) {
  for (const char *line : {"ok", "error:9", "error:20", "error:18"})
    EXPECT_TRUE(IsReply(comErrMessage(line))) << line;
  for (const char *line : {"ALARM:1", "[MSG:Caution: Unlocked]", "Grbl 1.1h ['$' for help]", "okay",
                           "[GC:G0 G54]", "error", ""})
    EXPECT_FALSE(IsReply(comErrMessage(line))) << line;
}

// ParseMachineNumber accepts an optional sign, digits with at most one point, at least one digit,
// and a magnitude up to 100000 inclusive. It rejects exponents, surrounding spaces, hex, nan, inf,
// doubled signs, and anything above 1e5, even by 0.01.
TEST(MachineNumbers, StrictForm) {
  struct Case {
    const char *text;
    bool ok;
    double value;
  } cases[] = {
      {"1.000", true, 1},     {"-12.5", true, -12.5}, {"+3", true, 3},     {"0", true, 0},
      {".5", true, 0.5},      {"7.", true, 7},        {"100000", true, 1e5}, {"-100000.0", true, -1e5},
      {"", false, 0},         {"-", false, 0},        {".", false, 0},     {"1.2.3", false, 0},
      {"1e3", false, 0},      {" 1", false, 0},       {"1 ", false, 0},    {"0x10", false, 0},
      {"nan", false, 0},      {"inf", false, 0},      {"--1", false, 0},   {"100000.01", false, 0},
      {"99999999999999999999999", false, 0},
  };
  for (const Case &c : cases) {
    // v starts at 42 so that a rejected text can be seen to leave the output untouched.
    double v = 42;
    EXPECT_EQ(ParseMachineNumber(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : 42) << c.text;
  }
}

// A status line is recognised by "<" even after leading junk and without a closing ">". State is
// the text before the first "|" or ":". The labelled MPos or WPos field may stand anywhere. X and
// Y count only when both read strictly. Z is kept as text and is present whenever a third value
// exists, even when X is bad, as in the "x,2.000,3.000" case. An unlabelled triple gives no
// position.
TEST(LineClasses, StatusReportsReadThePositionField) {
  struct Case {
    const char *line, *state;
    bool hasXY;
    double x, y;
    const char *z;
  } cases[] = {
      {"<Idle|MPos:1.000,2.500,-3.000|FS:0,0>", "Idle", true, 1, 2.5, "-3.000"},
      {"<Hold:0|MPos:5.000,6.000,7.000|FS:0,0>", "Hold", true, 5, 6, "7.000"},
      {"<Door:1|WPos:-1.5,0,2|Bf:15,128>", "Door", true, -1.5, 0, "2"},
      {"<Run|Bf:15,128|FS:500,0|WPos:10,20,30|Ov:100,100,100>", "Run", true, 10, 20, "30"},
      {"<Idle|MPos:1.000>", "Idle", false, 0, 0, nullptr},
      {"<Idle|MPos:1.000,2.000>", "Idle", true, 1, 2, nullptr},
      {"<Idle|MPos:x,2.000,3.000>", "Idle", false, 0, 0, "3.000"},
      {"<Idle|MPos:1e9,2,3>", "Idle", false, 0, 0, "3"},
      {"<Alarm>", "Alarm", false, 0, 0, nullptr},
      {"junk <z", "z", false, 0, 0, nullptr},
      {"<Idle|1.0,2.0,3.0>", "Idle", false, 0, 0, nullptr},
  };
  for (const Case &c : cases) {
    const TMachineLine m = ClassifyLine(c.line);
    ASSERT_EQ(m.Kind, TLineKind::Status) << c.line;
    EXPECT_TRUE(m.HasState);
    EXPECT_EQ(m.State, c.state) << c.line;
    // rfind(state, 0) == 0 is a starts-with test: StateWithSub must begin with the plain state.
    EXPECT_EQ(m.StateWithSub.rfind(c.state, 0), 0u) << c.line;
    EXPECT_EQ(m.HasXY, c.hasXY) << c.line;
    // X and Y are compared only for cases with a position; otherwise their values are not part of
    // the contract.
    if (c.hasXY) {
      EXPECT_EQ(m.X, c.x);
      EXPECT_EQ(m.Y, c.y);
    }
    EXPECT_EQ(m.HasZ, c.z != nullptr) << c.line;
    if (c.z) {
      EXPECT_EQ(m.ZText, c.z);
    }
  }
  // A hold or a door keeps its sub-state: Hold:1 still slows down.
  EXPECT_EQ(ClassifyLine("<Hold:1|MPos:5.000,6.000,7.000|FS:0,0>").StateWithSub, "Hold:1");
  EXPECT_EQ(ClassifyLine("<Door:1|WPos:-1.5,0,2|Bf:15,128>").StateWithSub, "Door:1");
  // Without a sub-state, StateWithSub equals the plain state.
  EXPECT_EQ(ClassifyLine("<Idle|MPos:1.000>").StateWithSub, "Idle");
}

// A setting needs "$", a key, one "=" and a non-empty value, and the value may hold spaces. That
// is why "$5=", "$1", "$$" and "$a=b=c" fall to Plain below.
TEST(LineClasses, SettingsProbesAndPlainReplies) {
  TMachineLine m = ClassifyLine("$100=250.000");
  EXPECT_EQ(m.Kind, TLineKind::Setting);
  EXPECT_EQ(m.Key, "100");
  EXPECT_EQ(m.Value, "250.000");
  m = ClassifyLine("$N0=G21 (mm)");
  EXPECT_EQ(m.Kind, TLineKind::Setting);
  EXPECT_EQ(m.Value, "G21 (mm)");

  // A probe report is "[PRB:x,y,z]" with an optional ":contact"; "prb" in lower case also counts.
  // Contact is -1 when that part is absent. A bad coordinate keeps the Probe kind but clears
  // ProbeValid.
  m = ClassifyLine("[PRB:1.500,-2.000,-0.125:1]");
  ASSERT_EQ(m.Kind, TLineKind::Probe);
  EXPECT_TRUE(m.ProbeValid);
  EXPECT_EQ(m.ProbeName, "PRB");
  EXPECT_EQ(m.XText, "1.500");
  EXPECT_EQ(m.YText, "-2.000");
  EXPECT_EQ(m.ZText, "-0.125");
  // 1.5, -2 and -0.125 are exact in binary, so EXPECT_EQ on doubles is exact here.
  EXPECT_EQ(m.X, 1.5);
  EXPECT_EQ(m.Y, -2);
  EXPECT_EQ(m.Z, -0.125);
  EXPECT_EQ(m.Contact, 1);
  m = ClassifyLine("[prb:0,0,0:0]");
  EXPECT_EQ(m.Kind, TLineKind::Probe);
  EXPECT_EQ(m.Contact, 0);
  m = ClassifyLine("[PRB:0,0,0]");
  EXPECT_EQ(m.Kind, TLineKind::Probe);
  EXPECT_EQ(m.Contact, -1);
  m = ClassifyLine("[PRB:a,0,0:1]");
  EXPECT_EQ(m.Kind, TLineKind::Probe); // a report still, but not usable
  EXPECT_FALSE(m.ProbeValid);

  for (const char *plain : {"ok", "error:9", "ALARM:1", "$5=", "$1", "$$", "$a=b=c",
                            "[MSG:Caution: Unlocked]", "[GC:G0 G54 G17 G21 G90 G94 M5 M9 T0 F0 S0]",
                            "[PRB:1,2]", "<>", "Grbl 1.1h ['$' for help]", "[TLO:0.000]"})
    EXPECT_EQ(ClassifyLine(plain).Kind, TLineKind::Plain) << plain;
}

} // namespace
