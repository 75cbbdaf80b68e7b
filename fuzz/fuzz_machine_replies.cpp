// Received bytes through the receive ring, then every line through the
// reply classifier, the error texts and the number reader. The first byte
// chooses how the input is cut into polls.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "machine/grblreplies.h"
#include "machine/qserial.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  sInit();
  if (size == 0)
    return 0;
  const size_t chunk = 1 + data[0] % 64;
  for (size_t at = 1; at < size; at += chunk) {
    const size_t n = std::min(chunk, size - at);
    sRingStore(data + at, n);
    if (sRdPtr < 0 || sRdPtr >= sBufSize || sWrPtr < 0 || sWrPtr >= sBufSize)
      std::abort();
    while (!sEOB) {
      const std::string line = sRead('\r');
      for (char c : line)
        if (static_cast<unsigned char>(c) <= 10 || c == '\r')
          std::abort();
      const TMachineLine m = ClassifyLine(line);
      const std::string normal = comErrMessage(line);
      if (normal.substr(0, normal.find(" - ")).find(' ') != std::string::npos)
        std::abort();
      double v = 0;
      if (ParseMachineNumber(line, v) && !(v >= -1e5 && v <= 1e5))
        std::abort();
      if (m.HasXY && !(m.X >= -1e5 && m.X <= 1e5 && m.Y >= -1e5 && m.Y <= 1e5))
        std::abort();
    }
  }
  sDbg->clear();
  return 0;
}
