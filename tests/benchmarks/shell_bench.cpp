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

#include "tests/benchmarks/support/staged_install.h"
#include "tests/terminal/support/pty_harness.h"

namespace {

using Clock = tally::testing::BenchClock;
using namespace tally::testing;

constexpr int kWaitMs = 5000;

void ReportPercentiles(benchmark::State& state, const std::vector<double>& samples) {
  if (samples.empty()) return;
  state.counters["median_ms"] = Percentile(samples, 50);
  state.counters["p95_ms"] = Percentile(samples, 95);
  state.counters["max_ms"] = Percentile(samples, 100);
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
