#include "machine/serialport.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

int Fd(TSerialHandle h) { return h == 0 ? -1 : static_cast<int>(h); }

// Errors that mean the device has left (unplugged, hung up, closed).
bool DeviceGone(int err) { return err == EIO || err == ENXIO || err == EBADF || err == ENODEV; }

speed_t SpeedCode(int32_t Speed) {
  switch (Speed) {
  case 1200: return B1200;
  case 2400: return B2400;
  case 4800: return B4800;
  case 9600: return B9600;
  case 19200: return B19200;
  case 38400: return B38400;
  case 57600: return B57600;
  case 115200: return B115200;
  case 230400: return B230400;
  case 460800: return B460800;
  case 500000: return B500000;
  case 921600: return B921600;
  case 1000000: return B1000000;
  default: return B0;
  }
}

} // namespace

TSerialHandle SerOpen(const std::string &Device, SerOpenError *Why) {
  SerOpenError why = SerOpenError::None;
  int fd = Device.empty() ? -1 : open(Device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    why = errno == EBUSY ? SerOpenError::Busy : SerOpenError::Absent;
  else if (!isatty(fd))
    why = SerOpenError::NotTerminal;
  else if (ioctl(fd, TIOCEXCL) != 0 || flock(fd, LOCK_EX | LOCK_NB) != 0)
    why = SerOpenError::Busy;
  if (why == SerOpenError::None && fd == 0) {
    // Descriptor 0 would read as "no handle": move it up.
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    close(fd);
    fd = moved;
    if (fd < 0)
      why = SerOpenError::Absent;
  }
  if (why != SerOpenError::None && fd >= 0) {
    close(fd);
    fd = -1;
  }
  if (Why)
    *Why = why;
  return fd < 0 ? 0 : static_cast<TSerialHandle>(fd);
}

bool SerSetParams(TSerialHandle Handle, int32_t Speed, int32_t Bits, char Parity, int32_t StopBits) {
  const int fd = Fd(Handle);
  const speed_t code = SpeedCode(Speed);
  termios t{};
  if (fd < 0 || code == B0 || Bits < 5 || Bits > 8 || tcgetattr(fd, &t) != 0)
    return false;
  cfmakeraw(&t);
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cflag |= Bits == 5 ? CS5 : Bits == 6 ? CS6 : Bits == 7 ? CS7 : CS8;
  if (Parity == 'E' || Parity == 'O')
    t.c_cflag |= PARENB | (Parity == 'O' ? PARODD : 0);
  if (StopBits == 2)
    t.c_cflag |= CSTOPB;
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  // One byte satisfies a read, so with O_NONBLOCK "nothing yet" is EAGAIN
  // and a zero count means the line hung up.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  if (cfsetispeed(&t, code) != 0 || cfsetospeed(&t, code) != 0 || tcsetattr(fd, TCSANOW, &t) != 0)
    return false;
  tcflush(fd, TCIFLUSH);
  return true;
}

ptrdiff_t SerRead(TSerialHandle Handle, void *Buffer, size_t Count) {
  const int fd = Fd(Handle);
  if (fd < 0)
    return SerGone;
  if (Count == 0)
    return 0;
  for (;;) {
    const ssize_t n = read(fd, Buffer, Count);
    if (n > 0)
      return n;
    if (n == 0)
      return SerGone; // hang-up: the other end is gone
    if (errno == EINTR)
      continue;
    return DeviceGone(errno) ? SerGone : 0;
  }
}

ptrdiff_t SerWrite(TSerialHandle Handle, const void *Buffer, size_t Count, int TimeoutMs) {
  const int fd = Fd(Handle);
  if (fd < 0)
    return SerGone;
  const auto *p = static_cast<const unsigned char *>(Buffer);
  size_t done = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
  while (done < Count) {
    const ssize_t n = write(fd, p + done, Count - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
      return DeviceGone(errno) ? SerGone : static_cast<ptrdiff_t>(done);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      break;
    pollfd pfd{fd, POLLOUT, 0};
    if (poll(&pfd, 1, static_cast<int>(left.count())) > 0 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)))
      return SerGone;
  }
  return static_cast<ptrdiff_t>(done);
}

bool SerFlush(TSerialHandle Handle) {
  const int fd = Fd(Handle);
  if (fd < 0)
    return false;
  while (tcdrain(fd) != 0) {
    if (errno != EINTR)
      return !DeviceGone(errno);
  }
  return true;
}

void SerClose(TSerialHandle Handle) {
  const int fd = Fd(Handle);
  if (fd < 0)
    return;
  // The exclusive mark belongs to the terminal, not to this descriptor: lift
  // it so that the port can be opened again while some other holder (a
  // getty, a test peer) keeps the device open. Closing drops the flock.
  ioctl(fd, TIOCNXCL);
  close(fd);
}

int SerDescriptor(TSerialHandle Handle) { return Fd(Handle); }
