// The console sheet end to end: connecting, the command line, the
// special-command menu, the port search and an unplugged device.
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

#include "machine/console.h"
#include "machine/receivepump.h"
#include "machine/serialport.h"
#include "tests/machine/machine_fixture.h"

namespace {

std::string Hex8(uint64_t h) {
  char t[24];
  std::snprintf(t, sizeof t, "%08llX", static_cast<unsigned long long>(h));
  return t;
}

TEST_F(MachineLink, ConnectAndDisconnectShowTheLogAndTheButton) {
  EXPECT_EQ(f_->comConnect->text(), U("Pripojiť"));
  EXPECT_FALSE(f_->StartTimer->isActive());
  connectPort();
  EXPECT_EQ(f_->comConnect->text(), U("Odpojiť"));
  EXPECT_TRUE(f_->StartTimer->isActive());
  EXPECT_EQ(f_->StartTimer->interval(), 100);
  EXPECT_EQ(console(), QStringList{QString::fromStdString("Pripojeny na port: " + peer_.device() + " [" +
                                                          Hex8(sPort) + "h].")});
  f_->comConnect->click();
  EXPECT_FALSE(sIsConnected());
  EXPECT_EQ(f_->comConnect->text(), U("Pripojiť"));
  EXPECT_FALSE(f_->StartTimer->isActive());
  EXPECT_EQ(lastConsoleLine(), "Odpojene.");

  // A speed that is no number connects at 115200.
  f_->comSpeed->setEditable(true);
  f_->comSpeed->setEditText("fast");
  connectPort();
  EXPECT_EQ(sSpeed, 115200);
}

TEST_F(MachineLink, FailedConnectLeavesTheSheetDisconnected) {
  f_->comPort->setEditText("/dev/ttyNoSuchPort3");
  f_->comConnect->click();
  EXPECT_FALSE(sIsConnected());
  EXPECT_EQ(f_->comConnect->text(), U("Pripojiť"));
  EXPECT_FALSE(f_->StartTimer->isActive());
  EXPECT_EQ(console(), QStringList{"Nepodarilo sa otvorit port: /dev/ttyNoSuchPort3."});

  // Enter with nothing to connect to: the failure shows, nothing is sent,
  // the line is emptied anyway.
  f_->comStatus->clear();
  QTest::keyClicks(f_->comTerminal, "G0X1");
  QTest::keyClick(f_->comTerminal, Qt::Key_Return);
  EXPECT_EQ(console(), QStringList{"Nepodarilo sa otvorit port: /dev/ttyNoSuchPort3."});
  EXPECT_EQ(panel(0), U("Port nie je pripojený."));
  EXPECT_EQ(f_->comTerminal->text(), "");
}

TEST_F(MachineLink, CommandLineSendsAndTheOkMarksIt) {
  QTest::keyClicks(f_->comTerminal, "g0 x1");
  QTest::keyClick(f_->comTerminal, Qt::Key_Return); // connects first
  ASSERT_TRUE(sIsConnected());
  EXPECT_EQ(f_->comTerminal->text(), "");
  ASSERT_TRUE(replies(1));
  EXPECT_EQ(peer_.lines(), std::vector<std::string>{"g0 x1"});
  EXPECT_EQ(*sReadList, std::vector<std::string>{"OK"});
  EXPECT_EQ(lastConsoleLine(), U("√ g0 x1")); // the ok adds no line of its own
  EXPECT_EQ(panel(3), "↓ OK       ");

  // An empty line goes out as a lone CR and echoes the bare arrow.
  sReadList->clear();
  QTest::keyClick(f_->comTerminal, Qt::Key_Return);
  ASSERT_TRUE(replies(1));
  // The first command after the open asks "?": this controller answers at
  // once, so it did not restart and nothing waits for a greeting.
  EXPECT_EQ(peer_.received(), "?g0 x1\r\r");
  EXPECT_EQ(lastConsoleLine(), U("√ "));

  // With "show OK" on, the arrow stays and the ok gets its line.
  f_->mgsOKEn->setChecked(true);
  sReadList->clear();
  f_->comSend("G4P0");
  ASSERT_TRUE(replies(1));
  EXPECT_EQ(console().mid(console().size() - 2), (QStringList{U("↑ G4P0"), U("↓ OK")}));
}

TEST_F(MachineLink, BusyMachineRefusesTypedLines) {
  connectPort();
  BusyTask = MachineTask::Job;
  QTest::keyClicks(f_->comTerminal, "G0X5");
  QTest::keyClick(f_->comTerminal, Qt::Key_Return);
  menuItem("MenuItem35")->trigger(); // "$X" is a line: refused too
  menuItem("MenuItem27")->trigger(); // feed hold always goes
  BusyTask = MachineTask::None;
  ASSERT_TRUE(PumpUntil([&] { return peer_.realtime() == "?!"; })) << "the status query after the open, then the hold";
  PumpEvents(20);
  EXPECT_EQ(peer_.lineCount(), 0u);
  EXPECT_EQ(f_->comTerminal->text(), "");
}

TEST_F(MachineLink, SpecialCommandsSendTheirBytes) {
  connectPort();
  // Real-time bytes go out alone: no CR, no console line, no "ok" to follow.
  for (const char *item : {"comPupupMenu", "MenuItem28", "MenuItem29", "MenuItem26", "MenuItem27"})
    menuItem(item)->trigger();
  // (The first is preceded by the status query of the first command after the open.)
  ASSERT_TRUE(PumpUntil([&] { return peer_.received().size() == 6; }));
  EXPECT_EQ(peer_.received(), std::string("?\x18\x84\x85~!"));
  EXPECT_EQ(peer_.lineCount(), 0u);
  for (const QString &line : console())
    EXPECT_FALSE(line.startsWith(U("↑"))) << line.toStdString();

  // "$" commands are lines with a CR and no echo; the three items the menu
  // had left without action send their commands like their neighbours.
  peer_.clearRecords();
  for (const char *item : {"MenuItem31", "MenuItem32", "MenuItem33", "MenuItem34", "MenuItem35",
                           "MenuItem36", "MenuItem37", "MenuItem38", "MenuItem39", "MenuItem40",
                           "MenuItem41"})
    menuItem(item)->trigger();
  ASSERT_TRUE(peer_.waitForLines(11, 3000));
  EXPECT_EQ(peer_.lines(), (std::vector<std::string>{"$#", "$G", "$C", "$H", "$X", "$I", "$N",
                                                     "$RST=$", "$RST=#", "$RST=*", "$SLP"}));
  EXPECT_EQ(peer_.realtime(), "");

  // "AT" from the menu: A, T, CR, LF, echoed as the command alone.
  peer_.clearRecords();
  menuItem("MenuItem46")->trigger();
  ASSERT_TRUE(PumpUntil([&] { return peer_.received().size() == 4; }));
  EXPECT_EQ(peer_.received(), "AT\r\n");
  EXPECT_TRUE(console().contains(U("↑ AT")) || console().contains(U("√ AT")));
}

TEST_F(MachineLink, MenuConnectsFirstWhenDisconnected) {
  menuItem("MenuItem32")->trigger();
  ASSERT_TRUE(sIsConnected());
  ASSERT_TRUE(peer_.waitForLines(1, 3000));
  EXPECT_EQ(peer_.lines(), std::vector<std::string>{"$G"});
  EXPECT_TRUE(console().first().startsWith("Pripojeny na port: "));
}

TEST_F(MachineLink, JdySpeedSwitchEndsDisconnectedAtTheNewSpeed) {
  peer_.setResponder([](const std::string &line) -> std::optional<std::vector<std::string>> {
    if (line == "AT+BAUD8")
      return std::vector<std::string>{"+BAUD=8", "OK"};
    return std::nullopt;
  });
  f_->comSpeed->setCurrentIndex(0);
  connectPort();
  menuItem("MenuItem47")->trigger();
  EXPECT_FALSE(sIsConnected());
  EXPECT_EQ(f_->comSpeed->currentText(), "115200");
  EXPECT_EQ(peer_.received(), "AT+BAUD8\r\n");
  const QStringList lines = console();
  EXPECT_TRUE(lines.contains(" JDY33.BAUD = 115200"));
  EXPECT_TRUE(lines.contains(U("↓ +BAUD=8"))); // read by the pump run inside the switch
  EXPECT_EQ(lines.last(), "Odpojene.");

  menuItem("MenuItem48")->trigger(); // connects at 115200 first, then switches to 9600
  EXPECT_FALSE(sIsConnected());
  EXPECT_EQ(f_->comSpeed->currentText(), "9600");
  const auto sent = peer_.lines(); // CR and LF end a line each
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[sent.size() - 2], "AT+BAUD4");
}

// The switch's half-second wait for the module's answer handles events as
// every wait of the machine link does: other commands refuse meanwhile,
// Stop ends it, and the switch still ends as it should.
TEST_F(MachineLink, JdySpeedSwitchWaitsWithoutFreezingTheWindow) {
  f_->comSpeed->setCurrentIndex(0);
  connectPort();
  std::string during;
  QTimer t;
  QObject::connect(&t, &QTimer::timeout, [&] {
    if (during.empty() && peer_.lineCount() >= 1) {
      f_->spBtnUp->click(); // a jog would take the module's answer
      during = panel(0).toStdString();
      f_->gsStop->click();
    }
  });
  t.start(2);
  menuItem("MenuItem47")->trigger();
  t.stop();
  EXPECT_EQ(during, "Fréza pracuje: príkaz nie je možný, kým nedokončí prácu.");
  EXPECT_EQ(peer_.lines(), (std::vector<std::string>{"AT+BAUD8", ""})) << "the jog went out"; // CR and LF
  EXPECT_FALSE(sIsConnected());
  EXPECT_EQ(f_->comSpeed->currentText(), "115200");
}

TEST_F(MachineLink, ForceContinueAndControlSheet) {
  ForceOK = false;
  f_->comOK->click();
  EXPECT_TRUE(ForceOK);
  f_->comControl->click();
  EXPECT_EQ(f_->pcSender->currentIndex(), 3);
}

TEST_F(MachineLink, PortSearchListsFoundDevicesAndConnectsNothing) {
  GrblPeer other;
  sPortCandidates = {"/dev/ttyNoSuch9", other.device(), peer_.device()};
  f_->comStatus->appendPlainText("old");
  f_->comRefresh->click();
  EXPECT_FALSE(sIsConnected());
  ASSERT_EQ(f_->comPort->count(), 2);
  EXPECT_EQ(f_->comPort->itemText(0).toStdString(), other.device());
  EXPECT_EQ(f_->comPort->itemText(1).toStdString(), peer_.device());
  EXPECT_EQ(f_->comPort->currentText().toStdString(), other.device());
  EXPECT_EQ(console(), (QStringList{U("Najdený: ") + QString::fromStdString(other.device()),
                                    U("Najdený: ") + QString::fromStdString(peer_.device())}));
  EXPECT_EQ(panel(0), U("Najdené: 2"));

  // Connected: the search does nothing at all.
  connectPort();
  const QStringList before = console();
  f_->comRefresh->click();
  EXPECT_EQ(console(), before);
  EXPECT_EQ(f_->comPort->count(), 2);

  // Nothing to find.
  f_->comConnect->click();
  sPortCandidates = {"/dev/ttyNoSuch9"};
  f_->comRefresh->click();
  EXPECT_EQ(f_->comPort->count(), 0);
  EXPECT_EQ(panel(0), U("Najdené: 0"));
}

TEST(MachineLinkStart, PortSearchAtStartWhenTheOptionIsOn) {
  GrblPeer peer;
  sPortCandidates = {peer.device()};
  WindowFixture window;
  WriteBytes(window.dir().file("Tarnfel2.cfg"),
             "{ Configure file for application Tarnfel }\r\n { mgsLesonPort }\r\nOn\r\n");
  TForm1 &f = window.start();
  EXPECT_EQ(f.comPort->currentText().toStdString(), peer.device());
  EXPECT_FALSE(sIsConnected());
  window.close();
  sPortCandidates = sDefaultPortCandidates();
}

TEST_F(MachineLink, UnpluggedDeviceClosesThePortAndTheWindowGoesOn) {
  connectPort();
  f_->comMonitor->setChecked(true);
  peer_.unplug();
  ASSERT_TRUE(PumpUntil([] { return !sIsConnected(); }));
  PumpEvents(10);
  EXPECT_EQ(f_->comConnect->text(), U("Pripojiť"));
  EXPECT_FALSE(f_->StartTimer->isActive());
  const QStringList lines = console();
  EXPECT_TRUE(lines.contains(U("Spojenie s portom prerušené: ") + QString::fromStdString(peer_.device()) + "."));
  EXPECT_EQ(lines.last(), "Odpojene.");

  // Still responsive: a send says the port is closed, a new device connects.
  EXPECT_FALSE(f_->comSend("G0X0"));
  EXPECT_EQ(panel(0), U("Port nie je pripojený."));
  GrblPeer replacement;
  f_->comPort->setEditText(QString::fromStdString(replacement.device()));
  connectPort();
  f_->comSend("G0X0");
  ASSERT_TRUE(replies(1));
  EXPECT_EQ(replacement.lines(), std::vector<std::string>{"G0X0"});
}

TEST_F(MachineLink, DeviceGoneDuringASendIsNoticed) {
  connectPort();
  peer_.unplug();
  // The send finds the device gone before any poll did.
  EXPECT_FALSE(f_->comSend("G0X1"));
  EXPECT_FALSE(sIsConnected());
  EXPECT_EQ(f_->comConnect->text(), U("Pripojiť"));
  EXPECT_FALSE(console().contains(U("↑ G0X1")));
}

} // namespace

namespace {

TEST_F(MachineLink, ClickingAConsoleLineShowsItOnTheTipsPanel) {
  f_->show();
  f_->PageControl->setCurrentIndex(7);
  f_->comStatus->clear();
  DispTips("before");
  QTest::mouseClick(f_->comStatus->viewport(), Qt::LeftButton);
  EXPECT_EQ(panel(3), "before       "); // an empty console shows nothing
  f_->comStatus->appendPlainText(U("↑ G0X1"));
  f_->comStatus->appendPlainText(U("↓ ERROR:20 - Nepodporovaný alebo neplatný príkaz GCode."));
  const QRect second = f_->comStatus->cursorRect(QTextCursor(f_->comStatus->document()->findBlockByNumber(1)));
  QTest::mouseClick(f_->comStatus->viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(panel(3), U("↓ ERROR:20 - Nepodporovaný alebo neplatný príkaz GCode.       "));
}

TEST_F(MachineLink, ConsoleKeepsTheNewestLines) {
  for (int i = 0; i < ConsoleLineLimit + 500; i++)
    ConsoleAppend("line " + std::to_string(i));
  EXPECT_EQ(f_->comStatus->blockCount(), ConsoleLineLimit);
  EXPECT_EQ(console().first(), "line 500");
  ConsoleAppend("↑ G0X1");
  DispatchMachineLine("ok");
  EXPECT_EQ(lastConsoleLine(), U("√ G0X1"));
}

TEST_F(MachineLink, ClosingTheWindowDisconnects) {
  connectPort();
  window_.close();
  EXPECT_FALSE(sIsConnected());
  const TSerialHandle h = SerOpen(peer_.device()); // free for the next program
  EXPECT_NE(h, 0u);
  SerClose(h);
}

} // namespace
