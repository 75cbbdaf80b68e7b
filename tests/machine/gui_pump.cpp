// The receive pump end to end: what the peer sends shows on the panels, the
// board, the console, the settings grid and in the reply list.
#include <QImage>
#include <QTableWidget>

#include "app/canvas.h"
#include "machine/linkledger.h"
#include "machine/receivepump.h"
#include "render/zk3graphics.h"
#include "render/zk3graphics_bitmap.h"
#include "tests/machine/machine_fixture.h"

namespace {

std::vector<std::string> Settings;
struct Probe {
  double x, y, z;
  int contact;
};
std::vector<Probe> Probes;

class Pump : public MachineLink {
protected:
  void SetUp() override {
    MachineLink::SetUp();
    Settings.clear();
    Probes.clear();
    SettingsLineHook = [](const std::string &k, const std::string &v) { Settings.push_back(k + "=" + v); };
    ProbeReportHook = [](double x, double y, double z, int c) {
      Probes.push_back({x, y, z, c});
      return true;
    };
    connectPort();
    f_->comStatus->clear();
  }
  void TearDown() override {
    SettingsLineHook = nullptr;
    ProbeReportHook = nullptr;
    MachineLink::TearDown();
  }
  // Pushes a marker (a settings line for no row) and waits until the pump
  // took it, so that everything pushed before it has been dispatched too.
  void sync() {
    peer_.pushSetting(9999, "sync");
    ASSERT_TRUE(PumpUntil([] { return !Settings.empty() && Settings.back() == "9999=sync"; }));
    Settings.pop_back();
  }
  QString gridValue(const char *key) {
    for (int r = 0; r < f_->regList->rowCount(); r++)
      if (f_->regList->item(r, 0)->text() == key)
        return f_->regList->item(r, 1)->text();
    return "<none>";
  }
};

TEST_F(Pump, StatusReportMovesTheCursorAndFillsThePanels) {
  peer_.setPosition(10, 20, -1.5);
  peer_.pushStatus();
  sync();
  EXPECT_EQ(panel(1), U("Fréza: Idle"));
  EXPECT_EQ(panel(2), "Z: -1.500");
  const auto at = MachineCursorPixel();
  ASSERT_TRUE(at.has_value());
  EXPECT_EQ(*at, QPoint(iNumToPix(1000), iNumToPix(2000)));
  // The crosshair is on the canvas as drawn, over the board picture.
  const QImage shot = f_->PaintBox->grab().toImage();
  const QColor cursor = TColorToQColor(Color_Cursor);
  EXPECT_EQ(shot.pixelColor(at->x(), at->y() + 3), cursor);
  EXPECT_EQ(shot.pixelColor(at->x() + 3, at->y()), cursor);
  // Not echoed (option off), never a reply.
  EXPECT_TRUE(console().isEmpty());
  EXPECT_TRUE(sReadList->empty());
  EXPECT_EQ(Link.State, "Idle");

  // Hold and door states carry a sub-state: the position is still the one
  // after MPos.
  f_->mgsRepEn->setChecked(true);
  peer_.pushLine("<Hold:0|MPos:5.000,6.000,7.000|Bf:15,128|FS:0,0>");
  sync();
  EXPECT_EQ(panel(1), U("Fréza: Hold"));
  EXPECT_EQ(panel(2), "Z: 7.000");
  EXPECT_EQ(*MachineCursorPixel(), QPoint(iNumToPix(500), iNumToPix(600)));
  EXPECT_EQ(console(), QStringList{U("↓ <Hold:0|MPos:5.000,6.000,7.000|Bf:15,128|FS:0,0>")});

  // A report without a readable position changes only the state.
  peer_.pushLine("<Alarm|MPos:1e5,2,3>");
  sync();
  EXPECT_EQ(panel(1), U("Fréza: Alarm"));
  EXPECT_EQ(*MachineCursorPixel(), QPoint(iNumToPix(500), iNumToPix(600)));

  // Disconnecting takes the machine cursor away.
  f_->comConnect->click();
  EXPECT_FALSE(MachineCursorPixel().has_value());
}

TEST_F(Pump, PartialLinesWaitForTheirEnd) {
  peer_.push("<Run|MPos:3.0");
  ASSERT_TRUE(PumpUntil([] { return sWrPtr != sRdPtr; }));
  PumpEvents(20);
  EXPECT_NE(panel(1), U("Fréza: Run"));
  peer_.push("00,4.000,0.000|FS:0,0>\r\n");
  sync();
  EXPECT_EQ(panel(1), U("Fréza: Run"));
  EXPECT_EQ(*MachineCursorPixel(), QPoint(iNumToPix(300), iNumToPix(400)));
}

TEST_F(Pump, RepliesAreExplainedEchoedAndCollectedInOrder) {
  peer_.push("ok\r\nerror:20\r\nerror: 9\r\nerror:18\r\n");
  ASSERT_TRUE(replies(4));
  EXPECT_EQ(*sReadList, (std::vector<std::string>{
                            "OK", "ERROR:20 - Nepodporovaný alebo neplatný príkaz GCode.",
                            "ERROR:9 - Príkazy GCode sú v stave alarmu alebo krokovania neplatné.",
                            "ERROR:18"}));
  // The first ok meets an empty console; the errors follow as lines.
  EXPECT_EQ(console(), (QStringList{U("↓ OK"), U("↓ ERROR:20 - Nepodporovaný alebo neplatný príkaz GCode."),
                                    U("↓ ERROR:9 - Príkazy GCode sú v stave alarmu alebo krokovania neplatné."),
                                    U("↓ ERROR:18")}));
  EXPECT_EQ(panel(3), U("↓ ERROR:18       "));

  // An ok after a line of the port's log (upper-case start) is shown; after
  // an earlier reply it is not.
  f_->comStatus->appendPlainText("Odpojene.");
  sReadList->clear();
  peer_.push("ok\r\n");
  ASSERT_TRUE(replies(1));
  EXPECT_EQ(lastConsoleLine(), U("↓ OK"));
  peer_.push("ok\r\n");
  ASSERT_TRUE(replies(2));
  EXPECT_EQ(console().size(), 6);
}

TEST_F(Pump, AlarmsAndMessagesAreShownButAreNoReplies) {
  const uint32_t alarms = Link.Alarms, greetings = Link.Greetings;
  peer_.pushAlarm(1);
  peer_.pushGreeting();
  peer_.pushMessage("Caution: Unlocked");
  sync();
  const QStringList lines = console();
  EXPECT_TRUE(lines.contains(U("↓ ALARM:1 - Bol spustený tvrdý limit. Pozícia stratená.")));
  EXPECT_TRUE(lines.contains(U("↓ [MSG:RESETTOCONTINUE]")));
  EXPECT_TRUE(lines.contains(U("↓ GRBL1.1H['$'FORHELP]")));
  EXPECT_TRUE(lines.contains(U("↓ [MSG:CAUTION:UNLOCKED]")));
  EXPECT_TRUE(lines.contains(U("↓ [MSG:'$H'|'$X'TOUNLOCK]")));
  // The link counts the alarm and the greeting; none of them is a reply.
  EXPECT_EQ(Link.Alarms, alarms + 1);
  EXPECT_EQ(Link.LastAlarm, "ALARM:1 - Bol spustený tvrdý limit. Pozícia stratená.");
  EXPECT_EQ(Link.Greetings, greetings + 1);
  EXPECT_TRUE(sReadList->empty());
}

TEST_F(Pump, SettingsLinesFillTheGrid) {
  peer_.pushSetting(100, "314.500");
  peer_.pushSetting(999, "1");     // no such row: nothing changes
  peer_.pushLine("$5=");           // no value: a plain line
  sync();
  EXPECT_EQ(gridValue("100"), "314.500");
  EXPECT_EQ(Settings, (std::vector<std::string>{"100=314.500", "999=1"}));
  EXPECT_TRUE(console().contains(U("↓ $5=")));
  EXPECT_FALSE(console().contains(U("↓ $100=314.500"))); // echo option off

  // The "$$" item asks for all of them; each lands in its row.
  f_->mgsStrEn->setChecked(true);
  Settings.clear();
  menuItem("MenuItem30")->trigger();
  ASSERT_TRUE(replies(1));
  EXPECT_EQ(Settings.size(), 34u);
  EXPECT_EQ(gridValue("100"), "250.000");
  EXPECT_EQ(gridValue("11"), "0.010");
  EXPECT_EQ(gridValue("132"), "200.000");
  EXPECT_TRUE(console().contains(U("↓ $132=200.000")));
}

// The probing run takes the reports from the pump (and moves its own step).
TEST_F(Pump, ProbeReportsReachTheProbing) {
  ProbeStep = 0;
  peer_.pushProbe(1.5, 2.5, -0.75, true);
  sync();
  ASSERT_EQ(Probes.size(), 1u);
  EXPECT_EQ(Probes[0].x, 1.5);
  EXPECT_EQ(Probes[0].y, 2.5);
  EXPECT_EQ(Probes[0].z, -0.75);
  EXPECT_EQ(Probes[0].contact, 1);
  EXPECT_EQ(ProbeStep, 0);
  EXPECT_EQ(panel(0), U("Prijaté dáta zo sondy. (PRB)"));
  EXPECT_EQ(panel(1), "XY: 1.500 ; 2.500");
  EXPECT_EQ(panel(2), "Z: -0.750");
  EXPECT_EQ(*MachineCursorPixel(), QPoint(iNumToPix(150), iNumToPix(250)));
  EXPECT_TRUE(sReadList->empty());
  EXPECT_TRUE(console().isEmpty());

  // A report whose numbers do not read changes nothing but the optional echo.
  f_->mgsRepEn->setChecked(true);
  peer_.pushProbe(0, 0, 0, false);
  peer_.pushLine("[PRB:1.0,x,2.0:1]");
  sync();
  ASSERT_EQ(Probes.size(), 2u);
  EXPECT_EQ(Probes[1].contact, 0);
  EXPECT_EQ(panel(1), "XY: 0.000 ; 0.000");
  EXPECT_EQ(console(), (QStringList{U("↓ [PRB:0.000,0.000,0.000:0]"), U("↓ [PRB:1.0,x,2.0:1]")}));
  EXPECT_TRUE(sReadList->empty());

  // Other bracketed lines are plain messages.
  peer_.pushLine("[GC:G0 G54 G17 G21 G90 G94 M5 M9 T0 F0 S0]");
  sync();
  EXPECT_EQ(console().last(), U("↓ [GC:G0G54G17G21G90G94M5M9T0F0S0]"));
  EXPECT_TRUE(sReadList->empty());
}

TEST_F(Pump, MonitorAsksWithTheBareQuery) {
  PumpEvents(1300);
  EXPECT_EQ(peer_.realtime(), ""); // box not ticked: no query
  f_->comMonitor->setChecked(true);
  ASSERT_TRUE(PumpUntil([&] { return peer_.realtime().size() >= 2; }, 5000));
  EXPECT_EQ(peer_.received().find('\r'), std::string::npos); // "?" alone, no CR
  ASSERT_TRUE(PumpUntil([&] { return panel(1) == U("Fréza: Idle"); }));
  EXPECT_TRUE(sReadList->empty()); // so no stray "ok" to take a job line's place
}

TEST_F(Pump, RingOverrunLosesBytesButNotTheLink) {
  peer_.push(std::string(1500, 'x') + "\r\nok\r\n");
  ASSERT_TRUE(replies(1));
  EXPECT_EQ(*sReadList, std::vector<std::string>{"OK"});
  EXPECT_TRUE(console().contains(U("↓ ") + QString(1500 - 1024, 'X')));
  // The overrun note waits in the port's log and shows with the next send.
  f_->comSend("G4P0");
  EXPECT_TRUE(console().contains(U("Preplnenie bufera.")));
  EXPECT_TRUE(sIsConnected());
}

TEST_F(Pump, ReplyArrivesWithoutWaitingForTheTimer) {
  // The descriptor's watcher runs the pump as soon as bytes arrive: a
  // hundred round trips take far less than the timer's 100 ms each.
  f_->StartTimer->stop();
  for (int i = 0; i < 100; i++) {
    sReadList->clear();
    f_->comSend("G0X" + std::to_string(i));
    ASSERT_TRUE(replies(1, 2000)) << i;
  }
  EXPECT_EQ(peer_.lineCount(), 100u);
}

} // namespace
