// qSerial: the program's one serial port to the machine. It opens a port by
// name at a chosen speed (8N1, no flow control), keeps what arrives in a
// 1024-byte receive ring that callers read as separator-terminated lines,
// writes raw bytes, keeps a log of its own messages and searches for
// available ports by trial opening. It knows nothing of the firmware.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t sBufSize = 1024;    // receive ring
constexpr int32_t sRdBufSize = 256;   // one poll's scratch buffer
constexpr int32_t sPortArraySize = 101;

extern bool cnt;                      // connected
extern uint64_t sPort;                // handle of the open port, 0 when none
extern std::string sDev;              // device name of the last attempt
extern int32_t sSpeed, sBit, sStop;   // line settings of the last attempt
extern char sPar;                     // always 'N' (no parity)
extern uint8_t sRdBuf[sRdBufSize];
extern int32_t sRdBufP;
extern uint8_t sBuf[sBufSize];
extern int32_t sWrPtr, sRdPtr;
extern bool sEOB;                     // no complete line left in the ring
extern std::vector<std::string> *sDbg; // the module's log, flushed by the console
extern std::string sPortArray[sPortArraySize];
extern int32_t sPortLength;

// Device names the port search tries, in order: "COM1".."COM10", then
// /dev/ttyUSB, /dev/ttyACM, /dev/rfcomm and /dev/ttyS with 0..9.
extern std::vector<std::string> sPortCandidates;
std::vector<std::string> sDefaultPortCandidates();

// Called just before the port's descriptor is closed, whatever closes it
// (disconnect, a new connect, the device vanishing): a readiness watcher on
// the descriptor must let go of it first.
extern void (*sOnClose)();
// Called with the bytes of every write that reached the port (the machine
// link keeps account of the lines the firmware will answer).
extern void (*sOnSend)(const std::string &Bytes);

void sInit();
void sFree();
bool sIsConnected();
bool sConnect(const std::string &COMStr, int32_t COMSpeed);
void sDisconnect();
// Polls the port once (at most 256 bytes); true when new bytes entered the ring.
bool sQuery();
// The next complete line (without the separator), or "" with sEOB set.
std::string sRead(char SepareChar);
// Writes the bytes of Text unchanged; false when nothing or not all went out.
bool sSend(const std::string &Text);
void sRefreshPortList();

// Stores received bytes in the ring as a poll does (bytes 0..10 dropped,
// overrun logged); true when any byte was stored.
bool sRingStore(const uint8_t *Data, size_t Count);
// The open port's descriptor (for a readiness watcher), -1 when closed.
int sDescriptor();
