#include "inventory/inventory_screen.h"

#include "collection/collection_screen.h"
#include "fields/field_text.h"
#include "inventory/inventory_columns.h"
#include "inventory/inventory_keys.h"
#include "inventory/inventory_record.h"
#include "inventory/inventory_reports.h"
#include "output/report_channel.h"
#include "resources/resource_ids.h"
#include "shell/services/shell_state.h"

namespace tally {

namespace {

constexpr BrowseHeading kBrowseHeadings[] = {
    {2, "Qty"}, {6, "Item Description"}, {37, "Model"}, {53, "Cost"}, {60, "Location"}};
constexpr BrowseColumn kBrowseColumns[] = {
    {2, TALLY_FIELD_REF(InventoryRecord, quantity), ColumnShow::Number, 3},
    {6, TALLY_FIELD_REF(InventoryRecord, item)},
    {37, TALLY_FIELD_REF(InventoryRecord, model)},
    {53, TALLY_FIELD_REF(InventoryRecord, cost), ColumnShow::Money},
    {60, TALLY_FIELD_REF(InventoryRecord, location)}};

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
const ReportRules kListRules = InventoryReportRules(".LST", "Home Inventory List");
const ReportRules kReportRules = InventoryReportRules(".RPT", "Home Inventory Report");

RecordTable& Table() { return InventoryScreen().table; }
int SortKey() { return ValidInventoryKey(Shell().inventorySortKey); }

// Next moves on from an item; a menu command also keeps a quantity.
bool HasItem(const InventoryRecord& r) { return FieldIsFilled(r.item, sizeof r.item); }

void ShowReport() { ShowInventoryScreenReport(Table(), SortKey()); }
void PrintList() {
  RunReport(kListRules, [](int copies) { WriteInventoryList(Table(), copies, SortKey()); });
}
void PrintReport() {
  RunReport(kReportRules, [](int copies) { WriteInventoryReport(Table(), copies, SortKey()); });
}

constexpr ScreenCommand kCommands[] = {
    {.value = inventory_command::ReportScreen, .run = ShowReport},
    {.value = inventory_command::PrintList, .run = PrintList, .after = AfterCommand::Printed},
    {.value = inventory_command::PrintReport, .run = PrintReport, .after = AfterCommand::Printed},
};

constexpr const char* kStatus = "F1=Help  F2=Keys  PgUp/PgDn=Next";

const CollectionScreen& Screen() {
  static const CollectionScreen screen{
      .area = area::HomeInventory,
      .menuBar = kInventoryMenuBar,
      .formScreen = kInventoryFormScreen,
      .form = kInventoryForm,
      .formRows = 13,
      .formCols = 55,
      .lastFormObject = 9,
      .inactiveObject = 0,
      .formStatus = {},
      .table = &InventoryScreen().table,
      .file = &kInventoryFile,
      .store = nullptr,
      .recordSize = sizeof(InventoryRecord),
      .capacity = kInventoryCapacity,
      .keeps = RecordRule<InventoryRecord, IsStoredInventoryItem>,
      // The location is carried down onto a new record; the cursor then waits
      // on the quantity.
      .paging = {.holdsRecord = RecordRule<InventoryRecord, HasItem>,
                 .cursorWhenEmpty = 1,
                 .previousClearsEmptied = true,
                 .addNeedsRecord = true,
                 .addKeepsForm = true,
                 .carried = {.field = TALLY_FIELD_REF(InventoryRecord, location), .object = 1}},
      .shownDefault = {},
      .deleteCurrent = nullptr,
      .sortKey = &ShellState::inventorySortKey,
      .sortKeyCount = kInventoryKeyCount,
      .sortKeyFor = InventorySortKeyFor,
      .sortDialog = {.screen = kInventorySortScreen,
                     .form = kInventorySortForm,
                     .rows = 11,
                     .cols = 30,
                     .cancelObject = 6,
                     .helpObject = 7},
      .sortPrompt = "Use \x18\x19 keys or mouse to select sort option",
      .sortShowsFirstRecord = true,
      .search = &InventoryScreen().search,
      .searchFields = kInventorySearchFields,
      .browse = {.headings = kBrowseHeadings,
                 .columns = kBrowseColumns,
                 .statusText = "\x18\x19=Next  Home=First  End=Last  Esc=Cancel"},
      .status = kStatus,
      .statusAfterDelete = kStatus,
      .statusAfterPrinting = kStatus,
      .continueLeaves = true,
      .commands = kCommands,
      .buttons = {},
  };
  return screen;
}

}  // namespace

InventoryScreenState& InventoryScreen() {
  static InventoryScreenState screen;
  return screen;
}

void RunInventoryScreen() { RunCollectionScreen(Screen()); }

}  // namespace tally
