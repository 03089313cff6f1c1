#pragma once
// What the benchmarks of the staged tally share: a directory of its own with
// the program and its resources, and the figures taken from the samples.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/terminal/support/pty_harness.h"

namespace tally::testing {

using BenchClock = std::chrono::steady_clock;

// A directory with its own tally and resources, so a benchmark's settings
// and files are its own.
struct Installation {
  TempDir dir;
  std::string exe;
  bool ok = false;
  Installation() {
    std::error_code ec;
    for (const char* name : {"tally", "TALLY.API", "TALLY.HLP"})
      std::filesystem::copy_file(StageDir() / name, dir.path() / name, ec);
    exe = (dir.path() / "tally").string();
    ok = !ec && std::filesystem::exists(exe);
  }
};

// Started in `t` with /C, past the opening screen, at the drawn main menu.
inline bool ToMainMenu(PtyTerminal& t, const Installation& install, const std::vector<std::string>& env = {}) {
  constexpr int kWaitMs = 5000;
  return StartInPty(t, {install.exe, "/C"}, install.dir.path(), 25, 80, env) &&
         WaitForText(t, "Press any key to continue", kWaitMs) && WaitForQuiet(t) && (TypeChar(t, 'x'), true) &&
         WaitForRowText(t, 25, "ENTER=Select", kWaitMs) && WaitForText(t, "Quit", kWaitMs) &&
         WaitForQuiet(t, 50);
}

inline double MsSince(BenchClock::time_point start) {
  return std::chrono::duration<double, std::milli>(BenchClock::now() - start).count();
}

// The sample at `percent` of the sorted samples (50: the median), 0 when none.
inline double Percentile(std::vector<double> samples, int percent) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  return samples[std::min(samples.size() - 1, samples.size() * static_cast<std::size_t>(percent) / 100)];
}

}  // namespace tally::testing
