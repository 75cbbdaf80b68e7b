// What the machine sends back, read without any window: the error and alarm
// texts of the firmware's reply codes, the four classes of received lines
// and the strict reading of the numbers in them.
#pragma once

#include <string>
#include <string_view>

// The reply in its normal form (blanks removed, a..z upper-cased) and, for
// a known error or alarm code, " - " and its Slovak explanation. Codes are
// matched on the whole line only ("ERROR:1" never matches "ERROR:10").
std::string comErrMessage(const std::string &inStr);

// True for a line in normal form that answers a sent line ("OK" or
// "ERROR:..."); alarms, messages, the greeting and every other pushed line
// are not replies and never end a wait for one.
bool IsReply(const std::string &Normal);
// True for the firmware's greeting after a reset or a restart, in normal
// form ("GRBL1.1H['$'FORHELP]").
bool IsGreeting(const std::string &Normal);

// A byte the firmware acts on at once wherever it stands, before any line
// is put together: "?", "!", "~", 0x18 and every byte above 0x7F (so the
// bytes of a UTF-8 letter too: "Ä" is C3 84, and 0x84 opens the safety door).
inline bool IsRealTimeByte(unsigned char c) { return c == '?' || c == '~' || c == '!' || c == 0x18 || c >= 0x80; }
bool HasRealTimeByte(const std::string &Line);

// A number as the machine writes it: an optional sign, digits and at most
// one point (at least one digit), no blanks, no exponent, and within
// ±100000. False, and Value untouched, for anything else.
bool ParseMachineNumber(std::string_view Text, double &Value);

enum class TLineKind { Status, Setting, Probe, Plain };

// One received line sorted into its class, with what each consumer needs.
struct TMachineLine {
  TLineKind Kind = TLineKind::Plain;
  // Status report: the machine state (the report's first field) and the
  // X, Y, Z that follow "MPos:" or "WPos:", wherever that field stands,
  // and the work offset of a "WCO:" field.
  bool HasState = false;
  std::string State;        // "Hold" of "Hold:0"
  std::string StateWithSub; // the whole first field: "Hold:0", "Door:1", "Idle"
  bool HasXY = false;   // X and Y both read as numbers
  double X = 0, Y = 0, Z = 0;
  bool HasZ = false;    // a Z text is present (ZText as received)
  std::string ZText;
  bool MachinePos = false; // the position is "MPos:" (else "WPos:")
  bool HasWco = false;     // a "WCO:" field with three numbers
  double Wco[3] = {0, 0, 0};
  // Settings line "$key=value".
  std::string Key, Value;
  // Probe report "[PRB:x,y,z:flag]": its name field, the three coordinate
  // texts, whether all three read as numbers (X, Y, Z above), and the
  // report's last field (1 contact, 0 none, -1 absent or unreadable).
  std::string ProbeName, XText, YText;
  bool ProbeValid = false;
  int Contact = -1;
};

// Classes are tested in order: a status report ("<" followed by text), a
// settings line ("$" key "=" value), a probe report ("[PRB:" with at least
// three more fields), else a plain reply.
TMachineLine ClassifyLine(const std::string &L);
