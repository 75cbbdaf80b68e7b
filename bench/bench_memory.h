// The resident memory of a benchmark process, from Linux's /proc/self/status:
// now, and at its peak since the last reset.
#pragma once

#include <fstream>
#include <string>

// The figure of one line of /proc/self/status ("VmRSS:", "VmHWM:") in KiB;
// 0 when the line is missing.
inline long ProcStatusKiB(const std::string &field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field, 0) == 0)
      return std::stol(line.substr(field.size()));
  return 0;
}

inline long ResidentKiB() { return ProcStatusKiB("VmRSS:"); }
inline long PeakResidentKiB() { return ProcStatusKiB("VmHWM:"); }

// Linux lets a process set its peak back to the present figure.
inline void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }
