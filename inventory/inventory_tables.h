#pragma once
// Home Inventory's constant tables: its file and capacity, its sort keys and
// the one table of what each key is called, the fields a search looks at,
// the browse list's columns, its sort dialog and report rules.
#include <array>
#include <string_view>

#include "collection/browse_list.h"
#include "collection/exchange_sort.h"
#include "collection/record_file.h"
#include "collection/sort_dialog.h"
#include "output/report_channel.h"
#include "fields/field.h"
#include "inventory/inventory_record.h"

namespace tally {

// The collection as the menus, dialogs and messages name it.
inline constexpr const char* kInventoryName = "Home Inventory";
extern const RecordFile kInventoryFile;
inline constexpr int kInventoryCapacity = 1000;
inline constexpr int kInventoryKeyCount = 5;

extern const SortDialogLayout kInventorySortDialog;
extern const BrowseLayout kInventoryBrowse;
extern const ReportRules kInventoryListRules;
extern const ReportRules kInventoryReportRules;

// A key and the field that orders records equal in it.
struct InventorySortKey {
  FieldRef primary;
  FieldRef tie;
  std::string_view name;  // headings, sort dialog and help name the key by this
};

namespace inventory_key {
inline constexpr int Location = 1, Item = 2, Year = 3, Cost = 4, Comments = 5;
}

// Keys 1 to 5, each named for what it sorts by.
inline constexpr std::array<InventorySortKey, kInventoryKeyCount> kInventorySortKeys{{
    {.primary = TALLY_FIELD_REF(InventoryRecord, location), .tie = TALLY_FIELD_REF(InventoryRecord, item), .name = "Location"},
    {.primary = TALLY_FIELD_REF(InventoryRecord, item), .tie = TALLY_FIELD_REF(InventoryRecord, location), .name = "Item"},
    {.primary = TALLY_FIELD_REF(InventoryRecord, purchaseYear), .tie = TALLY_FIELD_REF(InventoryRecord, item), .name = "Year"},
    {.primary = TALLY_FIELD_REF(InventoryRecord, cost), .tie = TALLY_FIELD_REF(InventoryRecord, item), .name = "Cost"},
    {.primary = TALLY_FIELD_REF(InventoryRecord, comments), .tie = TALLY_FIELD_REF(InventoryRecord, item), .name = "Comments"},
}};

// What the exchange sort compares for key 1 to 5; any other number sorts as key 1.
const SortKey& InventorySortKeyFor(int key);
// The key's name, empty for any number that is no key.
std::string_view InventoryKeyName(int key);
// A stored key outside 0 to 5 counts as 0 (no key chosen yet).
int ValidInventoryKey(int key);

// Searched in this order.
inline constexpr std::array<FieldRef, 6> kInventorySearchFields{{
    TALLY_FIELD_REF(InventoryRecord, location),
    TALLY_FIELD_REF(InventoryRecord, item),
    TALLY_FIELD_REF(InventoryRecord, model),
    TALLY_FIELD_REF(InventoryRecord, serialNumber),
    TALLY_FIELD_REF(InventoryRecord, purchasedFrom),
    TALLY_FIELD_REF(InventoryRecord, comments),
}};

}  // namespace tally
