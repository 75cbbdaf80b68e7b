// The peer's port and threads: the pseudo-terminal, the reader that takes
// bytes and acts on real-time bytes at once, the pushes and the records.
// The firmware that answers lines is in grblpeer_firmware.cpp.
#include "tests/support/grblpeer.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

const char *const Greeting = "Grbl 1.1h ['$' for help]";

std::string Mm(double v) {
  char t[32];
  std::snprintf(t, sizeof t, "%.3f", v);
  return t;
}

std::string Triple(const double v[3]) { return Mm(v[0]) + "," + Mm(v[1]) + "," + Mm(v[2]); }

bool IsRealtime(unsigned char c) { return c == '?' || c == '~' || c == '!' || c == 0x18 || c >= 0x80; }

} // namespace

GrblPeer::GrblPeer() : settings_(defaultSettings()) {
  char name[128] = {};
  if (openpty(&master_, &cable_, name, nullptr, nullptr) != 0)
    return;
  device_ = name;
  // Raw both ways, so nothing is echoed or translated before the program
  // sets the line up itself. The peer keeps this slave descriptor open, like
  // a device that stays present between connections, unless it is to notice
  // the program opening the port (setGreetOnOpen).
  termios t{};
  tcgetattr(cable_, &t);
  cfmakeraw(&t);
  tcsetattr(cable_, TCSANOW, &t);
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  firmware_ = std::thread([this] { firmwareLoop(); });
  reader_ = std::thread([this] { readLoop(); });
}

GrblPeer::~GrblPeer() {
  stopThreads();
  if (master_ >= 0)
    close(master_);
  if (cable_ >= 0)
    close(cable_);
}

// ---- Reading ----

void GrblPeer::readLoop() {
  unsigned char buf[512];
  while (!stop_) {
    pollfd p{master_, POLLIN, 0};
    const int r = poll(&p, 1, 20);
    bool watching;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      watching = watchOpen_;
    }
    // Without a slave descriptor of its own the master reports a hang-up
    // while the program has the port closed. Bytes of an open port are
    // taken after the open is noticed: a controller restarts the moment its
    // port opens, before any byte can reach it.
    const bool hangUp = r > 0 && (p.revents & POLLHUP);
    if (watching && !hangUp)
      opened();
    if (r > 0 && (p.revents & POLLIN)) {
      const ssize_t n = read(master_, buf, sizeof buf);
      for (ssize_t i = 0; i < n; i++)
        takeByte(buf[i]);
    }
    if (watching && hangUp) {
      std::lock_guard<std::mutex> lock(mutex_);
      slaveOpen_ = false;
      arrived_.notify_all();
    }
    if (hangUp && !(p.revents & POLLIN))
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// The program opened the port: a controller that restarts forgets its
// planner and loses everything until its greeting.
void GrblPeer::opened() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (slaveOpen_)
    return;
  slaveOpen_ = true;
  opens_++;
  if (!greetOnOpen_)
    return;
  if (restartOnOpen_) {
    planner_.clear();
    pending_.clear();
    held_ = relative_ = checkMode_ = false;
    feed_ = motion_ = 0;
    state_ = "Idle"; // a controller that starts afresh, homing off
    resetting_ = true;
    for (int i = 0; i < 3; i++) {
      end_[i] = pos_[i];
      wco_[i] = 0;
    }
  }
  scheduleLocked(greetDelayMs_, greetingText(), true);
}

void GrblPeer::takeByte(unsigned char c) {
  std::lock_guard<std::mutex> lock(mutex_);
  received_ += static_cast<char>(c);
  if (IsRealtime(c)) {
    realtime_ += static_cast<char>(c);
    if (c == '?')
      noteQuery();
    if (!resetting_)
      realTime(c);
    arrived_.notify_all();
    return;
  }
  if (c != '\r' && c != '\n') {
    partial_ += static_cast<char>(c);
    return;
  }
  const std::string line = partial_;
  partial_.clear();
  lines_.push_back(line);
  if (resetting_) {
    lost_.push_back(line); // a controller starting up hears nothing
  } else {
    pending_.push_back(line);
    maxInFlight_ = std::max(maxInFlight_, ++inFlight_);
    work_.notify_all();
  }
  arrived_.notify_all();
}

// Real-time bytes act at once, whatever the firmware thread is doing.
void GrblPeer::realTime(unsigned char c) {
  switch (c) {
  case '?':
    // A report is written by the firmware thread's next turn, in order
    // with the replies it is writing.
    scheduleLocked(0, statusLocked() + "\r\n", false);
    break;
  case '!':
    if (movingLocked() && planner_.front().jog) {
      planner_.clear(); // a feed hold cancels a jog
    } else if (movingLocked() && !held_) {
      held_ = true;
      heldAt_ = Clock::now();
    } else if (!held_ && state_ == "Idle" && !checkMode_) {
      // Idle holds too, complete at once (Hold:0) until "~".
      held_ = true;
      heldAt_ = Clock::now() - std::chrono::milliseconds(holdDecelMs_);
    }
    break;
  case '~':
    // Ignored while the hold still slows the machine down (Hold:1).
    if (held_ && stateLocked() == "Hold:1")
      break;
    held_ = false;
    lastTick_ = Clock::now();
    if (state_.rfind("Door", 0) == 0)
      state_ = "Idle";
    break;
  case 0x18:
    softReset();
    break;
  case 0x84: // safety door: the machine holds until "~"
    state_ = "Door:0";
    if (movingLocked() && !held_) {
      held_ = true;
      heldAt_ = Clock::now() - std::chrono::milliseconds(holdDecelMs_);
    }
    break;
  case 0x85: // jog cancel: queued jogs go
    while (!planner_.empty() && planner_.back().jog)
      planner_.pop_back();
    break;
  default:
    break;
  }
  work_.notify_all();
}

// ---- Writing ----

void GrblPeer::write(const std::string &bytes) {
  std::lock_guard<std::mutex> lock(writeMutex_);
  if (master_ < 0)
    return;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd p{master_, POLLOUT, 0};
      if (poll(&p, 1, 1000) <= 0)
        return; // nobody reads: drop the rest, as a full cable would
    } else {
      return;
    }
  }
}

std::string GrblPeer::greetingText() {
  std::string text = std::string("\r\n") + Greeting + "\r\n";
  if (state_ == "Alarm")
    text += "[MSG:'$H'|'$X' to unlock]\r\n";
  return text;
}

std::string GrblPeer::statusText(const std::string &state, double x, double y, double z) {
  return "<" + state + "|MPos:" + Mm(x) + "," + Mm(y) + "," + Mm(z) + "|FS:0,0>";
}

std::string GrblPeer::statusLocked() {
  tickLocked();
  const auto it = settings_.find(10);
  const bool machine = it == settings_.end() || std::atoi(it->second.c_str()) % 2 == 1;
  double shown[3];
  for (int i = 0; i < 3; i++)
    shown[i] = machine ? pos_[i] : pos_[i] - wco_[i];
  std::string text = "<" + stateLocked() + (machine ? "|MPos:" : "|WPos:") + Triple(shown) + "|FS:0,0";
  if (wcoCountdown_ <= 0) {
    text += "|WCO:" + Triple(wco_);
    wcoCountdown_ = wcoEvery_;
  }
  wcoCountdown_--;
  return text + ">";
}

// ---- Pushing ----

void GrblPeer::push(const std::string &raw) { write(raw); }
void GrblPeer::pushLine(const std::string &line) { write(line + "\r\n"); }

void GrblPeer::pushStatus() {
  std::string text;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    text = statusLocked();
  }
  pushLine(text);
}

void GrblPeer::pushAlarm(int n) {
  setState("Alarm");
  std::string text = "ALARM:" + std::to_string(n) + "\r\n";
  if (n == 1 || n == 2)
    text += "[MSG:Reset to continue]\r\n";
  write(text);
}

void GrblPeer::pushMessage(const std::string &text) { pushLine("[MSG:" + text + "]"); }

void GrblPeer::pushProbe(double x, double y, double z, bool contact) {
  pushLine("[PRB:" + Mm(x) + "," + Mm(y) + "," + Mm(z) + ":" + (contact ? "1" : "0") + "]");
}

void GrblPeer::pushSetting(int number, const std::string &value) {
  pushLine("$" + std::to_string(number) + "=" + value);
}

void GrblPeer::pushGreeting() {
  std::string text;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    text = greetingText();
  }
  write(text);
}

void GrblPeer::stopThreads() {
  stop_ = true;
  work_.notify_all();
  if (reader_.joinable())
    reader_.join();
  if (firmware_.joinable())
    firmware_.join();
}

void GrblPeer::unplug() {
  stopThreads();
  std::lock_guard<std::mutex> lock(writeMutex_);
  if (master_ >= 0)
    close(master_);
  master_ = -1;
}

// ---- Settings of the peer ----

void GrblPeer::setResponder(Responder r) {
  std::lock_guard<std::mutex> lock(mutex_);
  responder_ = std::move(r);
}
void GrblPeer::setAutoReply(bool on) { autoReply_ = on; }
void GrblPeer::setReplyDelayMs(int ms) { delayMs_ = ms; }

void GrblPeer::setMotionMs(int ms) {
  std::lock_guard<std::mutex> lock(mutex_);
  motionMs_ = ms;
}

void GrblPeer::setProbeResults(std::vector<std::pair<double, bool>> results, int ms) {
  std::lock_guard<std::mutex> lock(mutex_);
  probes_.assign(results.begin(), results.end());
  probeMs_ = ms;
}

void GrblPeer::setSettingsOkDelayMs(int ms) {
  std::lock_guard<std::mutex> lock(mutex_);
  settingsOkMs_ = ms;
}

void GrblPeer::setResetOkDelayMs(int ms) {
  std::lock_guard<std::mutex> lock(mutex_);
  resetOkMs_ = ms;
}

void GrblPeer::setGreetOnOpen(bool on, int delayMs, bool restart) {
  std::lock_guard<std::mutex> lock(mutex_);
  greetOnOpen_ = on;
  greetDelayMs_ = delayMs;
  restartOnOpen_ = restart;
  if (on && !watchOpen_) {
    watchOpen_ = true; // as watchOpens()
    close(cable_);
    cable_ = -1;
  }
}

void GrblPeer::watchOpens() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (watchOpen_)
    return;
  // Let go of the slave end so that the master tells when the program
  // opens and closes the port.
  watchOpen_ = true;
  close(cable_);
  cable_ = -1;
}

void GrblPeer::setCycleStartMs(int ms) {
  std::lock_guard<std::mutex> lock(mutex_);
  cycleStartMs_ = ms;
}

void GrblPeer::withholdAnswer(const std::string &line) {
  std::lock_guard<std::mutex> lock(mutex_);
  withheld_ = line;
  withholding_ = true;
}

void GrblPeer::releaseAnswer() {
  std::lock_guard<std::mutex> lock(mutex_);
  withholding_ = false;
  work_.notify_all();
}

void GrblPeer::setHoldDecelMs(int ms) {
  std::lock_guard<std::mutex> lock(mutex_);
  holdDecelMs_ = ms;
}

void GrblPeer::setWcoEvery(int n) {
  std::lock_guard<std::mutex> lock(mutex_);
  wcoEvery_ = n;
  wcoCountdown_ = 0;
}

void GrblPeer::setState(const std::string &state) {
  std::lock_guard<std::mutex> lock(mutex_);
  state_ = state;
}

void GrblPeer::setPosition(double x, double y, double z) {
  std::lock_guard<std::mutex> lock(mutex_);
  pos_[0] = end_[0] = x;
  pos_[1] = end_[1] = y;
  pos_[2] = end_[2] = z;
}

std::string GrblPeer::setting(int number) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = settings_.find(number);
  return it == settings_.end() ? std::string() : it->second;
}

std::string GrblPeer::state() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stateLocked();
}

size_t GrblPeer::plannerBlocks() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return planner_.size();
}

// ---- Records ----

std::string GrblPeer::received() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

std::vector<std::string> GrblPeer::lines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_;
}

std::string GrblPeer::realtime() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return realtime_;
}

size_t GrblPeer::lineCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_.size();
}

std::vector<std::pair<std::string, std::string>> GrblPeer::answers() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return answers_;
}

std::vector<std::string> GrblPeer::lost() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lost_;
}

size_t GrblPeer::maxInFlight() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return maxInFlight_;
}

void GrblPeer::clearRecords() {
  std::lock_guard<std::mutex> lock(mutex_);
  received_.clear();
  realtime_.clear();
  lines_.clear();
  lost_.clear();
  answers_.clear();
  maxInFlight_ = inFlight_; // lines still waiting for an answer stay in flight
}

void GrblPeer::noteQuery() {
  const Clock::time_point now = Clock::now();
  if (queried_)
    minQueryGapUs_ = std::min<long long>(
        minQueryGapUs_, std::chrono::duration_cast<std::chrono::microseconds>(now - lastQuery_).count());
  queried_ = true;
  lastQuery_ = now;
}

long long GrblPeer::minQueryGapMs() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return minQueryGapUs_ / 1000;
}

int GrblPeer::opens() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return opens_;
}

bool GrblPeer::waitForClose(int ms) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return arrived_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return !slaveOpen_; });
}

bool GrblPeer::waitForLines(size_t n, int ms) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return arrived_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return lines_.size() >= n; });
}
