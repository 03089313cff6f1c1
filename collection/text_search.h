#pragma once
// The text search of the collections: a case-insensitive begins-with test of
// the search text (trailing blanks dropped, leading ones kept) against a
// fixed list of text fields, forward from the search position to count,
// with no wrap-around. The text itself is shared by the collections that
// search (the last one typed is the one "search again" uses); the position
// and the found flag are each collection's own, kept for the whole run.
//
//   SearchState& s = ...;  // one per collection, outliving its screen
//   RunSearchCommand(table, formWindow, s, kSearchFields);       // Command::Search
//   RunSearchAgainCommand(table, formWindow, s, kSearchFields);  // Command::SearchAgain
#include <span>
#include <string_view>

#include "collection/record_table.h"
#include "collection/search_text.h"
#include "fields/field.h"

namespace tally {

struct SearchState {
  int position = 1;  // where the next search starts, or the last match
  int found = 0;     // 1 when the last search found a record
};

// Zero bytes until the first search of the run.
SearchText& SharedSearchText();

// The first slot from `from` to count with a field beginning with `text`,
// or 0. A text longer than a field never matches that field.
int FindText(const RecordTable& table, std::span<const FieldRef> fields, std::string_view text,
             int from);

// The search dialog (kSearchForm on kSearchScreen) over the shared text, blanked,
// with its status text and the menu bar disabled, until a button or Esc ends
// it (help keeps it open). Its window is returned still open, 0 when it could
// not be opened; the text's formStatus says how it ended (search_text_status).
int AskSearchText();

// The search dialog, then the search from slot 1.
// A match shows the slot in the form (DrawForm, GoToField 1); no match gives
// "No match found.". Either way the form window is current again and the
// menu bar enabled; the status line is the caller's to rewrite.
void RunSearchCommand(RecordTable& table, int formWindow, SearchState& state,
                      std::span<const FieldRef> fields);
// Continues after the last match, or from slot 1 after a failure; nothing
// happens before the first search of the run.
void RunSearchAgainCommand(RecordTable& table, int formWindow, SearchState& state,
                           std::span<const FieldRef> fields);

}  // namespace tally
