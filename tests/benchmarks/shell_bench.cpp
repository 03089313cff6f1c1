// What a person waits for at both ends of a run of the staged tally in a
// pseudo-terminal: from the spawn to the opening screen's text (and, in the
// same run, to the one frame of the lightest full-screen program, as a
// ratio), the memory it holds at the main menu, and from the last key of
// Quit ('y') to the end of the process, which includes writing the settings
// trailer (a copy of the executable, flushed and renamed).
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// Spawn to first full frame, Tallyhold's opening screen and the minimal
// program's frame in turn through the same pseudo-terminal and terminfo.
void BM_StartAgainstMinimalScreen(benchmark::State& state) {
  Installation install;
  const std::string minimal = BuiltProgram("minimal_screen").string();
  if (!install.ok || !std::filesystem::exists(minimal)) {
    state.SkipWithError("the staged tally or the minimal program is missing");
    return;
  }
  std::vector<double> tally, peer;
  for (auto _ : state) {
    for (const bool ours : {true, false}) {
      PtyTerminal t;
      const auto start = Clock::now();
      if (!StartInPty(t, ours ? std::vector<std::string>{install.exe, "/C"} : std::vector<std::string>{minimal},
                      install.dir.path()) ||
          !WaitForText(t, ours ? "Press any key to continue" : "minimal frame drawn", kWaitMs)) {
        state.SkipWithError("no first frame");
        return;
      }
      (ours ? tally : peer).push_back(MsSince(start));
    }
    state.SetIterationTime(tally.back() / 1e3);
  }
  state.counters["tally_median_ms"] = Percentile(tally, 50);
  state.counters["minimal_median_ms"] = Percentile(peer, 50);
  state.counters["ratio"] = Percentile(tally, 50) / Percentile(peer, 50);
}
BENCHMARK(BM_StartAgainstMinimalScreen)->UseManualTime()->Iterations(36)->Unit(benchmark::kMillisecond);

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The peak resident memory (VmHWM) once the main menu is up, and whether
// the printing library is mapped (it must not be before anything prints).
void BM_PeakMemoryAtMainMenu(benchmark::State& state) {
  Installation install;
  if (!install.ok) {
    state.SkipWithError("the staged tally is missing");
    return;
  }
  std::vector<double> peak;
  int printing = 0;
  for (auto _ : state) {
    PtyTerminal t;
    if (!ToMainMenu(t, install)) {
      state.SkipWithError("no main menu");
      return;
    }
    const std::string proc = "/proc/" + std::to_string(t.pid);
    const std::string status = ReadText(proc + "/status");
    const std::size_t at = status.find("VmHWM:");
    peak.push_back(at == std::string::npos ? 0 : std::stod(status.substr(at + 6)));
    printing += ReadText(proc + "/maps").find("libcups") != std::string::npos ? 1 : 0;
    state.SetIterationTime(1e-3);
  }
  state.counters["vmhwm_kb_median"] = Percentile(peak, 50);
  state.counters["vmhwm_kb_max"] = Percentile(peak, 100);
  state.counters["runs_with_printing_library"] = printing;
}
BENCHMARK(BM_PeakMemoryAtMainMenu)->UseManualTime()->Iterations(12)->Unit(benchmark::kMillisecond);

void BM_QuitKeyToExit(benchmark::State& state) {
  Installation install;
  if (!install.ok) {
    state.SkipWithError("the staged tally is missing");
    return;
  }
  std::vector<double> samples;
  for (auto _ : state) {
    PtyTerminal t;
    if (!ToMainMenu(t, install)) {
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
