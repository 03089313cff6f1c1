#pragma once
// The full-screen, read-only list of a collection's records: a 24 x 80
// window in the bar colours exchanged, headings on screen row 2, 21 slots
// on rows 3 to 23 from the top slot, moved by the arrows (and the scroll
// bar), PgUp/PgDn, Home and End. One line is highlighted; Enter or a double
// click on a line closes the list and gives that slot to the caller, Esc
// closes it and gives none; F1 shows its help page. A collection gives it
// its columns as a constant table:
//
//   constexpr BrowseHeading kHeads[] = {{2, "Title"}, {29, "Starring"}, ...};
//   constexpr BrowseColumn kCols[] = {
//       {2, TALLY_FIELD_REF(VideoRecord, title), ColumnShow::Text},
//       {68, TALLY_FIELD_REF(VideoRecord, industryRating), ColumnShow::Choice, 0, VideoIndustryRatings},
//       {75, TALLY_FIELD_REF(VideoRecord, tapeNumber), ColumnShow::Number, 5}};
//   const int chosen = RunBrowseList(
//       table, {kHeads, kCols, "PgUp/Dn=Next  Home=First  End=Last  Esc=Cancel ", kVideoBrowseHelpPage});
//
// A figure never loses a digit: a Number or Money column wider than its room
// moves the columns after it to the right (fitted to the records shown), so
// one blank stays before the next column.
//
// The caller writes its status text afterwards and selects its form window.
#include <span>
#include <string>
#include <vector>

#include "collection/record_table.h"
#include "fields/field.h"

namespace tally {

struct ChoiceList;

enum class ColumnShow {
  Text,    // the field as stored (zero bytes as blanks)
  Choice,  // the list's text at the field's position (empty for 0)
  Number,  // right-aligned in `width` when above 0, else blanks
  Money,   // a dollar sign directly before the digits, right-aligned in `width` (at least 6), when above 0
  TwoChoices,  // the list's text, one blank, and `then`'s text at `thenField`
};

struct BrowseHeading {
  int col;  // screen column
  const char* text;
};

struct BrowseColumn {
  int col;  // screen column
  FieldRef field;
  ColumnShow show = ColumnShow::Text;
  int width = 0;
  const ChoiceList& (*list)() = nullptr;
  FieldRef thenField{};
  const ChoiceList& (*then)() = nullptr;
};

struct BrowseLayout {
  std::span<const BrowseHeading> headings;
  std::span<const BrowseColumn> columns;
  const char* statusText;  // row 25 while the list is open
  int helpPage;            // what F1 shows
  bool headingsInBarColours = false;  // row 2 in the bar colours, else in the list's
};

inline constexpr int kBrowseRows = 21;

// The layout's headings and columns (in column order) as the stored
// records of `table` need them: each Number and Money column as wide as its
// widest figure, what follows it moved right as far as it grew past its room.
struct FittedBrowse {
  std::vector<BrowseHeading> headings;
  std::vector<BrowseColumn> columns;
};
FittedBrowse FitBrowseColumns(const RecordTable& table, const BrowseLayout& layout);

// Screen columns 2..79 of one slot's row (78 characters).
std::string BrowseRowText(const void* record, std::span<const BrowseColumn> columns);
// The top slot after a key (event code); other events leave it.
int BrowseTopAfter(int top, int count, int event);
// The highlighted slot after a key that moved the top from `top` to `moved`
// (0 in an empty list). It keeps its row while the top moves; where the top
// cannot, the arrows move it a line and PgUp and PgDn to the first or the
// last line shown. Home and End take it to the first and the last record.
int BrowseLineAfter(int line, int top, int moved, int count, int event);

// The slot chosen with Enter or a double click; 0 after Esc.
int RunBrowseList(const RecordTable& table, const BrowseLayout& layout);

}  // namespace tally
