// What a person waits for in a collection: loading, sorting by every key
// and saving a full table, and its report (and list) written to a file:
// ZevavOdor with 200 records, Home Inventory with 1000.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>

#include "collection/exchange_sort.h"
#include "collection/record_file.h"
#include "collection/record_table.h"
#include "inventory/inventory_layouts.h"
#include "inventory/inventory_record.h"
#include "inventory/inventory_tables.h"
#include "output/report_channel.h"
#include "tests/benchmarks/support/write_calls.h"
#include "tests/support/temp_dir.h"
#include "ui/kit.h"
#include "video/video_choices.h"
#include "video/video_layouts.h"
#include "video/video_tables.h"

namespace {

using namespace tally;

// Titles and names in no order, with repeats, as a real collection has.
RecordTable FullVideoTable() {
  // The fixed seed gives the same records on every call, so all runs work on equal data. Values
  // are drawn in the order of the statements below; a draw added or taken out shifts every value
  // after it.
  std::mt19937 random(42);
  RecordTable t = CreateRecordTable(sizeof(VideoRecord), kVideoCapacity);
  for (int s = 1; s <= kVideoCapacity; ++s) {
    VideoRecord& r = SlotAs<VideoRecord>(t, s);
    // The texts below are copied without a terminating null, so the blanks laid down here are what
    // fills the rest of each field.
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

// Rooms, items, years and costs in no order, with repeats.
RecordTable FullInventory() {
  std::mt19937 random(7);
  RecordTable t = CreateRecordTable(sizeof(InventoryRecord), kInventoryCapacity);
  for (int s = 1; s <= kInventoryCapacity; ++s) {
    InventoryRecord& r = SlotAs<InventoryRecord>(t, s);
    std::memset(&r, ' ', sizeof r);
    const std::string location = "Room " + std::to_string(random() % 12);
    const std::string item = "Item " + std::to_string(random() % 900);
    const std::string comments = "Note " + std::to_string(random() % 50);
    std::memcpy(r.location, location.data(), location.size());
    std::memcpy(r.item, item.data(), item.size());
    std::memcpy(r.comments, comments.data(), comments.size());
    r.quantity = static_cast<std::int16_t>(random() % 10);
    r.purchaseYear = static_cast<std::int16_t>(1960 + random() % 40);
    // The cast comes before the subtraction because the draws are unsigned: a remainder of 40
    // becomes -60 instead of wrapping around. Costs run from -100 to 199899, so some can be
    // negative.
    r.cost = static_cast<std::int32_t>(random() % 200000) - 100;
  }
  t.count = kInventoryCapacity;
  return t;
}

constexpr RecordFile kFile{"VIDEOFLE.TLD", "TEMP.VID", "full"};

void LoadRepeatedly(benchmark::State& state, const RecordTable& full, const RecordFile& file) {
  testing::TempDir dir;
  // Written once, before the loop, so that the timed part is loading alone.
  WriteRecordTable(full, file);
  // Same record size and capacity as the table that was saved, so every record in the file has a
  // slot. All iterations load into this one table.
  RecordTable t = CreateRecordTable(full.recordSize, full.capacity);
  for (auto _ : state) {
    LoadRecordTable(t, file);
    benchmark::DoNotOptimize(t.slots.data());
  }
}

// Each iteration sorts a fresh copy of the unsorted table; the copy is not timed.
void SortCopies(benchmark::State& state, const RecordTable& unsorted, const SortKey& key) {
  for (auto _ : state) {
    state.PauseTiming();
    // A table already sorted by the iteration before would be different work for the sort, so the
    // unsorted one stays const and is copied each time.
    RecordTable t = unsorted;
    state.ResumeTiming();
    SortRecordTable(t, key);
    benchmark::DoNotOptimize(t.slots.data());
  }
}

// The whole save: the temporary file written, flushed to the disk, renamed.
void SaveRepeatedly(benchmark::State& state, const RecordTable& table, const RecordFile& file) {
  testing::TempDir dir;
  for (auto _ : state) WriteRecordTable(table, file);
}

// `layout` written to a report file, opened and closed each iteration.
template <class Layout>
void ToFile(benchmark::State& state, Layout&& layout) {
  testing::TempDir dir;
  OpenDisplay(DisplayKind::Headless);
  ResetKit();
  ReportChoice choice;
  choice.options.copies = 1;
  // Destination 2 is a file; report_bench.cpp passes 1 for the spooler.
  choice.options.destination = 2;
  std::memcpy(choice.options.fileName, "BENCH.RPT   ", 12);
  std::uint64_t writes = 0;
  for (auto _ : state) {
    // The counter is a running total, so the difference taken after the close is what this one
    // report cost, including any writes made by closing it.
    const std::uint64_t before = testing::WriteCallsSoFar();
    OpenReportOutput(choice);
    layout();
    CloseReportOutput();
    writes += testing::WriteCallsSoFar() - before;
  }
  // kAvgIterations divides the sum by the iterations: 3 reports of 40 writes add up to 120 and are
  // shown as 40.
  state.counters["write_calls"] =
      benchmark::Counter(static_cast<double>(writes), benchmark::Counter::kAvgIterations);
}

void BM_LoadVideo200(benchmark::State& state) { LoadRepeatedly(state, FullVideoTable(), kFile); }
BENCHMARK(BM_LoadVideo200)->Unit(benchmark::kMicrosecond);

void BM_SortVideo200(benchmark::State& state) {
  SortCopies(state, FullVideoTable(), VideoSortKeyFor(static_cast<int>(state.range(0))));
}
// DenseRange registers one run for each key from 1 to kVideoSortKeyCount, and the key number
// reaches the function as state.range(0).
BENCHMARK(BM_SortVideo200)->DenseRange(1, kVideoSortKeyCount)->Unit(benchmark::kMicrosecond);

void BM_SaveVideo200(benchmark::State& state) { SaveRepeatedly(state, FullVideoTable(), kFile); }
BENCHMARK(BM_SaveVideo200)->Unit(benchmark::kMillisecond);

void BM_VideoReport200ToFile(benchmark::State& state) {
  const RecordTable t = FullVideoTable();
  // The lambda holds t by reference, so t has to outlive the call; ToFile calls the lambda only
  // before it returns.
  ToFile(state, [&] { WriteVideoReport(t, 1, 1); });
}
BENCHMARK(BM_VideoReport200ToFile)->Unit(benchmark::kMillisecond);

void BM_LoadInventory1000(benchmark::State& state) {
  LoadRepeatedly(state, FullInventory(), kInventoryFile);
}
BENCHMARK(BM_LoadInventory1000)->Unit(benchmark::kMicrosecond);

void BM_SortInventory1000(benchmark::State& state) {
  SortCopies(state, FullInventory(), InventorySortKeyFor(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_SortInventory1000)->DenseRange(1, kInventoryKeyCount)->Unit(benchmark::kMillisecond);

void BM_SaveInventory1000(benchmark::State& state) {
  SaveRepeatedly(state, FullInventory(), kInventoryFile);
}
BENCHMARK(BM_SaveInventory1000)->Unit(benchmark::kMillisecond);

void BM_InventoryReport1000ToFile(benchmark::State& state) {
  const RecordTable t = FullInventory();
  ToFile(state, [&] { WriteInventoryReport(t, 1, 1); });
}
BENCHMARK(BM_InventoryReport1000ToFile)->Unit(benchmark::kMillisecond);

void BM_InventoryList1000ToFile(benchmark::State& state) {
  const RecordTable t = FullInventory();
  ToFile(state, [&] { WriteInventoryList(t, 1, 1); });
}
BENCHMARK(BM_InventoryList1000ToFile)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
