#pragma once
// The sort-key dialog of the collections and the "Sorting..." notice. The
// dialog edits a copy of the key, so Cancel and Esc leave the key as it
// was; only OK gives the new key, and the caller sorts and stores it.
//
//   constexpr SortDialogLayout kVideoSort{17, 12, 12, 50, 13, 0};
//   if (const int key = RunSortKeyDialog(kVideoSort, Shell().videoSortKey)) {
//     SortWithNotice(table, KeyFor(key), Shell().colours.barBackground);
//     Shell().videoSortKey = key; ...
//   }
namespace tally {

struct RecordTable;
struct SortKey;

struct SortDialogLayout {
  int screen;     // stored screen of the window
  int form;       // form of TALLY.API: objects 1..n are the key buttons in key order
  int rows, cols;
  int cancelObject;  // Esc presses it
  int helpObject;    // F1 presses it; 0: F1 shows the focused object's help
};

// The key chosen with OK, or 0 when the dialog was cancelled. The dialog
// opens on `currentKey` (on key 1 while it is 0); its Help button shows the
// help screen and returns to the dialog.
int RunSortKeyDialog(const SortDialogLayout& layout, int currentKey);

// The "Sorting..." window (black, then blinking black, on `background`)
// while the table is sorted.
void SortWithNotice(RecordTable& table, const SortKey& key, int background);

}  // namespace tally
