// The Excellon reader on arbitrary bytes (the first byte picks the implied
// decimals and the unit): never crashes, reads the same twice, accepts at
// most one position per line beginning with "X", counts every accepted line
// among the coordinate lines, and with implied decimals never a negative
// coordinate (signs are not read).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/textfile.h"
#include "import/excellon_core.h"
#include "import/import_units.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0)
    return 0;
  const int decimals = data[0] % 7;
  imUnit = {(data[0] & 0x10) != 0, (data[0] & 0x20) != 0};
  const std::vector<std::string> lines =
      SplitTextLines(std::string(reinterpret_cast<const char *>(data) + 1, size - 1));
  size_t xLines = 0;
  for (const std::string &l : lines)
    xLines += !l.empty() && (l[0] == 'X' || l[0] == 'x' || l[0] == 'T' || l[0] == 't');
  const auto open = excReadPositions(lines, 3, true);
  int64_t coordinateLines = 0;
  const auto first = excReadPositions(lines, decimals, false, &coordinateLines);
  const auto second = excReadPositions(lines, decimals, false);
  if (open.size() > xLines || first.size() > xLines || first.size() != second.size() ||
      int64_t(first.size()) > coordinateLines)
    std::abort();
  for (size_t k = 0; k < first.size(); k++) {
    const TExcPosition &a = first[k], &b = second[k];
    if (a.X != b.X || a.Y != b.Y || a.R != b.R)
      std::abort();
    if (decimals > 0 && (a.X < 0 || a.Y < 0))
      std::abort();
    (void)excItemText(static_cast<int64_t>(k + 1), a);
  }
  return 0;
}
