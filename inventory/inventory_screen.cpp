/*
 * Describes the inventory screen as one table of data and callbacks and hands it to the shared
 * collection screen code, which runs it. The descriptor and the report commands reach the same
 * RecordTable through InventoryScreen(), so a report shows the table the form works on. The sort
 * key is not part of that state: it lives in the shell state and is read afresh by each report
 * command.
 */
#include "inventory/inventory_screen.h"

#include "collection/collection_screen.h"
#include "fields/field_text.h"
#include "inventory/inventory_columns.h"
#include "inventory/inventory_layouts.h"
#include "inventory/inventory_record.h"
#include "inventory/inventory_tables.h"
#include "output/report_channel.h"
#include "resources/resource_ids.h"
#include "shell/services/shell_state.h"

namespace tally {

namespace {

RecordTable& Table() { return InventoryScreen().table; }
// A stored number that is no key becomes 0, whose name is empty, so a heading then shows nothing
// after "Sorted by:".
int SortKey() { return ValidInventoryKey(Shell().inventorySortKey); }

// Next moves on from an item; a menu command also keeps a quantity.
bool HasItem(const InventoryRecord& r) { return FieldIsFilled(r.item, sizeof r.item); }

void ShowReport() { ShowInventoryScreenReport(Table(), SortKey()); }
void PrintList() {
  // The lambda captures nothing; the table and key are looked up when it is called with the number
  // of copies.
  RunReport(kInventoryListRules, [](int copies) { WriteInventoryList(Table(), copies, SortKey()); });
}
void PrintReport() {
  RunReport(kInventoryReportRules, [](int copies) { WriteInventoryReport(Table(), copies, SortKey()); });
}

constexpr ScreenCommand kCommands[] = {
    {.value = inventory_command::ReportScreen, .run = ShowReport},
    {.value = inventory_command::PrintList, .run = PrintList, .after = AfterCommand::Printed},
    {.value = inventory_command::PrintReport, .run = PrintReport, .after = AfterCommand::Printed},
};

constexpr const char* kStatus = "F1=Help  F2=Keys  PgUp/PgDn=Next";

// Two rules judge a record here: with a blank item and a quantity of 3, keeps accepts it but
// holdsRecord does not, so storing and paging can disagree.
const CollectionScreen& Screen() {
  // Built on first use; the pointers into InventoryScreen() stay valid because that object is
  // static too.
  static const CollectionScreen screen{
      .name = kInventoryName,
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
      .deleteCurrent = nullptr,
      .sortKey = &ShellState::inventorySortKey,
      .sortKeyCount = kInventoryKeyCount,
      .sortKeyFor = InventorySortKeyFor,
      .sortDialog = kInventorySortDialog,
      .sortPrompt = "Use \x18\x19 keys or mouse to select sort option",
      .sortShowsFirstRecord = true,
      .search = &InventoryScreen().search,
      .searchFields = kInventorySearchFields,
      .browse = kInventoryBrowse,
      .status = kStatus,
      .statusAfterDelete = kStatus,
      .statusAfterPrinting = kStatus,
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
