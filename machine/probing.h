// The probing sequences (four corners, zero point, grid) as a state machine
// driven by the machine's probe reports (widget-free). Each start and each
// report returns what the window must do: the lines to send in order, the
// status messages, the corner heights for its fields and whether the height
// correction is to be switched on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a sequence is measured over, taken from the window when it starts.
struct TProbeSetup {
  int32_t W = 0, H = 0;      // board size in board units
  double Wmm = 0, Hmm = 0;   // the same in millimetres, as the fields hold it
  double Pmm = 10;           // grid pitch in millimetres
  int32_t Clear = 200;       // clearance height between points, board units
  std::string Cmd;           // the probe command, sent as it is
};

struct TProbeResult {
  std::vector<std::string> Lines;    // to send, in order
  std::vector<std::string> Messages; // status texts, in order
  bool Finished = false;             // the sequence has ended (done or failed)
  bool Failed = false;               // ended by a report without contact
  bool Ignored = false;              // a report while no sequence waited
  bool SetCorners = false;           // the corner fields take these values
  int32_t ZBegin = 0, Zx = 0, Zy = 0, ZEnd = 0; // board units
  bool SwitchOn = false;             // a new map is valid: correction on
};

// Steps of the sequences: 0..4 four corners, 5 zero probe, 10..12 grid.
constexpr uint8_t ProbeGridRight = 10, ProbeGridLeft = 11, ProbeGridHome = 12;

// True while a sequence waits for its next report.
bool ProbeWaiting();
// Forgets any sequence (start-up, stop).
void ProbeCancel();

TProbeResult ProbeStartFourCorner(const TProbeSetup &Setup, uint8_t &Step);
TProbeResult ProbeStartZero(const TProbeSetup &Setup, uint8_t &Step);
TProbeResult ProbeStartGrid(const TProbeSetup &Setup, uint8_t &Step, int32_t &PX, int32_t &PY);

// One probe report (Z in millimetres, Contact the report's success field)
// for the sequence at Step. The caller advances a step below 10 by one
// afterwards, as the probing run does.
TProbeResult ProbeStepLogic(uint8_t &Step, int32_t &PX, int32_t &PY, double Z, bool Contact);
