#pragma once
// The collection in memory while its screen is open: 1001 fixed slots
// (slot 0 the blank record), count, current and the form buffer.
#include <vector>

#include "inventory/inventory_keys.h"
#include "inventory/inventory_record.h"

namespace tally {

struct InventoryTable {
  std::vector<InventoryRecord> slots = std::vector<InventoryRecord>(kInventoryCapacity + 1);
  int count = 0;
  int current = 1;  // 1 to count + 1; count + 1 is a new record
  InventoryRecord form{};
};

}  // namespace tally
