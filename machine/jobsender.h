// Window-side helpers the job, the face milling and the settings writes
// share: the wait for the machine's answer to one line, loading the line
// list and the closing message.
#pragma once

#include <string>
#include <vector>

class QListWidget;
class QPlainTextEdit;

// How the wait for the answer to one sent line ended.
enum class TLineWait {
  Ok,      // acknowledged
  Refused, // answered with an error
  Forced,  // the continue button ended the wait
  Stopped, // the stop flag, an alarm, a reset, error:9 or a lost port
};

// What the streaming of one job, face program or settings write met.
struct TStreamLog {
  int Refused = 0;        // lines answered with an error
  std::string StopReason; // why the machine or the port stopped it; empty if not
};
extern TStreamLog StreamLog;

// Pumps window events until the reply list holds an answer to the line just
// sent (an "ok" or an "error:"; pushed messages never answer), the stop flag
// is set, or with AllowForce the continue button is pressed. An alarm, a
// reset greeting, error:9 or a lost port set the stop flag and the reason.
TLineWait WaitForLineAnswer(bool AllowForce);

// A pushed line of the machine (an alarm, a message, a reset greeting): an
// alarm or a reset while a stream waits stops it.
void StreamMachineMessage(const std::string &Normal);

// The memo's lines made ready for the machine.
std::vector<std::string> PreparedMemoLines(const QPlainTextEdit *Memo);
// Appends lines unticked to the line list (checkable rows).
void AppendCodeLines(QListWidget *List, const std::vector<std::string> &Lines);

// Starts a log; shows how a stream ended (nothing when it went cleanly and
// no `Done` text is given).
void StreamLogBegin();
void StreamLogShow(const std::string &Done);

class TForm1;
// Wiring of the settings grid and its buttons (machine/registers_form.cpp).
void WireRegisterGrid(TForm1 &f);
