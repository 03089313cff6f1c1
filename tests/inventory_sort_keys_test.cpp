// Home Inventory's sort keys: what each sorts by, its tie field, its name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "collection/exchange_sort.h"
#include "collection/record_table.h"
#include "inventory/inventory_record.h"
#include "inventory/inventory_tables.h"
#include "tests/support/text_field.h"

namespace tally {
namespace {

using testing::Put;

// The record starts zeroed, so any field not set here holds zero bytes. The year is narrowed to 16
// bits, which the years used below fit.
InventoryRecord Item(const char* location, const char* item, int year, std::int32_t cost,
                     const char* comments) {
  InventoryRecord r{};
  Put(r.location, location);
  Put(r.item, item);
  r.purchaseYear = static_cast<std::int16_t>(year);
  r.cost = cost;
  if (*comments) Put(r.comments, comments);  // else never typed: zero bytes
  return r;
}

TEST(InventorySortKeys, EachKeyOrdersByItsFieldThenItsTieField) {
  const std::vector<InventoryRecord> records{
      Item("Den", "Lamp", 1990, 100000, "old"), Item("Attic", "Lamp", 0, -5, "box"),
      Item("Den", "Chair", 1990, 0, "old"), Item("attic", "Bed", 2001, 0, "")};
  struct Case {
    int key;
    // The order lists records by position before sorting: {3, 1, 2, 0} puts the attic bed first
    // and the den lamp last.
    std::vector<int> order;  // indexes into records
  };
  for (const Case& c : {Case{1, {1, 2, 0, 3}},  // upper case before lower: attic last
                        Case{2, {3, 2, 1, 0}},  // equal items by location
                        Case{3, {1, 2, 0, 3}},  // year 0 first, equal years by item
                        Case{4, {1, 3, 2, 0}},  // -5, 0, 0 by item, 100000
                        Case{5, {3, 1, 2, 0}}}) {  // zero bytes before everything
    // Sorting rearranges the table itself, so a new one is filled for each key and no case
    // inherits the order left by the one before.
    RecordTable t = CreateRecordTable(sizeof(InventoryRecord), kInventoryCapacity);
    // Slots count from 1: the count is raised first, so the first record lands in slot 1 and the
    // count ends at 4.
    for (const InventoryRecord& r : records) SlotAs<InventoryRecord>(t, ++t.count) = r;
    SortRecordTable(t, InventorySortKeyFor(c.key));
    std::vector<std::string> got, want;
    for (int i = 0; i < 4; ++i) {
      const InventoryRecord& r = SlotAs<InventoryRecord>(t, i + 1);
      // Item and location together tell the four records apart, which neither does alone: two are
      // lamps and two are in the den. Five bytes are taken whatever they hold, so padding is
      // compared as well.
      got.push_back(std::string(r.item, 5) + std::string(r.location, 5));
      const InventoryRecord& w = records[static_cast<std::size_t>(c.order[static_cast<std::size_t>(i)])];
      want.push_back(std::string(w.item, 5) + std::string(w.location, 5));
    }
    EXPECT_EQ(got, want) << "key " << c.key;
  }
}

TEST(InventorySortKeys, NamesSayWhatTheKeySortsByAndStrayKeysCountAsNone) {
  struct Case {
    int key;
    const char* name;
    int valid;
  };
  // Stray keys are tried on both sides of the range 1 to 5, right at its edges (0 and 6) and
  // farther out (-1 and 9).
  for (const Case c : {Case{-1, "", 0}, Case{0, "", 0}, Case{1, "Location", 1}, Case{2, "Item", 2},
                       Case{3, "Year", 3}, Case{4, "Cost", 4}, Case{5, "Comments", 5},
                       Case{6, "", 0}, Case{9, "", 0}}) {
    EXPECT_EQ(InventoryKeyName(c.key), c.name) << c.key;
    EXPECT_EQ(ValidInventoryKey(c.key), c.valid) << c.key;
  }
}

}  // namespace
}  // namespace tally
