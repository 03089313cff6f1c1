// What a person waits for in Home Inventory: loading, sorting by every key
// and saving a full table of 1000 items, and a 1000-item report and list
// written to a file.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>

#include "collection/exchange_sort.h"
#include "collection/record_file.h"
#include "collection/record_table.h"
#include "inventory/inventory_keys.h"
#include "inventory/inventory_record.h"
#include "inventory/inventory_reports.h"
#include "output/report_channel.h"
#include "tests/support/temp_dir.h"
#include "ui/kit.h"

namespace {

using namespace tally;

// Rooms, items, years and costs in no order, with repeats.
RecordTable FullInventory() {
  // Seeded alike on each call, so the load, sort, save and report runs all get the same records.
  std::mt19937 random(7);
  RecordTable t = CreateRecordTable(sizeof(InventoryRecord), kInventoryCapacity);
  for (int s = 1; s <= kInventoryCapacity; ++s) {
    InventoryRecord& r = SlotAs<InventoryRecord>(t, s);
    // Blanks first: the copies below bring no terminating null and leave the tail of each text
    // field as it is.
    std::memset(&r, ' ', sizeof r);
    const std::string location = "Room " + std::to_string(random() % 12);
    const std::string item = "Item " + std::to_string(random() % 900);
    const std::string comments = "Note " + std::to_string(random() % 50);
    std::memcpy(r.location, location.data(), location.size());
    std::memcpy(r.item, item.data(), item.size());
    std::memcpy(r.comments, comments.data(), comments.size());
    r.quantity = static_cast<std::int16_t>(random() % 10);
    r.purchaseYear = static_cast<std::int16_t>(1960 + random() % 40);
    // Made signed before 100 is taken off, since the draw is unsigned: a remainder of 0 becomes
    // -100, the lowest cost, and 199999 becomes 199899, the highest.
    r.cost = static_cast<std::int32_t>(random() % 200000) - 100;
  }
  t.count = kInventoryCapacity;
  return t;
}

constexpr RecordFile kFile{kInventoryFileName, kInventoryTempName, "full"};

void BM_LoadInventory1000(benchmark::State& state) {
  testing::TempDir dir;
  WriteRecordTable(FullInventory(), kFile);
  RecordTable t = CreateRecordTable(sizeof(InventoryRecord), kInventoryCapacity);
  for (auto _ : state) {
    LoadRecordTable(t, kFile);
    benchmark::DoNotOptimize(t.slots.data());
  }
}
BENCHMARK(BM_LoadInventory1000)->Unit(benchmark::kMicrosecond);

void BM_SortInventory1000(benchmark::State& state) {
  const RecordTable unsorted = FullInventory();
  // range(0) is the key number, from 1 to kInventoryKeyCount, set by DenseRange below. Table and
  // key are made once, before the loop.
  const SortKey key = InventorySortKeyFor(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    // Sorting changes the table in place, so each pass needs its own copy; sorting one table again
    // would time a list already in order.
    RecordTable t = unsorted;
    state.ResumeTiming();
    SortRecordTable(t, key);
    benchmark::DoNotOptimize(t.slots.data());
  }
}
BENCHMARK(BM_SortInventory1000)->DenseRange(1, kInventoryKeyCount)->Unit(benchmark::kMillisecond);

// The whole save: the temporary file written, flushed to the disk, renamed.
void BM_SaveInventory1000(benchmark::State& state) {
  testing::TempDir dir;
  const RecordTable t = FullInventory();
  for (auto _ : state) WriteRecordTable(t, kFile);
}
BENCHMARK(BM_SaveInventory1000)->Unit(benchmark::kMillisecond);

template <class Layout>
void ToFile(benchmark::State& state, Layout&& layout) {
  testing::TempDir dir;
  OpenDisplay(DisplayKind::Headless);
  ResetKit();
  ReportChoice choice;
  choice.options.copies = 1;
  choice.options.destination = 2;
  // Nine characters and three blanks; the count of 12 leaves out the literal's terminating null.
  std::memcpy(choice.options.fileName, "BENCH.RPT   ", 12);
  for (auto _ : state) {
    OpenReportOutput(choice);
    // Has to run between the open and the close, which begin and finish the report file. It is
    // called once an iteration, so it is used as an lvalue and not forwarded.
    layout();
    CloseReportOutput();
  }
}

void BM_InventoryReport1000ToFile(benchmark::State& state) {
  // Built before ToFile starts its loop, so making the table is not timed; the lambda only refers
  // to it.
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

BENCHMARK_MAIN();
