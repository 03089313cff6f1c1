#pragma once
// Write-like system calls (write, pwrite, writev ...) this process has made
// so far, as /proc/self/io counts them: the benchmarks' figure of writes
// per output.
#include <cstdint>
#include <fstream>
#include <string>

namespace tally::testing {

inline std::uint64_t WriteCallsSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value)
    if (key == "syscw:") return value;
  return 0;
}

}  // namespace tally::testing
