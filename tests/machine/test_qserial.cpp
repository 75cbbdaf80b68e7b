// The serial module over a real pseudo-terminal with the GRBL-like peer at
// the other end, and its receive ring on its own.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "machine/qserial.h"
#include "machine/serialport.h"
#include "tests/support/grblpeer.h"
#include "tests/support/tempdir.h"

namespace {

using Lines = std::vector<std::string>;

// Each test starts from sInit and the default candidate list. TearDown disconnects and clears
// sOnClose so a callback pointing at a dead local is never called later.
class SerialTest : public testing::Test {
protected:
  void SetUp() override {
    sInit();
    sPortCandidates = sDefaultPortCandidates();
    sOnClose = nullptr;
  }
  void TearDown() override {
    sDisconnect();
    sOnClose = nullptr;
    sPortCandidates = sDefaultPortCandidates();
  }
  // The log is copied and then cleared, so each check sees only the messages since the previous
  // one.
  Lines takeLog() {
    Lines l = *sDbg;
    sDbg->clear();
    return l;
  }
  // Polls until a complete line is in the ring, then returns it.
  static std::string nextLine(int ms = 2000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      // sEOB set means the ring holds no complete line, so sQuery must first pull more input from
      // the port.
      if (!sEOB || sQuery()) {
        std::string l = sRead('\r');
        // An empty result with sEOB clear is a real empty line from two CRs in a row; with sEOB
        // set it only means the line is not complete yet.
        if (!l.empty() || !sEOB)
          return l;
      }
      if (std::chrono::steady_clock::now() > end || !cnt)
        return "<timeout>";
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // The handle is printed as at least eight upper-case hex digits, the same form as the connect
  // log's "[...h]".
  static std::string Hex8(uint64_t h) {
    char t[24];
    std::snprintf(t, sizeof t, "%08llX", static_cast<unsigned long long>(h));
    return t;
  }
  GrblPeer peer_;
};

TEST_F(SerialTest, ConnectTalksToThePeerAndLogsTheHandle) {
  // Speed 0 falls back to 115200, as the next check shows.
  ASSERT_TRUE(sConnect(peer_.device(), 0));
  EXPECT_TRUE(sIsConnected());
  EXPECT_EQ(sSpeed, 115200);
  EXPECT_EQ(takeLog(), Lines{"Pripojeny na port: " + peer_.device() + " [" + Hex8(sPort) + "h]."});

  ASSERT_TRUE(sSend("G0X1\r"));
  EXPECT_EQ(nextLine(), "ok"); // "ok" CR LF: the CR ends the line, the LF never enters the ring
  ASSERT_TRUE(sSend("?"));
  EXPECT_EQ(nextLine(), "<Idle|MPos:1.000,0.000,0.000|FS:0,0|WCO:0.000,0.000,0.000>");
  EXPECT_EQ(peer_.lines(), Lines{"G0X1"});
  EXPECT_EQ(peer_.realtime(), "?");

  sDisconnect();
  EXPECT_FALSE(sIsConnected());
  EXPECT_EQ(takeLog(), Lines{"Odpojene."});
  // A second disconnect while already closed logs nothing.
  sDisconnect(); // nothing more to say
  EXPECT_TRUE(sDbg->empty());
}

TEST_F(SerialTest, OpenFailuresLeaveTheModuleDisconnected) {
  TempDir dir;
  // A regular file named like a port gets a second message saying it is not a serial port. The
  // check after the loop shows the failed open left its content as it was.
  WriteBytes(dir.file("COM3"), "not a port");
  struct Case {
    std::string device;
    Lines log;
  } cases[] = {
      {"/dev/ttyNoSuchPort7", {"Nepodarilo sa otvorit port: /dev/ttyNoSuchPort7."}},
      {"", {"Nepodarilo sa otvorit port: ."}},
      // A file typed as the port: nothing connects to it.
      {dir.file("COM3"),
       {"Nepodarilo sa otvorit port: " + dir.file("COM3") + ".",
        "Zariadenie " + dir.file("COM3") + " nie je sériový port."}},
      {dir.path().string(), {"Nepodarilo sa otvorit port: " + dir.path().string() + "."}},
  };
  for (const Case &c : cases) {
    EXPECT_FALSE(sConnect(c.device, 9600)) << c.device;
    EXPECT_FALSE(sIsConnected());
    EXPECT_EQ(takeLog(), c.log);
  }
  EXPECT_EQ(ReadBytes(dir.file("COM3")), "not a port");
  EXPECT_FALSE(sSend("x"));
  EXPECT_EQ(takeLog(), Lines{"Nemozno odoslat data. Rozhranie nie je pripojene."});
}

TEST_F(SerialTest, ReconnectClosesFirstAndStartsWithAnEmptyRing) {
  ASSERT_TRUE(sConnect(peer_.device(), 9600));
  EXPECT_EQ(sSpeed, 9600);
  peer_.push("half a li");
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // The loop polls until all 9 bytes of "half a li" are in the ring, giving up after two seconds.
  // With no CR, sRead yields nothing.
  while (sWrPtr < 9 && std::chrono::steady_clock::now() < end)
    sQuery();
  EXPECT_EQ(sRead('\r'), "");
  EXPECT_TRUE(sEOB);
  takeLog();

  int closes = 0;
  // The lambda captures nothing, so it reaches the local counter through a static pointer.
  static int *counter = nullptr;
  counter = &closes;
  sOnClose = [] { ++*counter; };
  ASSERT_TRUE(sConnect(peer_.device(), 0));
  // Connecting while connected closes first: sOnClose fires once and "Odpojene." is logged before
  // the new connect message.
  EXPECT_EQ(closes, 1);
  const Lines log = takeLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "Odpojene.");
  EXPECT_EQ(log[1].rfind("Pripojeny na port: ", 0), 0u);
  peer_.pushLine("fresh");
  // The unfinished "half a li" is gone; the ring starts empty after the reopen.
  EXPECT_EQ(nextLine(), "fresh");
}

// Bytes that reached the device while the port was closed (a late "ok", an
// old greeting) belong to an earlier conversation: an open drops them.
TEST_F(SerialTest, InputWaitingBeforeTheOpenIsDropped) {
  peer_.pushLine("ok");
  peer_.pushLine("Grbl 1.1h ['$' for help]");
  // The wait gives the pushed lines time to reach the device before the open, so the open has
  // something to drop.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(sConnect(peer_.device(), 0));
  peer_.pushLine("fresh");
  EXPECT_EQ(nextLine(), "fresh");
}

TEST_F(SerialTest, PortIsExclusiveWhileOpen) {
  ASSERT_TRUE(sConnect(peer_.device(), 0));
  SerOpenError why = SerOpenError::None;
  // While the module holds the port, a second open returns handle 0 and reports Busy; after
  // sDisconnect the same open succeeds.
  EXPECT_EQ(SerOpen(peer_.device(), &why), 0u);
  EXPECT_EQ(why, SerOpenError::Busy);
  sDisconnect();
  const TSerialHandle h = SerOpen(peer_.device(), &why);
  EXPECT_NE(h, 0u);
  SerClose(h);
}

TEST_F(SerialTest, UnknownSpeedIsRefusedAndClosed) {
  // 12345 Bd cannot be set, so the port is closed again, as the later exclusive open shows.
  EXPECT_FALSE(sConnect(peer_.device(), 12345));
  EXPECT_FALSE(sIsConnected());
  EXPECT_EQ(takeLog(), Lines{"Nepodarilo sa nastaviť port: " + peer_.device() + " (12345 Bd)."});
  // Closed for real: the exclusive open works again.
  EXPECT_TRUE(sConnect(peer_.device(), 0));
}

TEST_F(SerialTest, SendsGoOutWholeAndUnchanged) {
  ASSERT_TRUE(sConnect(peer_.device(), 0));
  std::string big;
  for (int i = 0; i < 3000; i++)
    big += "G1X" + std::to_string(i) + "\r"; // far beyond the scratch buffer and the pty queue
  ASSERT_TRUE(sSend(big));
  ASSERT_TRUE(sSend(std::string("\x18\x84\x85", 3)));
  ASSERT_TRUE(sSend("AT\r\n"));
  // 3002 is the 3000 G1 lines plus the CR and the LF of "AT\r\n".
  ASSERT_TRUE(peer_.waitForLines(3002, 5000));
  const std::string got = peer_.received();
  EXPECT_EQ(got.substr(0, big.size()), big);
  // The bytes arrive in the order sent, and the peer also files the three real-time bytes
  // separately.
  EXPECT_EQ(got.substr(big.size()), std::string("\x18\x84\x85", 3) + "AT\r\n");
  EXPECT_EQ(peer_.realtime(), std::string("\x18\x84\x85", 3));
}

TEST_F(SerialTest, UnpluggedDeviceClosesThePortAndSaysSo) {
  ASSERT_TRUE(sConnect(peer_.device(), 0));
  takeLog();
  bool closed = false;
  static bool *flag = nullptr;
  flag = &closed;
  sOnClose = [] { *flag = true; };
  peer_.unplug();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // Only sQuery notices the loss here; it closes the port, calls sOnClose and logs both messages.
  while (sIsConnected() && std::chrono::steady_clock::now() < end)
    sQuery();
  EXPECT_FALSE(sIsConnected());
  EXPECT_TRUE(closed);
  EXPECT_EQ(takeLog(), (Lines{"Spojenie s portom prerušené: " + peer_.device() + ".", "Odpojene."}));
  EXPECT_FALSE(sSend("G0X0\r"));
  EXPECT_EQ(takeLog(), Lines{"Nemozno odoslat data. Rozhranie nie je pripojene."});
}

TEST_F(SerialTest, SendToAnUnpluggedDeviceClosesThePort) {
  ASSERT_TRUE(sConnect(peer_.device(), 0));
  takeLog();
  peer_.unplug();
  // A send alone also detects the unplugged device and closes the port.
  EXPECT_FALSE(sSend("G0X0\r"));
  EXPECT_FALSE(sIsConnected());
  EXPECT_EQ(takeLog(), (Lines{"Spojenie s portom prerušené: " + peer_.device() + ".", "Odpojene."}));
}

TEST_F(SerialTest, PortSearchFindsDevicesInOrderAndLeavesThemClosed) {
  TempDir dir;
  WriteBytes(dir.file("COM1"), "");
  GrblPeer second;
  // The regular file COM1 and the missing device are skipped; the two ptys are found in candidate
  // order.
  sPortCandidates = {dir.file("COM1"), "/dev/ttyNoSuch0", second.device(), peer_.device()};
  sRefreshPortList();
  ASSERT_EQ(sPortLength, 2);
  EXPECT_EQ(sPortArray[0], second.device());
  EXPECT_EQ(sPortArray[1], peer_.device());
  EXPECT_FALSE(sIsConnected());
  const Lines log = takeLog();
  // substr(5) drops "/dev/", so the log names devices without that prefix.
  EXPECT_NE(std::find(log.begin(), log.end(), " Nájdený: " + second.device().substr(5)), log.end());
  EXPECT_EQ(log.back(), " Nájdený: " + peer_.device().substr(5));

  // While connected the search changes nothing.
  ASSERT_TRUE(sConnect(peer_.device(), 0));
  // A refresh while connected leaves sPortArray and sPortLength as they were.
  sPortCandidates = {second.device()};
  sRefreshPortList();
  EXPECT_EQ(sPortLength, 2);
  EXPECT_EQ(sPortArray[0], second.device());
  EXPECT_TRUE(sIsConnected());
}

TEST(SerialCandidates, FiftyNamesComNamesFirst) {
  const auto names = sDefaultPortCandidates();
  ASSERT_EQ(names.size(), 50u);
  // The ten COM names come first. The families that follow start at indices 10, 20 and 30, and
  // ttyS9 is last at 49.
  EXPECT_EQ(names[0], "COM1");
  EXPECT_EQ(names[9], "COM10");
  EXPECT_EQ(names[10], "/dev/ttyUSB0");
  EXPECT_EQ(names[20], "/dev/ttyACM0");
  EXPECT_EQ(names[30], "/dev/rfcomm0");
  EXPECT_EQ(names[49], "/dev/ttyS9");
}

// ---- The receive ring on its own ----

class Ring : public testing::Test {
protected:
  void SetUp() override { sInit(); }
  // sRingStore returns false when no byte of the input is kept.
  static bool store(const std::string &s) {
    return sRingStore(reinterpret_cast<const uint8_t *>(s.data()), s.size());
  }
  // The read that sets sEOB returns no line and is not added.
  static Lines readAll() {
    Lines out;
    for (;;) {
      std::string l = sRead('\r');
      if (sEOB)
        return out;
      out.push_back(l);
    }
  }
};

TEST_F(Ring, LinesSplitAtCarriageReturnsAndLowBytesAreDropped) {
  // The 10 bytes split at CRs. LF, NUL and 0x01 are dropped, so "\0x\x01y" becomes "xy".
  EXPECT_TRUE(store(std::string("ok\r\n\0x\x01y\r\r", 10)));
  EXPECT_FALSE(sEOB);
  EXPECT_EQ(readAll(), (Lines{"ok", "xy", ""})); // two CRs in a row give an empty line
  EXPECT_TRUE(sEOB);
  // Built from a C string, this text ends at the "\0", so only the two LFs are stored, and both
  // are dropped.
  EXPECT_FALSE(store("\n\n\0"));                // nothing storable: not new data
  EXPECT_TRUE(sEOB);
  EXPECT_TRUE(store("Žiadna \xC3\xA1\r"));   // multi-byte characters pass untouched
  EXPECT_EQ(readAll(), Lines{"Žiadna á"});
}

TEST_F(Ring, PartialLineWaitsForItsEnd) {
  store("<Idle|MPos:1.0");
  EXPECT_EQ(sRead('\r'), "");
  EXPECT_TRUE(sEOB);
  // sRdPtr stays 0, so the partial line is still there for the next store to complete.
  EXPECT_EQ(sRdPtr, 0);
  store("00,2.000,3.000>\r");
  EXPECT_EQ(readAll(), Lines{"<Idle|MPos:1.000,2.000,3.000>"});
}

TEST_F(Ring, OverrunIsLoggedAndTheRingCountsAsEmpty) {
  // 1023 bytes fit silently; one more triggers the overrun message and empties the ring, so only
  // "after" is read back.
  store(std::string(1023, 'a'));
  EXPECT_TRUE(sDbg->empty());
  store("b");
  EXPECT_EQ(*sDbg, Lines{"Preplnenie bufera."});
  store("after\r");
  EXPECT_EQ(readAll(), Lines{"after"});

  // A 2500-byte line overruns twice; what follows the last overrun is read back.
  sInit();
  // Traced: overruns at 1024 and at 2048 bytes each empty the ring, leaving 2500 - 2048 = 452 x's
  // before the CR.
  store(std::string(2500, 'x') + "\r");
  EXPECT_EQ(*sDbg, (Lines{"Preplnenie bufera.", "Preplnenie bufera."}));
  EXPECT_EQ(readAll(), Lines{std::string(2500 - 2048, 'x')});
}

TEST_F(Ring, WrapsAroundItsEnd) {
  for (int round = 0; round < 50; round++) {
    // The length grows by 7 dots per round modulo 90, so successive lines end at varying offsets
    // and wrap past the ring's end. Each line is read before the next, so nothing overruns.
    const std::string l = "line " + std::to_string(round) + std::string(round * 7 % 90, '.');
    store(l + "\r");
    EXPECT_EQ(readAll(), Lines{l});
  }
  EXPECT_TRUE(sDbg->empty());
}

} // namespace
