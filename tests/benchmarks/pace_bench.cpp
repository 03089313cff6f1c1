// The staged tally in a pseudo-terminal at a person's pace (keys 100 ms
// apart): key to screen and bytes for a main-menu move and for a help page
// opened and closed, a character typed into a form field, the opening screen's first frame, the fade from the
// opening screen to the main menu with direct colour, and what the idle
// program costs over 10 s (wake-ups and CPU time) in the main menu, with the
// clock shown, and at the monitor question, where only the idle timer runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/benchmarks/support/staged_install.h"
#include "tests/terminal/support/pty_harness.h"

namespace {

using Clock = tally::testing::BenchClock;
using namespace tally::testing;

constexpr int kWaitMs = 5000;
constexpr int kPaceMs = 100;
const std::string kOpening = "Press any key to continue";
const std::string kMenuStatus = "ENTER=Select";

double Percentile50(const std::vector<double>& v) { return Percentile(v, 50); }
double Percentile95(const std::vector<double>& v) { return Percentile(v, 95); }

// Writes the key, then waits for the first output and for the frame to end
// (the program writes a frame in one write, so the first read nearly always
// holds it). Returns the milliseconds to the first output; bytes gets the
// frame's size.
double KeyToScreen(PtyTerminal& t, const std::string& keys, std::size_t& bytes) {
  const std::size_t before = t.output.size();
  const auto start = Clock::now();
  TypeBytes(t, keys);
  while (t.output.size() == before && MsSince(start) < kWaitMs) PumpPty(t, 1);
  const double ms = MsSince(start);
  WaitForQuiet(t, 10);
  bytes = t.output.size() - before;
  return ms;
}

// Types first and then second, in turn, at a person's pace: key to screen
// and bytes of each keystroke.
void KeysAtPace(benchmark::State& state, PtyTerminal& t, const std::string& first,
                const std::string& second) {
  std::vector<double> ms, bytes;
  bool useFirst = true;
  for (auto _ : state) {
    ReadFor(t, kPaceMs);
    std::size_t n = 0;
    const double one = KeyToScreen(t, useFirst ? first : second, n);
    useFirst = !useFirst;
    ms.push_back(one);
    bytes.push_back(static_cast<double>(n));
    state.SetIterationTime(one / 1e3);
  }
  state.counters["median_ms"] = Percentile50(ms);
  state.counters["p95_ms"] = Percentile95(ms);
  state.counters["bytes"] = Percentile50(bytes);
}

void BM_MainMenuMove(benchmark::State& state) {
  Installation install;
  PtyTerminal t;
  if (!install.ok || !ToMainMenu(t, install)) {
    state.SkipWithError("no main menu");
    return;
  }
  KeysAtPace(state, t, "\x1b[B", "\x1b[A");
}
BENCHMARK(BM_MainMenuMove)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

void BM_HelpPageOpenAndClose(benchmark::State& state) {
  Installation install;
  PtyTerminal t;
  if (!install.ok || !ToMainMenu(t, install)) {
    state.SkipWithError("no main menu");
    return;
  }
  std::vector<double> open, close, openBytes;
  for (auto _ : state) {
    ReadFor(t, kPaceMs);
    std::size_t n = 0;
    open.push_back(KeyToScreen(t, "\x1bOP", n));
    openBytes.push_back(static_cast<double>(n));
    if (!WaitForText(t, "Opens Home Inventory", kWaitMs)) {
      state.SkipWithError("no help page");
      return;
    }
    ReadFor(t, kPaceMs);
    close.push_back(KeyToScreen(t, "\x1b", n));
    WaitForQuiet(t, 30);  // a lone Esc is told from a sequence's start by a short wait
    state.SetIterationTime((open.back() + close.back()) / 1e3);
  }
  state.counters["open_median_ms"] = Percentile50(open);
  state.counters["close_median_ms"] = Percentile50(close);
  state.counters["open_bytes"] = Percentile50(openBytes);
}
BENCHMARK(BM_HelpPageOpenAndClose)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// A character typed into ZevavOdor's title field, then rubbed out again, so
// the field never fills: key to screen and bytes of each keystroke.
void BM_FormFieldTyped(benchmark::State& state) {
  Installation install;
  PtyTerminal t;
  bool ready = install.ok && ToMainMenu(t, install);
  // Home Inventory is highlighted first; ZevavOdor is two rows down.
  for (const char* keys : {"\x1b[B", "\x1b[B", "\r"}) {
    if (!ready) break;
    TypeBytes(t, keys);
    ready = WaitForQuiet(t, 30);
  }
  if (!ready || !WaitForText(t, "Title:", kWaitMs) || !WaitForQuiet(t, 50)) {
    state.SkipWithError("no ZevavOdor screen");
    return;
  }
  KeysAtPace(state, t, "a", "\x7f");
}
BENCHMARK(BM_FormFieldTyped)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

// Spawns the program and waits for its opening screen; false when it never came.
bool ToOpeningScreen(benchmark::State& state, PtyTerminal& t, const Installation& install,
                     const std::vector<std::string>& env = {}) {
  if (install.ok && StartInPty(t, {install.exe, "/C"}, install.dir.path(), 25, 80, env) &&
      WaitForText(t, kOpening, kWaitMs))
    return true;
  state.SkipWithError("no opening screen");
  return false;
}

// The opening screen's first frame: its bytes, and the time from the spawn.
void BM_StartToFirstFrame(benchmark::State& state) {
  Installation install;
  std::vector<double> ms, bytes;
  for (auto _ : state) {
    PtyTerminal t;
    const auto start = Clock::now();
    if (!ToOpeningScreen(state, t, install)) return;
    ms.push_back(MsSince(start));
    WaitForQuiet(t, 20);
    // From the clear that starts the frame to the end of the output.
    const std::size_t from = t.output.rfind("\x1b[2J");
    bytes.push_back(static_cast<double>(from == std::string::npos ? t.output.size() : t.output.size() - from));
    state.SetIterationTime(ms.back() / 1e3);
  }
  state.counters["median_ms"] = Percentile50(ms);
  state.counters["p95_ms"] = Percentile95(ms);
  state.counters["first_frame_bytes"] = Percentile50(bytes);
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// With direct colour the opening screen fades out and the main screen in.
void BM_FadeToMainMenuTrueColour(benchmark::State& state) {
  Installation install;
  std::vector<double> ms, bytes;
  for (auto _ : state) {
    PtyTerminal t;
    if (!ToOpeningScreen(state, t, install, {"COLORTERM=truecolor"})) return;
    WaitForQuiet(t);
    const std::size_t before = t.output.size();
    const auto start = Clock::now();
    TypeChar(t, 'x');
    if (!WaitForRowText(t, 25, kMenuStatus, kWaitMs) || !WaitForText(t, "Quit", kWaitMs)) {
      state.SkipWithError("no main menu");
      return;
    }
    ms.push_back(MsSince(start));
    WaitForQuiet(t, 50);
    bytes.push_back(static_cast<double>(t.output.size() - before));
    state.SetIterationTime(ms.back() / 1e3);
  }
  state.counters["median_ms"] = Percentile50(ms);
  state.counters["bytes"] = Percentile50(bytes);
}
BENCHMARK(BM_FadeToMainMenuTrueColour)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

struct ProcessCost {
  long switches = 0;  // voluntary context switches: the process went to sleep and woke
  double cpuMs = 0;
};

ProcessCost CostOf(pid_t pid) {
  ProcessCost c;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) c.switches = std::stol(line.substr(24));
  // Nanoseconds on a processor, the first field of schedstat.
  std::ifstream sched("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = 0;
  sched >> ns;
  c.cpuMs = ns / 1e6;
  return c;
}

void Idle(benchmark::State& state, bool clockShown) {
  Installation install;
  PtyTerminal t;
  bool ready = false;
  if (install.ok && clockShown) ready = ToMainMenu(t, install);
  // A first start waits at the monitor question: no clock there.
  if (install.ok && !clockShown)
    ready = StartInPty(t, {install.exe}, install.dir.path()) && WaitForText(t, "Select Monitor Type", kWaitMs) &&
            WaitForQuiet(t, 50);
  if (!ready) {
    state.SkipWithError("the program did not come up");
    return;
  }
  for (auto _ : state) {
    const ProcessCost before = CostOf(t.pid);
    const auto start = Clock::now();
    ReadFor(t, 10000);
    const ProcessCost after = CostOf(t.pid);
    state.SetIterationTime(MsSince(start) / 1e3);
    state.counters["wakeups_10s"] = static_cast<double>(after.switches - before.switches);
    state.counters["cpu_ms_10s"] = after.cpuMs - before.cpuMs;
  }
}
void BM_IdleTenSecondsClockShown(benchmark::State& state) { Idle(state, true); }
void BM_IdleTenSecondsAtTheMonitorQuestion(benchmark::State& state) { Idle(state, false); }
BENCHMARK(BM_IdleTenSecondsClockShown)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleTenSecondsAtTheMonitorQuestion)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
