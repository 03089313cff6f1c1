// A 1000-line report through the report channel, each line followed by the
// Esc poll as a layout does it: to a file (written beside its name, flushed
// and renamed at the close) and to a private print spooler until the job
// has completed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "output/report_channel.h"
#include "shell/services/shell_state.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_spooler.h"
#include "ui/kit.h"
#include "ui/terminal/display.h"
#include "ui/terminal/headless_screen.h"

namespace tally {
namespace {

constexpr int kLines = 1000;

void Prepare() {
  OpenDisplay(DisplayKind::Headless);
  ResetKit();
  HeadlessReset();
  Shell() = ShellState{};
  std::memset(Shell().helpControl.path, ' ', sizeof Shell().helpControl.path);
}

ReportChoice Choice(int destination) {
  ReportChoice choice;
  choice.options.copies = 1;
  choice.options.destination = static_cast<std::int16_t>(destination);
  std::memset(choice.options.fileName, ' ', sizeof choice.options.fileName);
  std::memcpy(choice.options.fileName, "BENCH.RPT", 9);
  return choice;
}

void Report(const ReportChoice& choice) {
  static const std::string line =
      "Casablanca              \xB3 Bogart, Humphrey   \xB3 1942 \xB3 102 min \xB3 Drama      \xB3 A-12";
  OpenReportOutput(choice);
  for (int i = 0; i < kLines; ++i) {
    WriteReportLine(line);
    if (ReportEscPressed()) break;
  }
  CloseReportOutput();
}

void PerLine(benchmark::State& state) {
  state.counters["per_line"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kLines,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ReportToFile(benchmark::State& state) {
  testing::TempDir dir;
  Prepare();
  const ReportChoice choice = Choice(2);
  for (auto _ : state) Report(choice);
  PerLine(state);
}
BENCHMARK(BM_ReportToFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReportToSpooler(benchmark::State& state) {
  testing::TestSpooler& spooler = testing::TestSpooler::Get();
  spooler.reset();
  Prepare();
  const ReportChoice choice = Choice(1);
  for (auto _ : state) {
    Report(choice);
    spooler.waitForJobs();
  }
  PerLine(state);
}
BENCHMARK(BM_ReportToSpooler)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tally

BENCHMARK_MAIN();
