#include "tests/support/grblpeer.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The firmware's settings after a restore, by number.
const std::map<int, std::string> DefaultSettings = {
    {0, "10"},       {1, "25"},       {2, "0"},        {3, "0"},        {4, "0"},
    {5, "0"},        {6, "0"},        {10, "1"},       {11, "0.010"},   {12, "0.002"},
    {13, "0"},       {20, "0"},       {21, "0"},       {22, "0"},       {23, "0"},
    {24, "25.000"},  {25, "500.000"}, {26, "250"},     {27, "1.000"},   {30, "1000"},
    {31, "0"},       {32, "0"},       {100, "250.000"}, {101, "250.000"}, {102, "250.000"},
    {110, "500.000"}, {111, "500.000"}, {112, "500.000"}, {120, "10.000"}, {121, "10.000"},
    {122, "10.000"}, {130, "200.000"}, {131, "200.000"}, {132, "200.000"},
};

const char *const Greeting = "Grbl 1.1h ['$' for help]";

std::string Mm(double v) {
  char t[32];
  std::snprintf(t, sizeof t, "%.3f", v);
  return t;
}

bool IsRealtime(unsigned char c) { return c == '?' || c == '~' || c == '!' || c == 0x18 || c >= 0x80; }

std::string Upper(std::string s) {
  std::string out;
  for (char c : s)
    if (c != ' ')
      out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  return out;
}

} // namespace

GrblPeer::GrblPeer() : settings_(DefaultSettings) {
  char name[128] = {};
  if (openpty(&master_, &cable_, name, nullptr, nullptr) != 0)
    return;
  device_ = name;
  // Raw both ways, so nothing is echoed or translated before the program
  // sets the line up itself. The peer keeps this slave descriptor open for
  // its whole life, like a device that stays present between connections.
  termios t{};
  tcgetattr(cable_, &t);
  cfmakeraw(&t);
  tcsetattr(cable_, TCSANOW, &t);
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  thread_ = std::thread([this] { run(); });
}

GrblPeer::~GrblPeer() {
  stop_ = true;
  if (thread_.joinable())
    thread_.join();
  if (master_ >= 0)
    close(master_);
  if (cable_ >= 0)
    close(cable_);
}

void GrblPeer::run() {
  unsigned char buf[512];
  while (!stop_) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN))
      continue;
    const ssize_t n = read(master_, buf, sizeof buf);
    for (ssize_t i = 0; i < n; i++)
      take(buf[i]);
  }
}

void GrblPeer::take(unsigned char c) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    received_ += static_cast<char>(c);
    if (IsRealtime(c))
      realtime_ += static_cast<char>(c);
  }
  if (IsRealtime(c)) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (c == '!' && state_ == "Run")
        state_ = "Hold:0";
      else if (c == '~' && state_.rfind("Hold", 0) == 0)
        state_ = "Idle";
      else if (c == 0x84)
        state_ = "Door:0";
    }
    if (c == '?')
      pushStatus();
    else if (c == 0x18)
      pushGreeting();
    arrived_.notify_all();
    return;
  }
  if (c != '\r' && c != '\n') {
    partial_ += static_cast<char>(c);
    return;
  }
  const std::string line = partial_;
  partial_.clear();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back(line);
  }
  arrived_.notify_all();
  if (autoReply_)
    answer(line);
}

void GrblPeer::answer(const std::string &line) {
  if (delayMs_ > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs_.load()));
  Responder r;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    r = responder_;
  }
  std::optional<std::vector<std::string>> scripted;
  if (r)
    scripted = r(line);
  writeLines(scripted ? *scripted : defaultAnswer(line));
}

std::vector<std::string> GrblPeer::defaultAnswer(const std::string &raw) {
  const std::string line = Upper(raw);
  std::lock_guard<std::mutex> lock(mutex_);
  const bool alarm = state_ == "Alarm";
  if (line.empty())
    return {"ok"};
  if (raw.size() > 80)
    return {"error:11"};
  if (line[0] != '$')
    return {alarm ? "error:9" : "ok"};
  if (line == "$$") {
    std::vector<std::string> out;
    for (const auto &[n, v] : settings_)
      out.push_back("$" + std::to_string(n) + "=" + v);
    out.push_back("ok");
    return out;
  }
  if (line == "$#") {
    std::vector<std::string> out;
    for (const char *name : {"G54", "G55", "G56", "G57", "G58", "G59", "G28", "G30", "G92"})
      out.push_back(std::string("[") + name + ":0.000,0.000,0.000]");
    out.push_back("[TLO:0.000]");
    out.push_back("[PRB:0.000,0.000,0.000:0]");
    out.push_back("ok");
    return out;
  }
  if (line == "$G")
    return {"[GC:G0 G54 G17 G21 G90 G94 M5 M9 T0 F0 S0]", "ok"};
  if (line == "$I")
    return {"[VER:1.1h.20190825:]", "[OPT:V,15,128]", "ok"};
  if (line == "$N")
    return {"$N0=", "$N1=", "ok"};
  if (line == "$X") {
    state_ = "Idle";
    return {"[MSG:Caution: Unlocked]", "ok"};
  }
  if (line == "$H")
    return {"error:5"};
  if (line == "$SLP") {
    state_ = "Sleep";
    return {"[MSG:Sleeping]", "ok"};
  }
  if (line == "$C") {
    if (alarm)
      return {"error:8"};
    checkMode_ = !checkMode_;
    if (checkMode_)
      return {"[MSG:Enabled]", "ok"};
    return {"[MSG:Disabled]", "ok", "", Greeting};
  }
  if (line.rfind("$RST=", 0) == 0) {
    if (line == "$RST=$" || line == "$RST=*")
      settings_ = DefaultSettings;
    return {"ok"};
  }
  if (line.rfind("$J=", 0) == 0)
    return {alarm ? "error:9" : "ok"};
  const size_t eq = line.find('=');
  if (eq != std::string::npos) {
    try {
      const int n = std::stoi(line.substr(1, eq - 1));
      if (settings_.count(n) && eq + 1 < line.size()) {
        settings_[n] = line.substr(eq + 1);
        return {"ok"};
      }
    } catch (...) {
    }
  }
  return {"error:3"};
}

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

void GrblPeer::writeLines(const std::vector<std::string> &lines) {
  std::string text;
  for (const std::string &l : lines)
    text += l + "\r\n";
  write(text);
}

void GrblPeer::setResponder(Responder r) {
  std::lock_guard<std::mutex> lock(mutex_);
  responder_ = std::move(r);
}
void GrblPeer::setAutoReply(bool on) { autoReply_ = on; }
void GrblPeer::setReplyDelayMs(int ms) { delayMs_ = ms; }

void GrblPeer::push(const std::string &raw) { write(raw); }
void GrblPeer::pushLine(const std::string &line) { write(line + "\r\n"); }

std::string GrblPeer::statusText(const std::string &state, double x, double y, double z) {
  return "<" + state + "|MPos:" + Mm(x) + "," + Mm(y) + "," + Mm(z) + "|FS:0,0>";
}

void GrblPeer::pushStatus() {
  std::string text;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    text = statusText(state_, pos_[0], pos_[1], pos_[2]);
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
  bool alarm;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    alarm = state_ == "Alarm";
  }
  std::string text = std::string("\r\n") + Greeting + "\r\n";
  if (alarm)
    text += "[MSG:'$H'|'$X' to unlock]\r\n";
  write(text);
}

void GrblPeer::unplug() {
  stop_ = true;
  if (thread_.joinable())
    thread_.join();
  std::lock_guard<std::mutex> lock(writeMutex_);
  if (master_ >= 0)
    close(master_);
  master_ = -1;
}

void GrblPeer::setState(const std::string &state) {
  std::lock_guard<std::mutex> lock(mutex_);
  state_ = state;
}

void GrblPeer::setPosition(double x, double y, double z) {
  std::lock_guard<std::mutex> lock(mutex_);
  pos_[0] = x;
  pos_[1] = y;
  pos_[2] = z;
}

std::string GrblPeer::setting(int number) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = settings_.find(number);
  return it == settings_.end() ? std::string() : it->second;
}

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

void GrblPeer::clearRecords() {
  std::lock_guard<std::mutex> lock(mutex_);
  received_.clear();
  realtime_.clear();
  lines_.clear();
}

bool GrblPeer::waitForLines(size_t n, int ms) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return arrived_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return lines_.size() >= n; });
}
