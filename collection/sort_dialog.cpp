/*
 * Asks for a sort key in a modal form and shows a notice while the table is being sorted. The form
 * edits a local SortKeyChoice, whose status word tells RunSortKeyDialog how the dialog ended; the
 * result goes back by value. Nothing is sorted or saved by the dialog itself, so the caller passes
 * the matching SortKey to SortWithNotice.
 */
#include "collection/sort_dialog.h"

#include "collection/exchange_sort.h"
#include "collection/notice.h"
#include "collection/record_table.h"
#include "collection/sort_key_choice.h"
#include "shell/services/form_window.h"
#include "shell/services/shell_state.h"
#include "ui/kit.h"

namespace tally {

namespace {

// Black, then blinking black, on the bar background.
constexpr NoticeLayout kSortingNotice{
    .rows = 5,
    .cols = 30,
    .frameType = frame::Single,
    .shadowSide = shadow::RightBelow,
    .textRow = 2,
    .textCol = 10,
    .text = "Sorting..."};

}  // namespace

SortChoice RunSortKeyDialog(const SortDialogLayout& layout, int currentKey) {
  SortKeyChoice choice{};
  // A stored key of 0 or less opens the dialog on key 1.
  choice.sortKey = static_cast<std::int16_t>(currentKey > 0 ? currentKey : 1);
  DisableMenuBar();
  const int window = OpenFormWindow(layout.screen, &choice, sizeof choice, layout.form);
  // The menu bar is already disabled here, so this early exit has to enable it again.
  if (window == 0) {
    EnableMenuBar();
    return {};
  }
  choice.formStatus = sort_key_status::Editing;
  DrawForm();
  ShowWindow(window, 0, 0, layout.rows, layout.cols);
  // Key buttons are objects 1..n in key order, so the key number doubles as the object to focus.
  GoToField(choice.sortKey);
  RunFormDialog({.status = FormStatusOf(choice),
                 .help = Shell().helpControl,
                 .cancelButton = layout.cancelObject,
                 .helpButton = layout.helpObject,
                 .helpOutcome = sort_key_status::Help});
  CloseWindow(window);
  EnableMenuBar();
  if (choice.formStatus == sort_key_status::Ok) return {SortAnswer::Sort, choice.sortKey};
  // The same status means Cancel in one layout and Keep Order in another; keepOrderButton decides
  // which. Every other status falls through to Cancelled.
  if (choice.formStatus == sort_key_status::Second && layout.keepOrderButton)
    return {SortAnswer::KeepOrder, choice.sortKey};
  return {};
}

void SortWithNotice(RecordTable& table, const SortKey& key) {
  const int background = Shell().colours.barBackground;
  const int notice = ShowNotice(kSortingNotice, MakeAttr(colour::Black, background),
                                MakeAttr(colour::Black + colour::Blinking, background));
  SortRecordTable(table, key);
  CloseNotice(notice);
}

}  // namespace tally
