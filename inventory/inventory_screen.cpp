#include "inventory/inventory_screen.h"

#include <string>

#include "collection/browse_list.h"
#include "shell/services/standard_dialog.h"
#include "collection/collection_screen.h"
#include "collection/collection_status.h"
#include "collection/exchange_sort.h"
#include "shell/services/form_window.h"
#include "collection/record_file.h"
#include "collection/sort_dialog.h"
#include "collection/text_search.h"
#include "fields/field_text.h"
#include "inventory/inventory_editing.h"
#include "inventory/inventory_keys.h"
#include "inventory/inventory_record.h"
#include "inventory/inventory_reports.h"
#include "output/report_channel.h"
#include "platform/save_in_progress.h"
#include "shell/services/error_handler.h"
#include "shell/services/help_display.h"
#include "shell/services/resume_point.h"
#include "shell/services/shell_state.h"
#include "ui/kit.h"

namespace tally {

namespace {

constexpr SortDialogLayout kSortDialog{
    .screen = 19, .form = 14, .rows = 11, .cols = 30, .cancelObject = 6, .helpObject = 7};
constexpr int kLastObject = 9;

constexpr BrowseHeading kBrowseHeadings[] = {
    {2, "Qty"}, {6, "Item Description"}, {37, "Model"}, {53, "Cost"}, {60, "Location"}};
constexpr BrowseColumn kBrowseColumns[] = {
    {2, TALLY_FIELD_REF(InventoryRecord, quantity), ColumnShow::Number, 3},
    {6, TALLY_FIELD_REF(InventoryRecord, item)},
    {37, TALLY_FIELD_REF(InventoryRecord, model)},
    {53, TALLY_FIELD_REF(InventoryRecord, cost), ColumnShow::Money},
    {60, TALLY_FIELD_REF(InventoryRecord, location)}};
const BrowseLayout kBrowse{kBrowseHeadings, kBrowseColumns,
                           "\x18\x19=Next  Home=First  End=Last  Esc=Cancel", 47};

constexpr const char* kPrintingNotice = "Press <Esc> to cancel printing.";
const ReportRules kListRules{"INVTRY", 99, ".LST", ".RPT", true, true, kPrintingNotice, "Home Inventory List"};
const ReportRules kReportRules{"INVTRY", 99, ".RPT", ".RPT", true, true, kPrintingNotice,
                               "Home Inventory Report"};

const char* const kStatus = "F1=Help  F2=Keys  PgUp/PgDn=Next";

struct InventoryScreenState {
  RecordTable table;
  int formWindow = 0;
  int previousObject = 1;
  SearchState search;  // kept for the whole run, like the shared search text
};

InventoryScreenState& InventoryScreen() {
  static InventoryScreenState screen;
  return screen;
}

void ShowForm(int field) {
  DrawForm();
  GoToField(field);
  InventoryScreen().previousObject = field;
}

// Next and Add; a full table leaves the cursor where it was.
void Step(EditResult (*edit)(RecordTable&)) {
  InventoryScreenState& s = InventoryScreen();
  const int where = FocusedObject(s.formWindow);
  const EditResult r = edit(s.table);
  if (r.outcome == EditOutcome::Full) {
    ShowDatabaseFull(kInventoryFile);
    ShowForm(where);
    return;
  }
  ShowForm(r.field);
}

void Next() { Step(NextInventoryRecord); }

void Previous() {
  if (PreviousInventoryRecord(InventoryScreen().table).outcome == EditOutcome::Moved) ShowForm(1);
}

void Delete() {
  WriteCollectionStatus("", 48);
  if (StandardDialog("Delete Current Record?", "Yes", "Y", "No", "N") == 1) {
    DeleteCurrentRecord(InventoryScreen().table);
    ShowForm(1);
  }
  WriteCollectionStatus(kStatus, 46);
}

void Sort() {
  InventoryScreenState& s = InventoryScreen();
  ShellState& shell = Shell();
  WriteCollectionStatus("Use \x18\x19 keys or mouse to select sort option", 47);
  const SortChoice choice = RunSortKeyDialog(kSortDialog, ValidInventoryKey(shell.inventorySortKey));
  if (choice.answer == SortAnswer::Sort) {
    SortWithNotice(s.table, InventorySortKeyFor(choice.key));
    shell.inventorySortKey = choice.key;
  }
  SelectWindow(s.formWindow);
  EnableMenuBar();
  LoadSlotIntoForm(s.table, 1);
  ShowForm(1);
  WriteCollectionStatus(kStatus, 46);
}

void Browse() {
  DisableMenuBar();
  RunBrowseList(InventoryScreen().table, kBrowse);
  ShowMouse();
  EnableMenuBar();
  SelectWindow(InventoryScreen().formWindow);
  WriteCollectionStatus(kStatus, 46);
}

void Print(const ReportRules& rules, bool list) {
  const RecordTable& t = InventoryScreen().table;
  const int key = ValidInventoryKey(Shell().inventorySortKey);
  RunReport(rules, [&](int copies) {
    if (list) WriteInventoryList(t, copies, key);
    else WriteInventoryReport(t, copies, key);
  });
  SelectWindow(InventoryScreen().formWindow);
  WriteCollectionStatus(kStatus, 46);
  SetIdleTimer(18);
}

// True when the screen is left: saved, or the user went on without it.
bool Leave() {
  InventoryScreenState& s = InventoryScreen();
  if (LeaveCollectionScreen(s.formWindow, s.table, kInventoryFile)) return true;
  WriteCollectionStatus(kStatus, 46);
  return false;
}

// A hang-up or termination: saved as leaving would, with no dialog.
[[noreturn]] void SaveAndEnd() {
  InventoryScreenState& s = InventoryScreen();
  StoreInventoryForm(s.table);
  SaveCollectionAndEnd(s.formWindow, s.table, kInventoryFile);
}

// Menu values; true when the user left.
bool RunCommand(int value) {
  InventoryScreenState& s = InventoryScreen();
  switch (value) {
    case 101:
      RunSearchCommand(s.table, s.formWindow, s.search, kInventorySearchFields);
      WriteCollectionStatus(kStatus, 47);
      break;
    case 102:
      RunSearchAgainCommand(s.table, s.formWindow, s.search, kInventorySearchFields);
      WriteCollectionStatus(kStatus, 47);
      break;
    case 201: Step(AddInventoryRecord); break;
    case 202: Delete(); break;
    case 204: Sort(); break;
    case 301: Browse(); break;
    case 302:
      ShowInventoryScreenReport(s.table, ValidInventoryKey(Shell().inventorySortKey));
      SelectWindow(s.formWindow);
      break;
    case 401: Print(kListRules, true); break;
    case 402: Print(kReportRules, false); break;
    default:
      if (value / 100 == 5) return Leave();
      break;
  }
  return false;
}

// From the resume point until the user leaves.
bool InventoryPass() {
  InventoryScreenState& s = InventoryScreen();
  SelectWindow(s.formWindow);
  ShowCollectionBar(kStatus);
  for (;;) {
    SetScreenCursor(1, 1, false);
    const int ev = GetEvent(0);
    if (TerminationRequested()) SaveAndEnd();
    switch (ev) {
      case event::ObjectActivated:
      case event::FocusMoved: {
        const int id = GetEvent(event::ObjectActivated);
        if (s.previousObject == kLastObject && id == 1) Next();
        else s.previousObject = id;
        break;
      }
      case event::MenuChoice: {
        const int value = GetEvent(event::MenuChoice);
        StoreInventoryForm(s.table);
        if (RunCommand(value)) return true;
        break;
      }
      case event::F1: ShowCurrentHelp(); break;
      case event::HotKey:
        if (GetEvent(event::HotKey) == 1) ShowHelpScreen(16);
        break;
      case event::PgUp: Previous(); break;
      case event::PgDn: Next(); break;
      default: break;
    }
  }
}

}  // namespace

void RunHomeInventory() {
  ShellState& shell = Shell();
  shell.activeArea = area::HomeInventory;
  const UnsavedCollectionOpen open;  // a second hang-up waits for this screen's save
  OpenCollectionMenus(3);
  if (!LoadTableForScreen(InventoryScreen().table, sizeof(InventoryRecord), kInventoryCapacity, kInventoryFile,
                          area::HomeInventory)) {
    ClearMenus(0);
    return;
  }

  InventoryScreenState& s = InventoryScreen();
  shell.inventorySortKey = ValidInventoryKey(shell.inventorySortKey);
  if (shell.inventorySortKey == 0) {
    shell.inventorySortKey = 1;
    SortRecordTable(s.table, InventorySortKeyFor(1));
  }
  s.formWindow = OpenFormWindow(18, s.table.form.data(), s.table.form.size(), 13);
  if (s.formWindow == 0) {
    CloseCollectionScreen(s.formWindow, s.table);
    ClearMenus(0);
    return;
  }
  LoadSlotIntoForm(s.table, 1);
  GoToField(1);
  DrawForm();
  ShowWindow(s.formWindow, 0, 0, 13, 55);
  s.previousObject = 1;
  SetHotKey(1, std::string("\0<", 2));  // F2

  while (!RunScreenPass(area::HomeInventory, InventoryPass)) {
  }
  DisableMenuBar();
  ClearMenus(0);
}

}  // namespace tally
