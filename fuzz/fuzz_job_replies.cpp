// Lines made ready for the machine and replies read by the job sender: the
// input is cut into lines; each is prepared as a program line and read as
// a reply in the pump's normal form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "machine/grblreplies.h"
#include "machine/jobsender_core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < size; i++) {
    if (data[i] == '\n')
      lines.emplace_back();
    else
      lines.back() += static_cast<char>(data[i]);
  }
  // A prepared line keeps a ";" only inside "(…)", where it is the comment's.
  for (const std::string &l : PrepareJobLines(lines))
    if (l.empty() || CutLineComment(l) != l || l[0] == ' ')
      std::abort();
  for (const std::string &l : lines) {
    const JobReply r = ClassifyJobReply(comErrMessage(l));
    if (r == JobReply::Ok && ClassifyJobReply(l) == JobReply::Stop)
      std::abort();
    if (ReplyCode(l, "ERROR:") < -1 || ReplyCode(l, "ALARM:") < -1)
      std::abort();
  }
  return 0;
}
