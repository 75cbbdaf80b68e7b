// A GRBL 1.1-like machine at the far end of a pseudo-terminal, for tests and
// benchmarks of the machine link. The program opens device() as its serial
// port. A reader thread takes the bytes as they come and acts on real-time
// bytes at once; a firmware thread answers every received line, in order,
// with "ok" or "error:N" the way the firmware does. Everything received is
// recorded. Tests script it: they replace the answer to a line, push status
// reports, alarms, messages, probe reports, settings lines or the greeting
// at any time, and can pull the plug.
//
// By default every line is answered at once. Its parser is as strict as the
// firmware's: comments and blanks go, words GRBL lacks (G81, G82, G64, M6)
// get error:20, a feed move before any feed error:22, an arc without offset
// or off its circle error:35 / error:33, a jog with another word error:16,
// "$$" during motion or a hold and the other "$" commands outside Idle or
// Alarm error:8. Real-time bytes act wherever they stand in a line (a byte
// above 0x7F never reaches the line; 0x84 opens the safety door).
// Where a behaviour depends on the firmware's timing the peer is as strict
// as the firmware: with motion switched on (setMotionMs) motion lines fill a
// 15-block planner and the "ok" of the next one waits for room, "!" freezes
// the planner (Hold:1 while it slows down, when "~" is ignored, then Hold:0
// until "~"), a jog keeps the state Jog (G-code then gets error:9) until its
// motion ends, a soft reset during motion answers "ALARM:3", the aborted
// line's "ok" and then the greeting, probe lines report before their "ok",
// and the port can greet, or restart and lose what came before the
// greeting, when it opens. A controller that does not restart keeps its
// state, a hold too, while the port is closed.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class GrblPeer {
public:
  GrblPeer();
  ~GrblPeer();
  GrblPeer(const GrblPeer &) = delete;
  GrblPeer &operator=(const GrblPeer &) = delete;

  // The terminal's name, such as /dev/pts/3.
  const std::string &device() const { return device_; }

  // ---- Scripting the answers ----
  // Lines to send (each gets CR LF) in answer to one received line, or
  // nothing to let the firmware-like default answer. Runs on the peer's thread.
  using Responder = std::function<std::optional<std::vector<std::string>>(const std::string &line)>;
  void setResponder(Responder r);
  // When off, received lines are recorded but not answered (a test answers
  // by push()); real-time bytes are still acted on.
  void setAutoReply(bool on);
  // Waits this long before answering each line (a slow parser).
  void setReplyDelayMs(int ms);
  // The answer to the next received `line` is withheld (its "ok" is owed,
  // status reports still come) until releaseAnswer().
  void withholdAnswer(const std::string &line);
  void releaseAnswer();

  // ---- The firmware's timing (all off by default) ----
  // Each motion block (G0..G3 with an axis word, a jog) takes this long to
  // run. 0: motion is instant and the planner never fills.
  void setMotionMs(int ms);
  // Probe lines (G38.2 / G38.3): the results, machine Z and contact, taken
  // one per probe line in order; with none left a probe touches at Z 0.
  // A probe move takes `ms` once the planner has run empty.
  void setProbeResults(std::vector<std::pair<double, bool>> results, int ms = 5);
  // The "ok" that ends "$$" comes this long after its last settings line.
  void setSettingsOkDelayMs(int ms);
  // After a soft reset during motion the aborted line's "ok" comes this long
  // after "ALARM:3", the greeting right after it.
  void setResetOkDelayMs(int ms);
  // Opening the port: the controller greets `delayMs` after the open; with
  // `restart` it restarts, and every byte before its greeting is lost.
  void setGreetOnOpen(bool on, int delayMs = 0, bool restart = false);
  // Status reports carry "WCO:" every `n` reports and the first after a change.
  void setWcoEvery(int n);
  // A feed hold slows the machine down for this long (state Hold:1, where a
  // "~" is ignored) before it is complete (Hold:0).
  void setHoldDecelMs(int ms);
  // A move queued into an empty planner starts this long after its "ok":
  // until then the report still says Idle at the old position.
  void setCycleStartMs(int ms);
  // The peer lets go of its end of the terminal so that it sees the program
  // close and open the port (setGreetOnOpen does this too).
  void watchOpens();

  // ---- Pushing, as the firmware does on its own ----
  void push(const std::string &raw);      // bytes exactly as given
  void pushLine(const std::string &line); // the line and CR LF
  void pushStatus();                      // the report a "?" gets
  void pushAlarm(int n);                  // ALARM:n and the unlock message; state Alarm
  void pushMessage(const std::string &text); // [MSG:text]
  void pushProbe(double x, double y, double z, bool contact);
  void pushSetting(int number, const std::string &value);
  void pushGreeting();                    // as after a reset
  // Closes the peer's end: to the program the device has been unplugged.
  void unplug();

  // ---- Machine state the answers are made from (safe from any thread) ----
  void setState(const std::string &state);
  void setPosition(double x, double y, double z); // machine position
  std::string setting(int number) const;
  std::string state() const;                     // as a status report shows it
  size_t plannerBlocks() const;

  // ---- What arrived ----
  std::string received() const;          // every byte, in order
  std::vector<std::string> lines() const; // complete lines, without CR/LF and real-time bytes
  std::string realtime() const;          // the real-time bytes, in order
  size_t lineCount() const;
  // Every line the firmware took, with the reply ("ok" / "error:N") it got,
  // in order; lines lost to a reset or restart are not among them.
  std::vector<std::pair<std::string, std::string>> answers() const;
  std::vector<std::string> lost() const; // lines dropped before a greeting
  // The most lines that were ever received and not yet answered at once: 1
  // for a sender that waits for each answer before the next line.
  size_t maxInFlight() const;
  void clearRecords();
  // How often the program opened the port, as far as the peer watches.
  int opens() const;
  // The shortest time between two status queries ("?") received, in ms
  // (very long when fewer than two came).
  long long minQueryGapMs() const;
  // Blocks (without an event loop) until `n` lines have arrived or `ms` passed.
  bool waitForLines(size_t n, int ms) const;
  // Blocks until the peer has seen the program close the port (it watches
  // opens after setGreetOnOpen), so that the next open restarts it as the
  // next open of a real port would; false when `ms` passed first.
  bool waitForClose(int ms) const;

  static std::string statusText(const std::string &state, double x, double y, double z);

private:
  using Clock = std::chrono::steady_clock;
  using Lock = std::unique_lock<std::mutex>;
  struct Block {
    double target[3];
    long remainingUs;
    bool jog;
  };
  struct Timed {
    Clock::time_point at;
    std::string text;
    bool greeting; // ends a reset or restart: input is taken again
  };

  // Threads and the port (grblpeer.cpp).
  void stopThreads();
  void readLoop();
  void takeByte(unsigned char c);
  void noteQuery();
  void realTime(unsigned char c);
  void opened();
  void write(const std::string &bytes);
  std::string statusLocked();
  std::string greetingText();

  // The firmware (grblpeer_firmware.cpp).
  static std::map<int, std::string> defaultSettings();
  void firmwareLoop();
  void handleLine(Lock &lk, const std::string &line);
  bool waitUntil(Lock &lk, const std::function<bool()> &done, int maxMs = -1);
  void tickLocked();
  void flush(Lock &lk);
  void replyLocked(Lock &lk, const std::string &line, const std::vector<std::string> &out);
  std::vector<std::string> commandAnswer(Lock &lk, const std::string &line);
  std::vector<std::string> gcodeAnswer(Lock &lk, const std::string &line);
  std::vector<std::string> probe(Lock &lk, const std::string &line);
  void softReset();
  void scheduleLocked(int ms, const std::string &text, bool greeting);
  bool movingLocked() const;
  void queueLocked(const double Target[3], int Ms, bool Jog); // a block to run for Ms
  std::string stateLocked() const;

  int master_ = -1, cable_ = -1;
  std::string device_;
  std::thread reader_, firmware_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> autoReply_{true};
  std::atomic<int> delayMs_{0};

  mutable std::mutex mutex_; // everything below
  mutable std::condition_variable arrived_;
  std::condition_variable work_;
  std::mutex writeMutex_;
  Responder responder_;
  std::string received_, realtime_, partial_;
  std::vector<std::string> lines_, lost_;
  std::vector<std::pair<std::string, std::string>> answers_;
  size_t inFlight_ = 0, maxInFlight_ = 0; // lines taken and not yet answered
  std::deque<std::string> pending_; // lines waiting for the firmware thread
  std::vector<Timed> timed_;        // pushes due later
  std::string state_ = "Idle";      // base state: Idle, Alarm, Sleep, Door:0, …
  double pos_[3] = {0, 0, 0};       // machine position now
  double end_[3] = {0, 0, 0};       // machine position once the planner has run
  double wco_[3] = {0, 0, 0};       // G92 offset: machine minus work position
  bool relative_ = false;           // G91 in force
  double feed_ = 0;                 // the modal feed; 0 until an F word (error:22)
  double motion_ = 0;               // the modal motion: 0, 1, 2, 3, 38.x or 80
  std::deque<Block> planner_;
  Clock::time_point lastTick_ = Clock::now();
  bool held_ = false, busyLine_ = false, aborted_ = false, resetting_ = false;
  Clock::time_point heldAt_;        // when the feed hold began to slow the machine down
  Clock::time_point cycleAt_;       // when the moves queued into an empty planner start
  int cycleStartMs_ = 0;
  std::string withheld_;            // the line whose answer is withheld, while not released
  bool withholding_ = false;
  int opens_ = 0;
  Clock::time_point lastQuery_;
  bool queried_ = false;
  long long minQueryGapUs_ = 1LL << 50;
  int holdDecelMs_ = 300;           // Hold:1 lasts this long, then Hold:0
  std::map<int, std::string> settings_;
  bool checkMode_ = false;
  int motionMs_ = 0, probeMs_ = 5, settingsOkMs_ = 0, resetOkMs_ = 300;
  std::deque<std::pair<double, bool>> probes_;
  bool watchOpen_ = false, slaveOpen_ = false, greetOnOpen_ = false, restartOnOpen_ = false;
  int greetDelayMs_ = 0;
  int wcoEvery_ = 10, wcoCountdown_ = 0;
};
