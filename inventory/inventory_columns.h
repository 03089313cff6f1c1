#pragma once
// Home Inventory's items as CSV columns, and which items the collection keeps.
#include "collection/record_csv.h"
#include "inventory/inventory_record.h"

namespace tally {

// An item the screen keeps: one with a description, or with a quantity.
bool IsStoredInventoryItem(const InventoryRecord& item);
// One column per field, named as the field, in record order.
const RecordCsvLayout& InventoryColumns();

}  // namespace tally
