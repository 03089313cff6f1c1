/*
 * Defines the constant data behind the inventory collection's file, browse list, sort dialog and
 * reports, and the lookups that go from a key number to sort fields or a name. Key numbers start
 * at 1 and array entries at 0. As a key, 0 means none chosen, which each lookup treats in its own
 * way.
 */
#include "inventory/inventory_tables.h"

#include "resources/resource_ids.h"

namespace tally {

const RecordFile kInventoryFile{
    .dataFile = "INVENTRY.TLD", .tempFile = "TEMP.INV", .fullMessage = "Home Inventory database is full."};

namespace {

constexpr BrowseHeading kBrowseHeadings[] = {
    {2, "Qty"}, {6, "Item Description"}, {37, "Model"}, {53, "Cost"}, {60, "Location"}};
// The starts repeat those in kBrowseHeadings and must change together with them. By field size
// they leave one blank between columns: the 30-character item at 6 ends at 35, model runs 37 to
// 51, cost 53 to 58, location 60 to 79.
constexpr BrowseColumn kBrowseColumns[] = {
    {.col = 2, .field = TALLY_FIELD_REF(InventoryRecord, quantity), .show = ColumnShow::Number, .width = 3},
    {.col = 6, .field = TALLY_FIELD_REF(InventoryRecord, item)},
    {.col = 37, .field = TALLY_FIELD_REF(InventoryRecord, model)},
    {.col = 53, .field = TALLY_FIELD_REF(InventoryRecord, cost), .show = ColumnShow::Money, .width = 6},
    {.col = 60, .field = TALLY_FIELD_REF(InventoryRecord, location)}};

constexpr ReportRules InventoryReportRules(const char* extension, const char* title) {
  return {.namePrefix = "INVTRY",
          .lastNameNumber = 99,
          .defaultExtension = extension,
          .addedExtension = ".RPT",
          .alwaysRebuildName = true,
          .cancelExistingReturnsToForm = true,
          .printingNotice = "Press <Esc> to cancel printing.",
          .title = title};
}

constexpr SortKey Compared(const InventorySortKey& k) { return SortKey{{k.primary, k.tie}, 2}; }

// Entry n - 1 serves key n. A sixth key needs a line here as well; an entry left out would just be
// value-initialised, without an error.
constexpr SortKey kSortKeys[kInventoryKeyCount] = {
    Compared(kInventorySortKeys[0]), Compared(kInventorySortKeys[1]), Compared(kInventorySortKeys[2]),
    Compared(kInventorySortKeys[3]), Compared(kInventorySortKeys[4])};

}  // namespace

const SortDialogLayout kInventorySortDialog{.screen = kInventorySortScreen,
                                            .form = kInventorySortForm,
                                            .rows = 11,
                                            .cols = 30,
                                            .cancelObject = 6,
                                            .helpObject = 7};
const BrowseLayout kInventoryBrowse{.headings = kBrowseHeadings,
                                    .columns = kBrowseColumns,
                                    .statusText = "\x18\x19=Next  Home=First  End=Last  Esc=Cancel",
                                    .helpPage = kInventoryBrowseHelpPage};
const ReportRules kInventoryListRules = InventoryReportRules(".LST", "Home Inventory List");
const ReportRules kInventoryReportRules = InventoryReportRules(".RPT", "Home Inventory Report");

const SortKey& InventorySortKeyFor(int key) {
  // Key 0 therefore sorts like key 1, by location with the item as tie.
  return kSortKeys[key >= 1 && key <= kInventoryKeyCount ? key - 1 : 0];
}

std::string_view InventoryKeyName(int key) {
  // Unlike the sort lookup, key 0 does not fall back to Location here: its name is empty.
  if (key < 1 || key > kInventoryKeyCount) return {};
  return kInventorySortKeys[static_cast<std::size_t>(key - 1)].name;
}

// 0 to 5 pass through unchanged; -1 and 6 both become 0.
int ValidInventoryKey(int key) { return key < 0 || key > kInventoryKeyCount ? 0 : key; }

}  // namespace tally
