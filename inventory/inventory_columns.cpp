/*
 * Ties InventoryRecord to the shared CSV code through one layout object, and holds the test for
 * records that count as stored.
 */
#include "inventory/inventory_columns.h"

#include <cstdint>

#include "fields/field_text.h"

namespace tally {

bool IsStoredInventoryItem(const InventoryRecord& item) {
  // A location or cost alone is not enough, and a quantity of 0 or below needs a filled item.
  return FieldIsFilled(item.item, sizeof item.item) || item.quantity > 0;
}

const RecordCsvLayout& InventoryColumns() {
  // Built on the first call, then shared by reference.
  static const RecordCsvLayout kColumns{
      sizeof(InventoryRecord),
      {TALLY_CSV_TEXT(InventoryRecord, location),
       TALLY_CSV_NUMBER(InventoryRecord, quantity, -32768, 32767),
       TALLY_CSV_TEXT(InventoryRecord, item), TALLY_CSV_TEXT(InventoryRecord, model),
       TALLY_CSV_TEXT(InventoryRecord, serialNumber),
       TALLY_CSV_NUMBER(InventoryRecord, purchaseYear, 0, 9999),
       TALLY_CSV_TEXT(InventoryRecord, purchasedFrom),
       TALLY_CSV_NUMBER(InventoryRecord, cost, INT32_MIN, INT32_MAX),
       TALLY_CSV_TEXT(InventoryRecord, comments)}};
  return kColumns;
}

}  // namespace tally
