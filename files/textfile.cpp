#include "files/textfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::vector<std::string> SplitTextLines(const std::string &bytes) {
  std::vector<std::string> lines;
  size_t i = 0;
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
    i = 3;
  std::string line;
  bool open = false; // a line has started and is not ended yet
  for (; i < bytes.size(); i++) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
        i++;
      lines.push_back(std::move(line));
      line.clear();
      open = false;
    } else {
      line += c;
      open = true;
    }
  }
  if (open)
    lines.push_back(std::move(line));
  return lines;
}

bool FileExists(const std::string &fName) {
  struct stat st;
  return !fName.empty() && stat(fName.c_str(), &st) == 0;
}

// Stores the Slovak reason of the failed call (errno) where the caller asked for it.
static bool Fail(std::string *error, const char *what, const std::string &fName) {
  if (error)
    *error = std::string(what) + " " + fName + ": " + std::strerror(errno);
  return false;
}

bool ReadTextLines(const std::string &fName, std::vector<std::string> &lines,
                   std::string *error) {
  const int fd = open(fName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return Fail(error, "Súbor sa nedá otvoriť", fName);
  std::string bytes;
  char buf[65536];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      const int err = errno;
      close(fd);
      errno = err;
      return Fail(error, "Súbor sa nedá čítať", fName);
    }
    if (n == 0)
      break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  lines = SplitTextLines(bytes);
  return true;
}

static bool WriteAll(int fd, const std::string &bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool WriteTextLines(const std::string &fName, const std::vector<std::string> &lines,
                    std::string *error) {
  std::string bytes;
  for (const std::string &l : lines) {
    bytes += l;
    bytes += "\r\n";
  }
  std::string tmp = fName + ".XXXXXX";
  const int fd = mkstemp(tmp.data());
  if (fd < 0)
    return Fail(error, "Súbor sa nedá zapísať", fName);
  fchmod(fd, 0644);
  bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
  int err = ok ? 0 : errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && std::rename(tmp.c_str(), fName.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    unlink(tmp.c_str());
    errno = err;
    return Fail(error, "Súbor sa nedá zapísať", fName);
  }
  return true;
}

std::string ExtractFileName(const std::string &fName) {
  const size_t slash = fName.find_last_of('/');
  return slash == std::string::npos ? fName : fName.substr(slash + 1);
}
