// Received bytes through the receive ring, then every line through the
// reply classifier, the error texts, the number reader and the link's
// account of owed answers, machine states and work offsets. The first byte
// chooses how the input is cut into polls (and, when odd, that the port
// opens again halfway); the same bytes also go out as if sent.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "machine/grblreplies.h"
#include "machine/linkledger.h"
#include "machine/qserial.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  sInit();
  LedgerReset();
  if (size == 0)
    return 0;
  LedgerSent(std::string(reinterpret_cast<const char *>(data), size));
  const size_t chunk = 1 + data[0] % 64;
  for (size_t at = 1; at < size; at += chunk) {
    if ((data[0] & 1) && at <= size / 2 && at + chunk > size / 2) {
      LedgerPortOpened();
      LedgerDropStale();
    }
    const size_t n = std::min(chunk, size - at);
    sRingStore(data + at, n);
    if (sRdPtr < 0 || sRdPtr >= sBufSize || sWrPtr < 0 || sWrPtr >= sBufSize)
      std::abort();
    while (!sEOB) {
      const std::string line = sRead('\r');
      for (char c : line)
        if (static_cast<unsigned char>(c) <= 10 || c == '\r')
          std::abort();
      TMachineLine m = ClassifyLine(line);
      if (m.HasXY && !(m.X >= -1e5 && m.X <= 1e5 && m.Y >= -1e5 && m.Y <= 1e5))
        std::abort();
      const std::string normal = comErrMessage(line);
      const size_t owed = Link.Owed.size();
      LedgerReceived(normal);
      if (Link.Owed.size() > owed || (IsGreeting(normal) && LedgerBusy()) || Link.Stale > Link.Owed.size() ||
          Link.Settled > Link.Sent)
        std::abort();
      if (m.HasState)
        LedgerStatus(m.StateWithSub);
      if (m.HasWco)
        LedgerWorkOffset(m.Wco);
      LedgerWorkPosition(m);
      if (normal.substr(0, normal.find(" - ")).find(' ') != std::string::npos)
        std::abort();
      double v = 0;
      if (ParseMachineNumber(line, v) && !(v >= -1e5 && v <= 1e5))
        std::abort();
    }
  }
  sDbg->clear();
  LedgerReset();
  return 0;
}
