// What a person waits for at both ends of a run of the staged tally in a
// pseudo-terminal: from the spawn to the opening screen's text, and from the
// last key of Quit ('y') to the end of the process, which includes writing
// the settings trailer (a copy of the executable, flushed and renamed).
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/terminal/support/pty_harness.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace tally::testing;

constexpr int kWaitMs = 5000;

// A directory with its own tally and resources; "/C" skips the monitor question.
struct Installation {
  TempDir dir;
  std::string exe;
  bool ok = false;
  Installation() {
    std::error_code ec;
    for (const char* name : {"tally", "TALLY.API", "TALLY.HLP"})
      fs::copy_file(StageDir() / name, dir.path() / name, ec);
    exe = (dir.path() / "tally").string();
    ok = !ec && fs::exists(exe);
  }
};

void ReportPercentiles(benchmark::State& state, std::vector<double> samples) {
  if (samples.empty()) return;
  std::sort(samples.begin(), samples.end());
  state.counters["median_ms"] = samples[samples.size() / 2];
  state.counters["p95_ms"] = samples[std::min(samples.size() - 1, samples.size() * 95 / 100)];
  state.counters["max_ms"] = samples.back();
}

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_StartToOpeningScreen(benchmark::State& state) {
  Installation install;
  if (!install.ok) {
    state.SkipWithError("the staged tally is missing");
    return;
  }
  std::vector<double> samples;
  for (auto _ : state) {
    PtyTerminal t;  // ended (killed) at the end of the iteration: nothing is written then
    const auto start = Clock::now();
    if (!StartInPty(t, {install.exe, "/C"}, install.dir.path()) ||
        !WaitForText(t, "Press any key to continue", kWaitMs)) {
      state.SkipWithError("no opening screen");
      return;
    }
    const double ms = MsSince(start);
    samples.push_back(ms);
    state.SetIterationTime(ms / 1e3);
  }
  ReportPercentiles(state, samples);
}
BENCHMARK(BM_StartToOpeningScreen)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

void BM_QuitKeyToExit(benchmark::State& state) {
  Installation install;
  if (!install.ok) {
    state.SkipWithError("the staged tally is missing");
    return;
  }
  std::vector<double> samples;
  for (auto _ : state) {
    PtyTerminal t;
    if (!StartInPty(t, {install.exe, "/C"}, install.dir.path()) ||
        !WaitForText(t, "Press any key to continue", kWaitMs) || !WaitForQuiet(t)) {
      state.SkipWithError("no opening screen");
      return;
    }
    TypeChar(t, 'x');
    if (!WaitForText(t, "Keepwell", kWaitMs) || !WaitForQuiet(t)) {
      state.SkipWithError("no main menu");
      return;
    }
    TypeChar(t, 'q');
    if (!WaitForText(t, "Are you sure you want to Quit?", kWaitMs) || !WaitForQuiet(t)) {
      state.SkipWithError("no Quit question");
      return;
    }
    const auto start = Clock::now();
    TypeChar(t, 'y');
    while (!t.exited && MsSince(start) < kWaitMs) PumpPty(t, t.outputEnded ? 0 : 1);
    const double ms = MsSince(start);
    if (!t.exited || !WIFEXITED(t.status) || WEXITSTATUS(t.status) != 0) {
      state.SkipWithError("Quit did not end the program with status 0");
      return;
    }
    samples.push_back(ms);
    state.SetIterationTime(ms / 1e3);
  }
  ReportPercentiles(state, samples);
}
BENCHMARK(BM_QuitKeyToExit)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
