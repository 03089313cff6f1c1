// What a person waits for in a collection: loading, sorting by every key
// and saving a full ZevavOdor table, and a 200-record report written to a
// file.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>

#include "collection/exchange_sort.h"
#include "collection/record_file.h"
#include "collection/record_table.h"
#include "output/report_channel.h"
#include "shell/services/choice_lists.h"
#include "tests/support/temp_dir.h"
#include "ui/kit.h"
#include "video/video_layouts.h"
#include "video/video_tables.h"

namespace {

using namespace tally;

// Titles and names in no order, with repeats, as a real collection has.
RecordTable FullVideoTable() {
  std::mt19937 random(42);
  RecordTable t = CreateRecordTable(sizeof(VideoRecord), kVideoCapacity);
  for (int s = 1; s <= kVideoCapacity; ++s) {
    VideoRecord& r = SlotAs<VideoRecord>(t, s);
    std::memset(&r, ' ', sizeof r);
    const std::string title = "Title " + std::to_string(random() % 500);
    std::memcpy(r.title, title.data(), title.size());
    for (char* f : {r.star1, r.producer, r.director, r.company, r.category})
      std::memcpy(f, "Name ", 5), f[5] = static_cast<char>('A' + random() % 26);
    r.year = static_cast<std::int16_t>(1950 + random() % 50);
    r.minutes = static_cast<std::int16_t>(random() % 200);
    r.industryRating = static_cast<std::int16_t>(random() % 6);
    r.colorMode = static_cast<std::int16_t>(random() % 3);
    r.soundMode = static_cast<std::int16_t>(random() % 3);
    r.format = static_cast<std::int16_t>(random() % 4);
    r.myRating = static_cast<std::int16_t>(random() % 5);
    r.tapeNumber = static_cast<std::int16_t>(random() % 100);
  }
  t.count = kVideoCapacity;
  return t;
}

constexpr RecordFile kFile{"VIDEOFLE.TLD", "TEMP.VID", "full"};

void BM_LoadVideo200(benchmark::State& state) {
  testing::TempDir dir;
  WriteRecordTable(FullVideoTable(), kFile);
  RecordTable t = CreateRecordTable(sizeof(VideoRecord), kVideoCapacity);
  for (auto _ : state) {
    LoadRecordTable(t, kFile);
    benchmark::DoNotOptimize(t.slots.data());
  }
}
BENCHMARK(BM_LoadVideo200)->Unit(benchmark::kMicrosecond);

// Each iteration sorts a fresh copy of the unsorted table; the copy is not timed.
void SortCopies(benchmark::State& state, const RecordTable& unsorted, const SortKey& key) {
  for (auto _ : state) {
    state.PauseTiming();
    RecordTable t = unsorted;
    state.ResumeTiming();
    SortRecordTable(t, key);
    benchmark::DoNotOptimize(t.slots.data());
  }
}

void BM_SortVideo200(benchmark::State& state) {
  SortCopies(state, FullVideoTable(), VideoSortKeyFor(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_SortVideo200)->DenseRange(1, kVideoSortKeyCount)->Unit(benchmark::kMicrosecond);

// The whole save: the temporary file written, flushed to the disk, renamed.
void BM_SaveVideo200(benchmark::State& state) {
  testing::TempDir dir;
  const RecordTable t = FullVideoTable();
  for (auto _ : state) WriteRecordTable(t, kFile);
}
BENCHMARK(BM_SaveVideo200)->Unit(benchmark::kMillisecond);

void BM_VideoReport200ToFile(benchmark::State& state) {
  testing::TempDir dir;
  OpenDisplay(DisplayKind::Headless);
  ResetKit();
  LoadVideoLists();
  const RecordTable t = FullVideoTable();
  ReportChoice choice;
  choice.options.copies = 1;
  choice.options.destination = 2;
  std::memcpy(choice.options.fileName, "BENCH.RPT   ", 12);
  for (auto _ : state) {
    OpenReportOutput(choice);
    WriteVideoReport(t, 1, 1);
    CloseReportOutput();
  }
}
BENCHMARK(BM_VideoReport200ToFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
