#include "files/textfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Splits bytes handed over in pieces into lines that end at CR LF, CR or
// LF, skipping a UTF-8 byte-order mark at the start. A line longer than
// `maxLine` bytes stops it.
class TLineSplitter {
public:
  TLineSplitter(std::vector<std::string> &lines, size_t maxLine) : lines_(lines), maxLine_(maxLine) {}

  // False once a line is longer than maxLine (nothing more is taken).
  bool Add(std::string_view piece) {
    for (; bomSeen_ < 3 && !piece.empty(); piece.remove_prefix(1)) {
      if (piece[0] != Bom[bomSeen_])
        return EndBom() && Split(piece);
      bomSeen_++;
    }
    return Split(piece);
  }

  bool End() {
    if (!EndBom())
      return false;
    if (open_)
      lines_.push_back(std::move(line_));
    return true;
  }

private:
  static constexpr char Bom[] = "\xEF\xBB\xBF";

  // The bytes taken for a byte-order mark that turned out to be none are text.
  bool EndBom() {
    const size_t seen = bomSeen_;
    bomSeen_ = 3;
    return seen == 3 || Split(std::string_view(Bom, seen));
  }

  bool Split(std::string_view piece) {
    while (!piece.empty()) {
      if (afterCr_ && piece[0] == '\n') // the LF of a CR LF
        piece.remove_prefix(1);
      afterCr_ = false;
      const size_t end = std::min(piece.find_first_of("\r\n"), piece.size());
      if (line_.size() + end > maxLine_)
        return false;
      line_.append(piece.substr(0, end));
      open_ |= end > 0;
      if (end == piece.size())
        break;
      afterCr_ = piece[end] == '\r';
      lines_.push_back(std::move(line_));
      line_.clear();
      open_ = false;
      piece.remove_prefix(end + 1);
    }
    return true;
  }

  std::vector<std::string> &lines_;
  const size_t maxLine_;
  std::string line_;
  bool open_ = false;   // a line has started and is not ended yet
  bool afterCr_ = false; // the last byte taken was a CR
  size_t bomSeen_ = 0;  // bytes of the byte-order mark seen; 3 once decided
};

} // namespace

std::vector<std::string> SplitTextLines(const std::string &bytes) {
  std::vector<std::string> lines;
  TLineSplitter split(lines, std::string::npos);
  split.Add(bytes);
  split.End();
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

namespace {

// An open file, closed at the end of its scope (also when the lines read
// take more memory than there is).
struct TOpenFile {
  const int fd;
  ~TOpenFile() {
    if (fd >= 0)
      close(fd);
  }
};

} // namespace

bool ReadTextLines(const std::string &fName, std::vector<std::string> &lines, std::string *error,
                   size_t MaxLine, int64_t *LongLine) {
  if (LongLine)
    *LongLine = 0;
  // Only plain files: a pipe or device would block or never end.
  const TOpenFile file{open(fName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (file.fd < 0)
    return Fail(error, "Súbor sa nedá otvoriť", fName);
  struct stat st;
  if (fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return Fail(error, "Súbor sa nedá čítať", fName);
  }
  std::vector<std::string> got;
  TLineSplitter split(got, MaxLine);
  char buf[65536];
  bool fits = true;
  for (;;) {
    const ssize_t n = read(file.fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return Fail(error, "Súbor sa nedá čítať", fName);
    if (n == 0 || !(fits = split.Add(std::string_view(buf, static_cast<size_t>(n)))))
      break;
  }
  if (!fits || !split.End()) {
    if (LongLine)
      *LongLine = static_cast<int64_t>(got.size()) + 1;
    if (error)
      *error = "Riadok " + std::to_string(got.size() + 1) + " je dlhší ako " + std::to_string(MaxLine) +
               " znakov: " + fName;
    return false;
  }
  lines = std::move(got);
  return true;
}

static bool WriteAll(int fd, const char *data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

namespace {

// The file a name finally stands for: a symbolic link (or a chain of them)
// is followed to its target, which need not exist yet. False (errno ELOOP)
// for a loop of links.
bool ResolveLinks(const std::string &fName, std::string &target) {
  target = fName;
  for (int depth = 0; depth < 40; depth++) {
    struct stat st;
    if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
      return true;
    std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = readlink(target.c_str(), link.data(), link.size());
    if (n < 0)
      return false;
    link.resize(static_cast<size_t>(n));
    const size_t slash = target.find_last_of('/');
    if (link.empty() || link[0] == '/' || slash == std::string::npos)
      target = link;
    else
      target = target.substr(0, slash + 1) + link;
  }
  errno = ELOOP;
  return false;
}

// The mode a new file gets under the umask (reading the umask means setting
// it; the program has one thread).
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

} // namespace

int CreateTemporary(const std::string &target, std::string &tmp) {
  const size_t slash = target.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  static unsigned serial = 0;
  for (int attempt = 0; attempt < 100; attempt++) {
    char name[32];
    std::snprintf(name, sizeof name, ".tf%05u%04u.tmp", static_cast<unsigned>(getpid()) % 100000u,
                  serial++ % 10000u);
    tmp = folder + name;
    const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST)
      return fd;
  }
  return -1;
}

bool WriteFileBytes(const std::string &fName, const char *data, size_t size, std::string *error) {
  std::string target;
  if (fName.empty()) {
    errno = ENOENT;
    return Fail(error, "Súbor sa nedá zapísať", fName);
  }
  if (!ResolveLinks(fName, target))
    return Fail(error, "Súbor sa nedá zapísať", fName);
  struct stat old;
  const bool exists = stat(target.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) {
    errno = EISDIR;
    return Fail(error, "Súbor sa nedá zapísať", fName);
  }
  // A file the user may not write is refused, not replaced behind his back.
  if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    return Fail(error, "Súbor sa nedá zapísať", fName);
  std::string tmp;
  const int fd = CreateTemporary(target, tmp);
  if (fd < 0)
    return Fail(error, "Súbor sa nedá zapísať", fName);
  // The new file keeps the owner (when allowed) of the old.
  if (exists && fchown(fd, old.st_uid, old.st_gid) != 0) {
    // Only root may give a file away; anybody else keeps his own file.
  }
  // Private while the bytes go in; the target's mode (the old file's, or a
  // new file's under the umask) only just before it takes the target's place.
  const mode_t mode = exists ? old.st_mode & 07777 : NewFileMode();
  bool ok = WriteAll(fd, data, size) && fsync(fd) == 0 && fchmod(fd, mode) == 0;
  int err = ok ? 0 : errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && std::rename(tmp.c_str(), target.c_str()) != 0) {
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

bool WriteTextLines(const std::string &fName, const std::vector<std::string> &lines,
                    std::string *error) {
  std::string bytes;
  size_t total = 0;
  for (const std::string &l : lines)
    total += l.size() + 2;
  bytes.reserve(total);
  for (const std::string &l : lines) {
    bytes += l;
    bytes += "\r\n";
  }
  return WriteFileBytes(fName, bytes.data(), bytes.size(), error);
}

std::string ExtractFileName(const std::string &fName) {
  const size_t slash = fName.find_last_of('/');
  return slash == std::string::npos ? fName : fName.substr(slash + 1);
}

std::string ExtractFileExt(const std::string &fName) {
  const size_t dot = fName.find_last_of("./");
  return dot == std::string::npos || fName[dot] == '/' ? std::string() : fName.substr(dot);
}

std::string ChangeFileExt(const std::string &fName, const std::string &ext) {
  return fName.substr(0, fName.size() - ExtractFileExt(fName).size()) + ext;
}
