// The project reader on arbitrary bytes: never crashes, and every atom it
// appends has a name of at most 50 bytes without a "|".
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/textfile.h"
#include "files/zk3loadsave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string bytes(reinterpret_cast<const char *>(data), size);
  dbLoadProjectLines(SplitTextLines(bytes));
  for (pAtom a = aBase; a; a = a->Next)
    if (a->Name.size() > aNameMax || a->Name.find('|') != std::string::npos)
      std::abort();
  aAllDelete();
  return 0;
}
