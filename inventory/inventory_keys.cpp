#include "inventory/inventory_keys.h"

namespace tally {

const RecordFile kInventoryFile{"INVENTRY.TLD", "TEMP.INV", "Home Inventory database is full."};

SortKey InventorySortKeyFor(int key) {
  const InventorySortKey& k = kInventorySortKeys[static_cast<std::size_t>(key - 1)];
  return SortKey{{k.primary, k.tie}, 2};
}

std::string_view InventoryKeyName(int key) {
  if (key < 1 || key > kInventoryKeyCount) return {};
  return kInventorySortKeys[static_cast<std::size_t>(key - 1)].name;
}

int ValidInventoryKey(int key) { return key < 0 || key > kInventoryKeyCount ? 0 : key; }

}  // namespace tally
