/*
 * Keeps the program's single serial connection in shared globals. sConnect opens and configures
 * the port. sQuery polls raw bytes through the scratch buffer into the receive ring, and sRead
 * hands them out as lines. sSend writes text, and sRefreshPortList finds ports by connecting to
 * each candidate in turn. Losing the device mid-read or mid-write drops `cnt` through PortLost, so
 * every later call sees a closed link.
 */
#include "machine/qserial.h"

#include <cstdio>
#include <cstring>

#include "machine/serialport.h"

bool cnt = false;
uint64_t sPort = 0;
std::string sDev;
int32_t sSpeed = 115200, sBit = 8, sStop = 1;
char sPar = 'N';
// Shared scratch space: sQuery reads into it and sSend copies short texts through it, so its
// contents belong to whichever call ran last.
uint8_t sRdBuf[sRdBufSize];
int32_t sRdBufP = 0;
uint8_t sBuf[sBufSize];
int32_t sWrPtr = 0, sRdPtr = 0;
bool sEOB = true;
std::vector<std::string> *sDbg = nullptr;
std::string sPortArray[sPortArraySize];
int32_t sPortLength = 0;
std::vector<std::string> sPortCandidates = sDefaultPortCandidates();
void (*sOnClose)() = nullptr;
void (*sOnSend)(const std::string &Bytes) = nullptr;

namespace {

// Messages are dropped rather than stored while no log exists, before sInit or after sFree.
void Log(const std::string &Text) {
  if (sDbg)
    sDbg->push_back(Text);
}

// sOnClose is called even when no handle is open; only the SerClose step is skipped for a zero
// handle.
void ClosePort() {
  if (sOnClose)
    sOnClose();
  if (sPort != 0)
    SerClose(sPort);
}

// The device vanished under an open port: close it and say so, so that
// callers see `cnt` fall and the user can connect again.
void PortLost() {
  cnt = false;
  ClosePort();
  // Zeroed after the close so that no later close reaches the vanished handle.
  sPort = 0;
  Log("Spojenie s portom prerušené: " + sDev + ".");
  Log("Odpojene.");
}

std::string HandleHex(uint64_t h) {
  char text[24];
  // Pads to at least eight uppercase hex digits, so handle 0x1A4 prints as 000001A4; 24 bytes also
  // hold all 16 digits of any 64-bit value.
  std::snprintf(text, sizeof text, "%08llX", static_cast<unsigned long long>(h));
  return text;
}

std::string ShortPortName(const std::string &Name) {
  // rfind at position 0 is a prefix test: /dev/ttyUSB0 becomes ttyUSB0, while COM3 is returned
  // unchanged.
  return Name.rfind("/dev/", 0) == 0 ? Name.substr(5) : Name;
}

} // namespace

// Ten COM names plus four prefixes with ten numbers each make 50 names, within the 101 result
// slots.
std::vector<std::string> sDefaultPortCandidates() {
  std::vector<std::string> names;
  for (int i = 1; i <= 10; i++)
    names.push_back("COM" + std::to_string(i));
  for (const char *prefix : {"/dev/ttyUSB", "/dev/ttyACM", "/dev/rfcomm", "/dev/ttyS"})
    for (int i = 0; i <= 9; i++)
      names.push_back(prefix + std::to_string(i));
  return names;
}

// Resets the state without closing any open port; the log vector is created once and only cleared
// on later calls.
void sInit() {
  if (!sDbg)
    sDbg = new std::vector<std::string>;
  sDbg->clear();
  cnt = false;
  sPort = 0;
  sRdPtr = sWrPtr = 0;
  sEOB = true;
  sPortLength = 0;
}

void sFree() {
  if (cnt)
    sDisconnect();
  delete sDbg;
  sDbg = nullptr;
}

bool sIsConnected() { return cnt; }

int sDescriptor() { return cnt ? SerDescriptor(sPort) : -1; }

// The ring is emptied before opening so that bytes left from an earlier port are never read as
// replies from this one.
bool sConnect(const std::string &COMStr, int32_t COMSpeed) {
  if (cnt) {
    cnt = false;
    ClosePort();
    Log("Odpojene.");
  }
  sPar = 'N';
  sSpeed = COMSpeed == 0 ? 115200 : COMSpeed;
  sBit = 8;
  sStop = 1;
  std::memset(sBuf, 0, sizeof sBuf);
  sRdPtr = sWrPtr = 0;
  sEOB = true;
  sDev = COMStr;
  SerOpenError why = SerOpenError::None;
  sPort = SerOpen(sDev, &why);
  if (sPort == 0) {
    Log("Nepodarilo sa otvorit port: " + sDev + ".");
    if (why == SerOpenError::NotTerminal)
      Log("Zariadenie " + sDev + " nie je sériový port.");
    return false;
  }
  if (!SerSetParams(sPort, sSpeed, sBit, sPar, sStop)) {
    // Nothing talks to a port whose line settings did not take.
    SerClose(sPort);
    sPort = 0;
    Log("Nepodarilo sa nastaviť port: " + sDev + " (" + std::to_string(sSpeed) + " Bd).");
    return false;
  }
  Log("Pripojeny na port: " + sDev + " [" + HandleHex(sPort) + "h].");
  cnt = true;
  return true;
}

void sDisconnect() {
  if (!cnt)
    return;
  cnt = false;
  ClosePort();
  Log("Odpojene.");
}

// Input ok followed by CR and LF stores o, k and CR (13) but drops LF (10), so lines end at CR.
// After an overrun is logged, writing continues over the unread bytes.
bool sRingStore(const uint8_t *Data, size_t Count) {
  const int32_t before = sWrPtr;
  for (size_t i = 0; i < Count; i++) {
    if (Data[i] <= 10)
      continue; // NUL, line feed and the other low controls never enter the ring
    sBuf[sWrPtr] = Data[i];
    sWrPtr = (sWrPtr + 1) % sBufSize;
    if (sWrPtr == sRdPtr)
      Log("Preplnenie bufera.");
  }
  // No change means nothing passed the filter, for example a read of only line feeds; sEOB then
  // keeps its value.
  if (sWrPtr == before)
    return false;
  sEOB = false;
  return true;
}

bool sQuery() {
  if (!cnt)
    return false;
  const ptrdiff_t n = SerRead(sPort, sRdBuf, sizeof sRdBuf);
  if (n == SerGone) {
    sRdBufP = 0;
    PortLost();
    return false;
  }
  sRdBufP = static_cast<int32_t>(n);
  return sRingStore(sRdBuf, static_cast<size_t>(n));
}

// The read position moves only past a complete line. With a ring holding ok, CR, a and b, the
// first call returns ok; the second reaches the write position, returns empty and leaves ab for a
// later call.
std::string sRead(char SepareChar) {
  std::string line;
  int32_t p = sRdPtr;
  for (;;) {
    if (p == sWrPtr) {
      sEOB = true;
      return {};
    }
    const char c = static_cast<char>(sBuf[p]);
    p = (p + 1) % sBufSize;
    if (c == SepareChar) {
      sRdPtr = p;
      return line;
    }
    line += c;
  }
}

bool sSend(const std::string &Text) {
  if (!cnt) {
    Log("Nemozno odoslat data. Rozhranie nie je pripojene.");
    return false;
  }
  // Short texts pass the scratch buffer as they always did; a longer one
  // goes out whole from the text itself.
  const uint8_t *data = reinterpret_cast<const uint8_t *>(Text.data());
  // The strict comparison leaves room for the terminating zero: 255 bytes go through sRdBuf, while
  // 256 go out straight from Text.
  if (Text.size() < sizeof sRdBuf) {
    sRdBufP = static_cast<int32_t>(Text.size());
    std::memcpy(sRdBuf, Text.data(), Text.size());
    sRdBuf[Text.size()] = 0;
    data = sRdBuf;
  }
  const ptrdiff_t n = SerWrite(sPort, data, Text.size());
  if (n == SerGone || !SerFlush(sPort)) {
    PortLost();
    return false;
  }
  // The hook sees only the prefix actually written, and nothing when no byte went out.
  if (sOnSend && n > 0)
    sOnSend(static_cast<size_t>(n) == Text.size() ? Text : Text.substr(0, static_cast<size_t>(n)));
  return static_cast<size_t>(n) == Text.size();
}

void sRefreshPortList() {
  if (cnt)
    return;
  sPortLength = 0;
  for (const std::string &name : sPortCandidates) {
    if (sPortLength >= sPortArraySize)
      break;
    // Each trial is a full connect and disconnect, so it writes its own log lines and calls
    // sOnClose.
    if (!sConnect(name, 115200))
      continue;
    sDisconnect();
    Log(" Nájdený: " + ShortPortName(name));
    sPortArray[sPortLength++] = name;
  }
}
