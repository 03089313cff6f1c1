#pragma once
// The sort-key dialog of the collections and the "Sorting..." notice. The
// dialog edits a copy of the key, so Cancel and Esc leave the key as it
// was; the caller sorts and stores the key the answer gives.
//
//   constexpr SortDialogLayout kVideoSort{.screen = 17, .form = 12, ...};
//   const SortChoice c = RunSortKeyDialog(kVideoSort, Shell().videoSortKey);
//   if (c.answer == SortAnswer::Sort) SortWithNotice(table, KeyFor(c.key)); ...
namespace tally {

struct RecordTable;
struct SortKey;

struct SortDialogLayout {
  int screen;     // stored screen of the window
  int form;       // form of TALLY.API: objects 1..n are the key buttons in key order
  int rows, cols;
  int cancelObject;     // Esc presses it; 0: Esc closes the dialog, nothing chosen
  int helpObject;       // F1 presses it; 0: F1 shows the focused object's help
  bool keepOrderButton; // the second button takes the key without sorting, instead of cancelling
};

enum class SortAnswer { Cancelled, Sort, KeepOrder };

struct SortChoice {
  SortAnswer answer = SortAnswer::Cancelled;
  int key = 0;  // the key chosen, when not cancelled
};

// The dialog opens on `currentKey` (on key 1 while it is 0); its Help
// button shows the help screen and returns to the dialog.
SortChoice RunSortKeyDialog(const SortDialogLayout& layout, int currentKey);

// The "Sorting..." window while the table is sorted.
void SortWithNotice(RecordTable& table, const SortKey& key);

}  // namespace tally
