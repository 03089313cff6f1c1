// What the terminal costs: bytes sent for a one-cell change and for a full
// repaint, and the time from a key press to the changed screen through a
// pseudo-terminal with the kit demo.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/benchmarks/support/staged_install.h"
#include "tests/terminal/support/pty_harness.h"
#include "ui/terminal/renderer.h"

namespace {

using namespace tally;

// A screen as the program shows it: a shaded background, a framed window,
// text in several colours, a status line.
ScreenImage TypicalScreen() {
  ScreenImage s;
  for (Cell& c : s.cells) c = Cell{0xB0, 0x17};
  for (int col = 1; col <= kScreenCols; ++col) s.at(1, col) = Cell{' ', 0x70};
  for (int row = 5; row <= 18; ++row)
    for (int col = 10; col <= 60; ++col) {
      bool edge = row == 5 || row == 18 || col == 10 || col == 60;
      s.at(row, col) = Cell{static_cast<std::uint8_t>(edge ? 0xCD : ' '), 0x1F};
    }
  const std::string text = "Title      Producer        Year  Minutes";
  for (int row = 7; row <= 16; ++row)
    for (std::size_t i = 0; i < text.size(); ++i)
      s.at(row, 12 + static_cast<int>(i)) =
          Cell{static_cast<std::uint8_t>(text[i]), static_cast<std::uint8_t>(row == 9 ? 0x70 : 0x1E)};
  for (int col = 1; col <= kScreenCols; ++col) s.at(25, col) = Cell{' ', 0x30};
  return s;
}

void BM_OneCellChangeBytes(benchmark::State& state) {
  Renderer r;
  ScreenImage s = TypicalScreen();
  RenderFrame(r, s, CursorState{});
  std::size_t bytes = 0;
  int i = 0;
  for (auto _ : state) {
    Cell& c = s.at(12, 30);
    c.ch = (i++ % 2 == 0) ? 'X' : ' ';
    std::string out = RenderFrame(r, s, CursorState{});
    bytes += out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OneCellChangeBytes);

void BM_FullRepaintBytes(benchmark::State& state) {
  Renderer r;
  ScreenImage s = TypicalScreen();
  std::size_t bytes = 0;
  for (auto _ : state) {
    InvalidateFrame(r);
    std::string out = RenderFrame(r, s, CursorState{});
    bytes += out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FullRepaintBytes);

// Key press to the demo's log line showing it, through the pseudo-terminal.
void BM_KeyToScreen(benchmark::State& state) {
  tally::testing::PtyTerminal t;
  std::string demo = tally::testing::BuiltProgram("kit_demo").string();
  if (!std::filesystem::exists(demo) ||
      !tally::testing::StartInPty(t, {demo}, std::filesystem::temp_directory_path()) ||
      !tally::testing::WaitForRowText(t, 24, "n=0 ")) {
    state.SkipWithError("kit_demo did not start");
    return;
  }
  tally::testing::WaitForQuiet(t);
  std::vector<double> samples;
  int n = 0;
  for (auto _ : state) {
    std::string want = "n=" + std::to_string(++n) + " ";
    auto start = std::chrono::steady_clock::now();
    tally::testing::TypeBytes(t, "a");
    while (tally::testing::RowText(t, 24).compare(0, want.size(), want) != 0) {
      if (!tally::testing::PumpPty(t, 1000)) {
        state.SkipWithError("no answer to the key");
        return;
      }
    }
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    samples.push_back(us);
    state.SetIterationTime(us / 1e6);
  }
  if (!samples.empty()) {
    state.counters["median_us"] = tally::testing::Percentile(samples, 50);
    state.counters["p95_us"] = tally::testing::Percentile(samples, 95);
  }
  tally::testing::TypeBytes(t, "\x18");  // Ctrl-X ends the demo
  tally::testing::WaitForExit(t, 2000);
}
BENCHMARK(BM_KeyToScreen)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
