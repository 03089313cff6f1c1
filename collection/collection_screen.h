#pragma once
// The one screen of the three collections: a form over a RecordTable, a menu
// bar of commands, paging with PgUp and PgDn, and the save on leaving. A
// collection describes itself in a CollectionScreen (its area, resources,
// files, rules and texts) and passes only the commands that are its own;
// the rest (search, add, delete, sort, browse list, leave) is the same for
// all three.
//
//   const CollectionScreen kVideo{.area = area::ZevavOdor, .menuBar = kVideoMenuBar, ...};
//   RunCollectionScreen(kVideo);  // returns when the user has left
#include <cstdint>
#include <span>

#include "collection/browse_list.h"
#include "collection/exchange_sort.h"
#include "collection/record_file.h"
#include "collection/record_paging.h"
#include "collection/record_table.h"
#include "collection/sort_dialog.h"
#include "collection/text_search.h"
#include "fields/field.h"
#include "shell/services/shell_state.h"

namespace tally {

// The commands every collection's menu bar has in the same place: the menu
// times 100 plus the item. Any item of menu kLeaveMenu leaves the screen.
enum class Command {
  Search = 101,
  SearchAgain = 102,
  Add = 201,
  Delete = 202,
  Sort = 204,
  Browse = 301,
};
inline constexpr int kLeaveMenu = 5;

// What the screen does after one of a collection's own commands.
enum class AfterCommand {
  ShowForm,  // the form window current again, the screen's status
  Printed,   // the same with the status after printing; the menu bar is off while it runs
};

struct ScreenCommand {
  int value;  // menu x 100 + item
  void (*run)();
  AfterCommand after = AfterCommand::ShowForm;
};

// A button of the form itself: it writes `status` into the form's status
// word, and the screen runs `run` after the event.
struct FormButton {
  int status;
  void (*run)();
};

// A collection kept in more than one file (AudioFile's pair): how its
// records are read and written instead of as one RecordFile.
struct CollectionStore {
  // The screen's entry: false when it must not open (the user was told).
  bool (*load)();
  // Every file already holds what a save would write.
  bool (*unchanged)();
  std::uint64_t (*bytesNeeded)();
  // The whole save; a failure is thrown with the old files in place.
  void (*write)();
  void (*release)();
};

struct CollectionScreen {
  const char* name;  // as the user knows it: "ZevavOdor"
  int area;          // ActiveArea while the screen is open
  int menuBar;
  int formScreen, form;
  int formRows, formCols;
  int lastFormObject;  // tabbing on from it onto object 1 is Next
  int inactiveObject;  // made inactive when the form is loaded; 0: none
  FieldRef formStatus;  // the form's own status word; width 0: none

  RecordTable* table;
  const RecordFile* file;        // where the table is kept: its data file and its "full" text ...
  const CollectionStore* store;  // ... read and written by these instead, when set (AudioFile's pair)
  int recordSize, capacity;
  bool (*keeps)(const void* record);  // a menu command stores the form when it holds such a record
  PagingRules paging;
  void (*deleteCurrent)();  // Delete, instead of DeleteCurrentRecord

  int ShellState::*sortKey;  // where the collection's key lives
  int sortKeyCount;
  const SortKey& (*sortKeyFor)(int key);
  SortDialogLayout sortDialog;
  const char* sortPrompt;     // the status while the dialog is open; nullptr: none
  bool sortShowsFirstRecord;  // after the dialog record 1 and object 1, sorted or not; else only a sort reloads record 1

  SearchState* search;
  std::span<const FieldRef> searchFields;
  BrowseLayout browse;

  const char* status;  // of the screen, and after search, browse list and sort
  const char* statusAfterDelete;
  const char* statusAfterPrinting;

  std::span<const ScreenCommand> commands;
  std::span<const FormButton> buttons;
};

// A record rule of a collection's own record type, for the description.
template <class Record, bool (*Rule)(const Record&)>
bool RecordRule(const void* record) {
  return Rule(*static_cast<const Record*>(record));
}

// Enters the collection: takes its lock (another program holding it is
// told and the screen does not open), loads its files, sorts by its first
// key when none was chosen yet, shows record 1, and runs until the user
// leaves; the lock goes with the screen.
void RunCollectionScreen(const CollectionScreen& screen);

// The open screen, for a collection's own commands.
struct OpenCollectionState {
  const CollectionScreen* screen = nullptr;
  int formWindow = 0;
  int focusedObject = 1;  // the object the cursor was in before the last field change
  int failedLeaves = 0;   // leave commands whose save did not complete
};
OpenCollectionState& OpenCollection();

// The form window current again (when it is open).
void SelectCollectionForm();
// The form window shown again at its size, after a nested screen hid it.
void ShowCollectionFormWindow();
// Slot `slot` into the form, drawn, the cursor on object 1.
void ShowCollectionSlot(int slot);
// The form stored when it holds a record the collection keeps.
void StoreCollectionForm();
// The slot chosen in a browse list, in the form as paging shows a record
// (the menu command that opened the list has stored the form).
void ShowChosenCollectionRecord(int slot);

}  // namespace tally
