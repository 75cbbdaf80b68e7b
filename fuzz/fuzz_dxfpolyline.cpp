// The DXF polyline reader on arbitrary bytes (the first byte picks the step
// and the unit): never crashes, lists one item per polyline, makes at most
// one segment per vertex read plus one closing segment per polyline, keeps
// no segment within the step, and gives only the five layers or 0.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/textfile.h"
#include "import/dxfpolyline_core.h"
#include "import/import_units.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0)
    return 0;
  imUnit = {(data[0] & 0x10) != 0, (data[0] & 0x20) != 0};
  const std::vector<std::string> lines =
      SplitTextLines(std::string(reinterpret_cast<const char *>(data) + 1, size - 1));
  const std::vector<std::string> items = dxfListItems(lines);
  TDxfSettings set;
  set.Width = 20;
  set.Step = data[0] & 0x0F;
  set.Layers = {"0, 1", "16", "46", "20", "48"};
  set.Checked.assign(items.size(), true);
  for (size_t i = 0; i < items.size(); i += 3)
    set.Checked[i] = (data[0] & 0x40) == 0;
  const TDxfBuild b = dxfBuild(lines, set);
  if (b.Cr != static_cast<int64_t>(b.Segments.size()) ||
      b.Cr > b.Cm + static_cast<int64_t>(items.size()) || b.Xm < 0 || b.Ym < 0)
    std::abort();
  for (const TDxfSegment &s : b.Segments) {
    if (s.Layer != 0 && s.Layer != 100 && s.Layer != 101 && s.Layer != 110 && s.Layer != 120 &&
        s.Layer != 130)
      std::abort();
    if (std::llabs(int64_t{s.X} - s.ToX) <= set.Step && std::llabs(int64_t{s.Y} - s.ToY) <= set.Step)
      std::abort();
  }
  return 0;
}
