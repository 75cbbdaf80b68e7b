// A GRBL 1.1-like machine at the far end of a pseudo-terminal, for tests and
// benchmarks of the machine link. The program opens device() as its serial
// port; a thread of the peer answers every received line with "ok" or
// "error:N" the way the firmware does, acts on the real-time bytes, and
// records everything it received. Tests script it: they replace the answer
// to a line, push status reports, alarms, messages, probe reports, settings
// lines or the greeting at any time, and can pull the plug.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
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
  // Waits this long before answering each line (a slow planner).
  void setReplyDelayMs(int ms);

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
  void setPosition(double x, double y, double z);
  std::string setting(int number) const;

  // ---- What arrived ----
  std::string received() const;          // every byte, in order
  std::vector<std::string> lines() const; // complete lines, without CR/LF and real-time bytes
  std::string realtime() const;          // the real-time bytes, in order
  size_t lineCount() const;
  void clearRecords();
  // Blocks (without an event loop) until `n` lines have arrived or `ms` passed.
  bool waitForLines(size_t n, int ms) const;

  static std::string statusText(const std::string &state, double x, double y, double z);

private:
  void run();
  void take(unsigned char c);
  void answer(const std::string &line);
  std::vector<std::string> defaultAnswer(const std::string &line);
  void write(const std::string &bytes);
  void writeLines(const std::vector<std::string> &lines);

  int master_ = -1, cable_ = -1;
  std::string device_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> autoReply_{true};
  std::atomic<int> delayMs_{0};

  mutable std::mutex mutex_; // records, state, responder
  mutable std::condition_variable arrived_;
  std::mutex writeMutex_;
  Responder responder_;
  std::string received_, realtime_, partial_;
  std::vector<std::string> lines_;
  std::string state_ = "Idle";
  double pos_[3] = {0, 0, 0};
  std::map<int, std::string> settings_;
  bool checkMode_ = false;
};
