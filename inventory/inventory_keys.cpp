/*
 * Maps a sort key number to the fields the sort compares and to its name; each lookup copes with
 * numbers that are no key.
 */
#include "inventory/inventory_keys.h"

namespace tally {

const RecordFile kInventoryFile{"INVENTRY.TLD", "TEMP.INV", "Home Inventory database is full."};

namespace {

// The 2 counts the compared fields: primary first, then tie.
constexpr SortKey Compared(const InventorySortKey& k) { return SortKey{{k.primary, k.tie}, 2}; }

constexpr SortKey kSortKeys[kInventoryKeyCount] = {
    Compared(kInventorySortKeys[0]), Compared(kInventorySortKeys[1]), Compared(kInventorySortKeys[2]),
    Compared(kInventorySortKeys[3]), Compared(kInventorySortKeys[4])};

}  // namespace

// Key 3 takes entry 2, while 0 or 6 falls back to entry 0.
const SortKey& InventorySortKeyFor(int key) {
  return kSortKeys[key >= 1 && key <= kInventoryKeyCount ? key - 1 : 0];
}

std::string_view InventoryKeyName(int key) {
  if (key < 1 || key > kInventoryKeyCount) return {};
  return kInventorySortKeys[static_cast<std::size_t>(key - 1)].name;
}

int ValidInventoryKey(int key) { return key < 0 || key > kInventoryKeyCount ? 0 : key; }

}  // namespace tally
