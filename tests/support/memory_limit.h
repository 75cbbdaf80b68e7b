// Running out of memory for real: while a TMemoryLimit lives, the process
// may take only a little more address space than it holds, so a large
// allocation fails (std::bad_alloc) as it does on a machine without memory,
// while small ones still succeed.
#pragma once

#include <sys/resource.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

class TMemoryLimit {
public:
  explicit TMemoryLimit(long long headroomBytes) {
    // Memory freed earlier and kept by the allocator would serve a large
    // request without new address space: it is taken first, a MiB at a
    // time, until a block needs new address space.
    for (const long long before = AddressSpaceBytes(); AddressSpaceBytes() == before;)
      held_.emplace_back(new char[1 << 20]); // not filled: no memory is used
    getrlimit(RLIMIT_AS, &saved_);
    rlimit limit = saved_;
    limit.rlim_cur = rlim_t(AddressSpaceBytes() + headroomBytes);
    setrlimit(RLIMIT_AS, &limit);
  }
  ~TMemoryLimit() { setrlimit(RLIMIT_AS, &saved_); }
  TMemoryLimit(const TMemoryLimit &) = delete;
  TMemoryLimit &operator=(const TMemoryLimit &) = delete;

  // The address space the process holds now (Linux: VmSize).
  static long long AddressSpaceBytes() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
      if (line.rfind("VmSize:", 0) == 0)
        return std::stoll(line.substr(7)) * 1024;
    return 0;
  }

private:
  rlimit saved_{};
  std::vector<std::unique_ptr<char[]>> held_;
};
