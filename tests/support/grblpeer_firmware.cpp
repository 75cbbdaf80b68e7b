// The peer's firmware: a thread that takes the received lines in order and
// answers each with "ok" or "error:N" as GRBL 1.1 does, with its planner,
// jog state, feed hold, soft reset, probing and settings.
#include "tests/support/grblpeer.h"
#include "tests/support/grblpeer_words.h"

#include <cstdio>
#include <cstdlib>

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

constexpr size_t PlannerBlocks = 15; // usable blocks of the 16-block planner
constexpr int ProbeAlarmOkMs = 500;  // G38.2 without contact: report and ok after the alarm

std::string Upper(const std::string &s) {
  std::string out;
  for (char c : s)
    if (c != ' ')
      out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  return out;
}

std::string Mm(double v) {
  char t[32];
  std::snprintf(t, sizeof t, "%.3f", v);
  return t;
}

// Where a move ends, in machine coordinates: an axis word is a distance
// (relative) or a work coordinate; an axis without a word stays.
void MoveTarget(const TBlock &w, bool Relative, const double End[3], const double Wco[3], double Target[3]) {
  for (int i = 0; i < 3; i++) {
    double v;
    Target[i] = !w.axis(i, v) ? End[i] : Relative ? End[i] + v : v + Wco[i];
  }
}

} // namespace

std::map<int, std::string> GrblPeer::defaultSettings() { return DefaultSettings; }

// ---- The firmware thread ----

void GrblPeer::firmwareLoop() {
  Lock lk(mutex_);
  while (!stop_) {
    flush(lk);
    // Asleep, the firmware reads no line until a reset.
    if (!pending_.empty() && !resetting_ && state_ != "Sleep") {
      const std::string line = pending_.front();
      pending_.pop_front();
      handleLine(lk, line);
      continue;
    }
    work_.wait_for(lk, std::chrono::milliseconds(1));
  }
}

// Runs the planner up to now.
void GrblPeer::tickLocked() {
  const Clock::time_point now = Clock::now();
  long us = static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(now - lastTick_).count());
  lastTick_ = now;
  if (now < cycleAt_)
    return; // the moves queued into the empty planner have not started yet
  const bool door = state_.rfind("Door", 0) == 0; // an open door holds the motion until "~"
  while (!held_ && !door && !planner_.empty()) {
    Block &b = planner_.front();
    if (b.remainingUs > us) {
      b.remainingUs -= us;
      break;
    }
    us -= b.remainingUs;
    for (int i = 0; i < 3; i++)
      pos_[i] = b.target[i];
    planner_.pop_front();
  }
}

// Writes the pushes that are due, in order, without holding the lock (the
// reader must go on taking bytes while a write waits for the program).
void GrblPeer::flush(Lock &lk) {
  tickLocked();
  const Clock::time_point now = Clock::now();
  std::vector<Timed> due;
  while (!timed_.empty() && timed_.front().at <= now) {
    due.push_back(timed_.front());
    timed_.erase(timed_.begin());
  }
  if (due.empty())
    return;
  // A started controller takes input again. It does so before its greeting
  // is written: a program that answers the greeting at once must not lose
  // its first line to this thread being slow to take the lock back.
  for (const Timed &t : due)
    if (t.greeting)
      resetting_ = aborted_ = false;
  lk.unlock();
  for (const Timed &t : due)
    write(t.text);
  lk.lock();
}

void GrblPeer::scheduleLocked(int ms, const std::string &text, bool greeting) {
  Timed t{Clock::now() + std::chrono::milliseconds(ms), text, greeting};
  auto at = timed_.begin();
  while (at != timed_.end() && at->at <= t.at)
    ++at;
  timed_.insert(at, t);
  work_.notify_all();
}

// Waits, with the planner running, until `done` holds or `maxMs` passed
// (never, when negative). False when a reset aborted the line or the peer stops.
bool GrblPeer::waitUntil(Lock &lk, const std::function<bool()> &done, int maxMs) {
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(maxMs < 0 ? 0 : maxMs);
  for (;;) {
    flush(lk);
    if (stop_ || aborted_)
      return false;
    if (done() || (maxMs >= 0 && Clock::now() >= until))
      return true;
    work_.wait_for(lk, std::chrono::milliseconds(1));
  }
}

bool GrblPeer::movingLocked() const { return !planner_.empty(); }

void GrblPeer::queueLocked(const double Target[3], int Ms, bool Jog) {
  if (planner_.empty() && !Jog)
    cycleAt_ = Clock::now() + std::chrono::milliseconds(cycleStartMs_);
  planner_.push_back({{Target[0], Target[1], Target[2]}, Ms * 1000L, Jog});
  for (int i = 0; i < 3; i++)
    end_[i] = Target[i];
}

std::string GrblPeer::stateLocked() const {
  if (state_ != "Idle")
    return state_;
  if (held_)
    return Clock::now() - heldAt_ < std::chrono::milliseconds(holdDecelMs_) ? "Hold:1" : "Hold:0";
  if (planner_.empty())
    return checkMode_ ? "Check" : "Idle";
  if (Clock::now() < cycleAt_)
    return "Idle"; // queued, not started yet
  return planner_.front().jog ? "Jog" : "Run";
}

// ---- One line ----

void GrblPeer::handleLine(Lock &lk, const std::string &line) {
  if (!autoReply_)
    return; // stays unanswered, in flight
  busyLine_ = true;
  std::vector<std::string> out;
  bool scripted = false;
  if (delayMs_ <= 0 || waitUntil(lk, [] { return false; }, delayMs_)) {
    const Responder r = responder_;
    std::optional<std::vector<std::string>> s;
    if (r) {
      lk.unlock();
      s = r(line);
      lk.lock();
    }
    scripted = s.has_value();
    if (scripted)
      out = *s;
    else if (Upper(line).rfind("$", 0) == 0)
      out = commandAnswer(lk, line);
    else
      out = gcodeAnswer(lk, line);
  }
  if (withholding_ && line == withheld_) {
    waitUntil(lk, [&] { return !withholding_; });
    withholding_ = false; // spent, also when a reset cut the wait short
    withheld_.clear();
  }
  busyLine_ = false;
  if (aborted_ && !scripted) {
    // A soft reset cut the line short: its "ok" comes with the reset's pushes.
    aborted_ = false;
    answers_.push_back({line, "ok"});
    inFlight_--;
    return;
  }
  replyLocked(lk, line, out);
}

void GrblPeer::replyLocked(Lock &lk, const std::string &line, const std::vector<std::string> &out) {
  for (const std::string &l : out)
    if (l == "ok" || l.rfind("error:", 0) == 0) {
      answers_.push_back({line, l});
      inFlight_--;
      break;
    }
  std::string text;
  for (const std::string &l : out)
    text += l + "\r\n";
  scheduleLocked(0, text, false);
  flush(lk);
}

std::vector<std::string> GrblPeer::commandAnswer(Lock &lk, const std::string &raw) {
  const std::string line = Upper(raw);
  const std::string state = stateLocked();
  const bool held = state.rfind("Hold", 0) == 0;
  // Writing a setting, "$#", "$H", "$N", "$RST=" and "$SLP" need Idle or Alarm.
  const bool idle = state == "Idle" || state == "Alarm";
  if (raw.size() > 80)
    return {"error:11"};
  if (line == "$$" && (state == "Run" || held))
    return {"error:8"}; // the listing takes too long while the machine moves or holds
  if (line == "$$") {
    std::vector<std::string> out;
    for (const auto &[n, v] : settings_)
      out.push_back("$" + std::to_string(n) + "=" + v);
    if (settingsOkMs_ > 0) {
      std::string text;
      for (const std::string &l : out)
        text += l + "\r\n";
      scheduleLocked(0, text, false);
      out.clear();
      waitUntil(lk, [] { return false; }, settingsOkMs_);
    }
    out.push_back("ok");
    return out;
  }
  if (!idle && (line == "$#" || line == "$H" || line == "$N" || line == "$SLP" || line.rfind("$RST=", 0) == 0))
    return {"error:8"};
  if (line == "$#") {
    std::vector<std::string> out;
    for (const char *name : {"G54", "G55", "G56", "G57", "G58", "G59", "G28", "G30"})
      out.push_back(std::string("[") + name + ":0.000,0.000,0.000]");
    out.push_back("[G92:" + Mm(wco_[0]) + "," + Mm(wco_[1]) + "," + Mm(wco_[2]) + "]");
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
    if (state_ != "Alarm")
      return {"ok"}; // unlocks an alarm only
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
    if (state != "Idle" && state != "Check")
      return {"error:8"};
    checkMode_ = !checkMode_;
    if (checkMode_)
      return {"[MSG:Enabled]", "ok"};
    return {"[MSG:Disabled]", "ok", greetingText()};
  }
  if (line.rfind("$RST=", 0) == 0) {
    if (line == "$RST=$" || line == "$RST=*")
      settings_ = DefaultSettings;
    return {"ok"};
  }
  if (line.rfind("$J=", 0) == 0) {
    if (state != "Idle" && state != "Jog")
      return {"error:8"}; // jogging only from Idle or Jog
    TBlock w;
    const int bad = ReadBlock(ParserText(line.substr(3)), w);
    if (bad != 0)
      return {"error:" + std::to_string(bad)};
    if (JogWordsError(w) != 0)
      return {"error:" + std::to_string(JogWordsError(w))};
    if (!w.anyAxis())
      return {"error:26"};
    double feed = 0;
    if (!w.value('F', feed) || feed <= 0)
      return {"error:22"};
    double target[3];
    MoveTarget(w, w.has('G', 91) || (relative_ && !w.has('G', 90)), end_, wco_, target);
    queueLocked(target, motionMs_, true);
    return {"ok"};
  }
  const size_t eq = line.find('=');
  if (eq != std::string::npos) {
    const std::string number = line.substr(1, eq - 1);
    char *end = nullptr;
    const long n = std::strtol(number.c_str(), &end, 10);
    if (!number.empty() && *end == 0 && settings_.count(static_cast<int>(n)) && eq + 1 < line.size()) {
      if (!idle)
        return {"error:8"};
      settings_[static_cast<int>(n)] = line.substr(eq + 1);
      return {"ok"};
    }
  }
  return {"error:3"};
}

std::vector<std::string> GrblPeer::gcodeAnswer(Lock &lk, const std::string &raw) {
  if (raw.size() > 80)
    return {"error:11"};
  const std::string line = ParserText(raw);
  if (line.empty())
    return {"ok"};
  TBlock w;
  if (const int bad = ReadBlock(line, w))
    return {"error:" + std::to_string(bad)};
  // Locked, or still jogging: every G-code line is refused.
  if (state_ == "Alarm" || (movingLocked() && planner_.front().jog))
    return {"error:9"};
  double f = 0;
  if (w.value('F', f) && f > 0)
    feed_ = f;
  for (const double m : {0.0, 1.0, 2.0, 3.0, 38.2, 38.3, 38.4, 38.5, 80.0})
    if (w.has('G', m))
      motion_ = m;
  if (w.has('G', 90))
    relative_ = false;
  if (w.has('G', 91))
    relative_ = true;
  if (w.has('G', 92)) {
    if (!checkMode_)
      for (int i = 0; i < 3; i++) {
        double v;
        if (w.axis(i, v))
          wco_[i] = end_[i] - v;
      }
    wcoCountdown_ = 0; // the next report tells the new offset
    return {"ok"};
  }
  if (w.has('G', 4)) {
    waitUntil(lk, [&] { return planner_.empty(); });
    return {"ok"};
  }
  // A motion mode other than a rapid needs a feed, once it moves or is named.
  const bool named = w.has('G', motion_);
  if ((w.anyAxis() || named) && motion_ != 0 && motion_ != 80 && feed_ <= 0)
    return {"error:22"};
  if ((motion_ == 2 || motion_ == 3) && named && !w.anyAxis())
    return {"error:26"}; // an arc needs its axis words
  if (!w.anyAxis())
    return {"ok"};
  if (motion_ == 80)
    return {"error:31"}; // axis words with the motion cancelled
  double target[3];
  MoveTarget(w, relative_, end_, wco_, target);
  if (motion_ == 2 || motion_ == 3)
    if (const int bad = ArcError(w, end_, target))
      return {"error:" + std::to_string(bad)};
  if (checkMode_)
    return {"ok"};
  if (motion_ > 38)
    return probe(lk, line);
  // A motion line is queued when the planner has room.
  if (!waitUntil(lk, [&] { return planner_.size() < PlannerBlocks; }))
    return {};
  queueLocked(target, motionMs_, false);
  return {"ok"};
}

// G38.2 / G38.3: the probe waits for the planner to run empty, moves, and
// reports where it touched before the line's "ok". G38.2 without contact
// raises ALARM:5 first and reports the stale point half a second later.
std::vector<std::string> GrblPeer::probe(Lock &lk, const std::string &line) {
  if (!waitUntil(lk, [&] { return planner_.empty(); }))
    return {};
  std::pair<double, bool> result{0.0, true};
  if (!probes_.empty()) {
    result = probes_.front();
    probes_.pop_front();
  }
  const double target[3] = {end_[0], end_[1], result.second ? result.first : end_[2]};
  queueLocked(target, probeMs_, false);
  if (!waitUntil(lk, [&] { return planner_.empty(); }))
    return {};
  end_[2] = pos_[2];
  const std::string at = Mm(pos_[0]) + "," + Mm(pos_[1]) + "," + Mm(pos_[2]);
  if (result.second)
    return {"[PRB:" + at + ":1]", "ok"};
  if (line.find("G38.2") != std::string::npos) {
    state_ = "Alarm";
    scheduleLocked(0, "ALARM:5\r\n", false);
    if (!waitUntil(lk, [] { return false; }, ProbeAlarmOkMs))
      return {};
  }
  return {"[PRB:" + at + ":0]", "ok"};
}

// 0x18: everything queued goes. During motion the firmware raises ALARM:3,
// answers the line it was working on and then greets; while idle it greets
// at once. Until the greeting nothing it receives is taken.
void GrblPeer::softReset() {
  const bool moving = movingLocked();
  planner_.clear();
  for (const std::string &l : pending_)
    lost_.push_back(l);
  inFlight_ -= pending_.size();
  pending_.clear();
  held_ = relative_ = checkMode_ = false;
  feed_ = 0;
  motion_ = 0;
  for (int i = 0; i < 3; i++) {
    end_[i] = pos_[i];
    wco_[i] = 0;
  }
  wcoCountdown_ = 0;
  resetting_ = true;
  aborted_ = busyLine_;
  if (state_ != "Alarm")
    state_ = "Idle"; // an alarm survives a reset; a door or sleep does not
  if (moving) {
    state_ = "Alarm";
    scheduleLocked(0, "ALARM:3\r\n", false);
  }
  scheduleLocked(moving ? resetOkMs_ : 0, (busyLine_ ? std::string("ok\r\n") : std::string()) + greetingText(),
                 true);
}
