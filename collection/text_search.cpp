/*
 * Finds records by the beginning of their text fields and brings the match into the form.
 * RunSearchCommand asks for a text through AskSearchText and searches from slot 1;
 * RunSearchAgainCommand reuses the shared text and continues from the caller's SearchState. Both
 * end in SearchFrom, which records the outcome in that state for the next call.
 */
#include "collection/text_search.h"

#include <cstring>

#include "fields/field_text.h"
#include "resources/resource_ids.h"
#include "shell/services/form_window.h"
#include "shell/services/shell_state.h"
#include "shell/services/standard_dialog.h"
#include "shell/services/status_line.h"
#include "ui/kit.h"

namespace tally {

SearchText& SharedSearchText() {
  static SearchText text{};
  return text;
}

int FindText(const RecordTable& table, std::span<const FieldRef> fields, std::string_view text,
             int from) {
  // A start below 1 is raised to 1, which keeps the blank slot 0 out of the search; a start past
  // count finds nothing.
  for (int s = from < 1 ? 1 : from; s <= table.count; ++s) {
    const auto* record = reinterpret_cast<const char*>(SlotBytes(table, s));
    for (const FieldRef& f : fields)
      if (FieldBeginsWith(record + f.offset, f.width, text)) return s;
  }
  return 0;
}

namespace {

constexpr int kCancelButton = 3;  // the object Esc presses

// The view has an explicit length because the buffer need not end in a zero byte; FieldBeginsWith
// drops the trailing blanks.
std::string_view TextOf(const SearchText& s) { return {s.searchText, sizeof s.searchText}; }

// Closes the dialog (0: none is open) and gives the form its window back.
void BackToForm(int dialog, int formWindow) {
  CloseWindowIfOpen(dialog);
  if (formWindow != 0 && WindowExists(formWindow)) SelectWindow(formWindow);
}

void SearchFrom(RecordTable& table, int dialog, int formWindow, SearchState& state,
                std::span<const FieldRef> fields) {
  // The search text is read before the dialog closes, and the form window is selected again before
  // the message or the redraw.
  const int slot = FindText(table, fields, TextOf(SharedSearchText()), state.position);
  BackToForm(dialog, formWindow);
  if (slot == 0) {
    state.position = table.count + 1;
    state.found = 0;
    StandardDialog("No match found.");
    return;
  }
  state.position = slot;
  state.found = 1;
  // This replaces whatever the form holds without storing it, so edits must be in their slot
  // before a search command runs.
  LoadSlotIntoForm(table, slot);
  DrawForm();
  GoToField(1);
}

}  // namespace

int AskSearchText() {
  WriteScreenStatus("Enter text string to search for");
  SearchText& text = SharedSearchText();
  const int dialog = OpenFormWindow(kSearchScreen, &text, sizeof text, kSearchForm);
  if (dialog == 0) return 0;
  text.formStatus = search_text_status::Editing;
  // The previous text is wiped once the window is open. Leaving the dialog without typing
  // therefore leaves blanks, and a later search again has nothing to look for.
  std::memset(text.searchText, ' ', sizeof text.searchText);
  GoToField(1);
  DrawForm();
  ShowWindow(dialog, 0, 0, 10, 40);
  DisableMenuBar();
  RunFormDialog({.status = FormStatusOf(text),
                 .help = Shell().helpControl,
                 .cancelButton = kCancelButton,
                 .helpOutcome = search_text_status::Help});
  return dialog;
}

void RunSearchCommand(RecordTable& table, int formWindow, SearchState& state,
                      std::span<const FieldRef> fields) {
  state.position = 1;
  state.found = 0;
  const int dialog = AskSearchText();
  if (dialog == 0) {
    BackToForm(0, formWindow);
    return;
  }
  SearchText& text = SharedSearchText();
  // The outcome is saved first because the next statement puts the status word back to Editing. A
  // blank text counts as a cancel.
  const bool search =
      text.formStatus == search_text_status::Search && FieldIsFilled(text.searchText, sizeof text.searchText);
  text.formStatus = search_text_status::Editing;
  // Both close the dialog.
  if (search) SearchFrom(table, dialog, formWindow, state, fields);
  else BackToForm(dialog, formWindow);
  EnableMenuBar();
}

void RunSearchAgainCommand(RecordTable& table, int formWindow, SearchState& state,
                           std::span<const FieldRef> fields) {
  // After a match in slot 4 the search resumes at 5. After a failure found is 0, so it restarts at
  // 1 instead of at the stored count + 1.
  state.position = state.found == 1 ? state.position + 1 : 1;
  state.found = 0;
  const SearchText& text = SharedSearchText();
  if (FieldIsFilled(text.searchText, sizeof text.searchText))
    SearchFrom(table, 0, formWindow, state, fields);
  // Covers the blank-text case, where SearchFrom did not run; after a search it merely selects the
  // form window again.
  BackToForm(0, formWindow);
  EnableMenuBar();
}

}  // namespace tally
