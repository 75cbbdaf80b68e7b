// The platform's serial facility: a small POSIX (termios) layer with just
// the operations the machine link uses. A handle is the port's descriptor;
// 0 means no port.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

using TSerialHandle = uint64_t;

// Why an open gave no handle.
enum class SerOpenError { None, Absent, NotTerminal, Busy };

// Opens a device by name for exclusive reading and writing (TIOCEXCL plus a
// non-blocking flock, so a second opener is refused). A path that is not a
// terminal is closed again and refused. 0 when the port cannot be had;
// `Why`, when given, tells the reason.
TSerialHandle SerOpen(const std::string &Device, SerOpenError *Why = nullptr);

// Raw 8N1-style set-up: speed, data bits (5..8), parity ('N', 'E', 'O'),
// stop bits (1, 2), no flow control. Input that was waiting before is
// dropped: it belongs to an earlier conversation (an old greeting, a late
// "ok"). False when the speed is not one the platform knows or the terminal
// refuses the settings.
bool SerSetParams(TSerialHandle Handle, int32_t Speed, int32_t Bits, char Parity, int32_t StopBits);

// Result of a read or write: the count moved, or that the device is gone
// (it was unplugged or the descriptor is no longer valid).
constexpr ptrdiff_t SerGone = -1;

// Copies at most `Count` bytes that have already arrived; 0 when nothing
// has, SerGone when the device is gone. Never waits.
ptrdiff_t SerRead(TSerialHandle Handle, void *Buffer, size_t Count);

// Writes the whole block, looping over partial writes and waiting for the
// driver to take more, at most `TimeoutMs` in all. Returns the count
// written (less than Count only on time-out) or SerGone.
ptrdiff_t SerWrite(TSerialHandle Handle, const void *Buffer, size_t Count, int TimeoutMs = 30000);

// Waits until the driver has sent what was written. False when the device is gone.
bool SerFlush(TSerialHandle Handle);

void SerClose(TSerialHandle Handle);

// The descriptor behind a handle (for a readiness notifier), -1 for none.
int SerDescriptor(TSerialHandle Handle);
