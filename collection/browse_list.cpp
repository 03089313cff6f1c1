/*
 * Runs a full-screen list over a record table and returns the slot the user picks, or 0.
 * RunBrowseList first has FitBrowseColumns widen the figure columns to suit the records, then
 * loops on events: BrowseTopAfter gives the new first slot, BrowseLineAfter the new highlighted
 * slot from the old and new first slots, and DrawRows repaints if either changed. The record table
 * is only read. Slots count from 1, which leaves 0 free to mean none.
 */
#include "collection/browse_list.h"

#include <algorithm>

#include "collection/report_text.h"
#include "fields/field_text.h"
#include "shell/services/choice_lists.h"
#include "shell/services/help_display.h"
#include "shell/services/shell_state.h"
#include "shell/services/status_line.h"
#include "ui/kit.h"

namespace tally {

namespace {

constexpr int kRowWidth = 78;  // screen columns 2..79, inside the frame

// Index 0 of a row is screen column 2, so column 79 is index 77, the last; text beyond it is cut.
// The column given must be at least 2.
void Place(std::string& row, int col, const std::string& text) {
  const int at = col - 2;
  for (std::size_t i = 0; i < text.size() && at + static_cast<int>(i) < kRowWidth; ++i)
    row[static_cast<std::size_t>(at) + i] = text[i];
}

std::string PaddedLeft(std::string text, int width) {
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

// A figure's text without the column's padding; empty when it shows none.
std::string FigureText(const void* record, const BrowseColumn& c) {
  const std::int32_t v = FieldNumber(record, c.field);
  if (v <= 0) return {};
  return c.show == ColumnShow::Money ? MoneyText(v) : std::to_string(v);
}

bool IsFigure(const BrowseColumn& c) { return c.show == ColumnShow::Number || c.show == ColumnShow::Money; }

std::string ColumnText(const void* record, const BrowseColumn& c) {
  switch (c.show) {
    case ColumnShow::Text: return FieldText(record, c.field);
    case ColumnShow::Choice:
      return c.list ? ChoiceText(c.list(), FieldNumber(record, c.field)) : std::string();
    case ColumnShow::Number:
    // The width is the fitted one, so figures line up on the right however long the longest is.
    case ColumnShow::Money: return PaddedLeft(FigureText(record, c), c.width);
    case ColumnShow::TwoChoices:
      // Both lists are called untested here, so a column of this kind must have them.
      return ChoiceText(c.list(), FieldNumber(record, c.field)) + " " +
             ChoiceText(c.then(), FieldNumber(record, c.thenField));
  }
  return {};
}

constexpr int kFirstLineRow = 2;  // of the window's image: screen row 3

// The list's state while it is open.
struct BrowseView {
  // The view owns neither the table nor the columns; both must outlive it.
  const RecordTable* table;
  std::span<const BrowseColumn> columns;
  int window;
  int top = 1;
  int line = 0;  // the highlighted slot; 0 in an empty list
};

// The scheme's panel colours: bright white on red, or bright in monochrome,
// apart from both the lines and the headings.
int HighlightAttr() {
  const ColourScheme& c = Shell().colours;
  return MakeAttr(c.panelTitleForeground, c.panelBackground);
}

void DrawRows(const BrowseView& v) {
  for (int r = 0; r < kBrowseRows; ++r) {
    const int slot = v.top + r;
    // Rows past the last record are printed blank, to wipe what an earlier page left there.
    const std::string text = slot <= v.table->count
                                 ? BrowseRowText(SlotBytes(*v.table, slot), v.columns)
                                 : std::string(kRowWidth, ' ');
    if (slot == v.line) PrintAt(kFirstLineRow + r, 1, HighlightAttr(), text);
    else PrintAtDefault(kFirstLineRow + r, 1, text);
  }
  // The cursor marks the line too, where colours are few.
  SetWindowCursor(v.window, kFirstLineRow + v.line - v.top, 1, v.line != 0, false);
  // In a long list the top slot runs from 1 to count - kBrowseRows + 1, which puts the scroll
  // position between 0 and count - kBrowseRows.
  SetScrollBarPosition(v.window, v.top - 1, v.table->count - kBrowseRows);
}

// The stored slot on a row of the window's image; 0 for none.
int SlotOnRow(const BrowseView& v, int row) {
  // With top 5, row 2 gives slot 5 and row 4 gives slot 7.
  const int slot = v.top + row - kFirstLineRow;
  return row >= kFirstLineRow && row < kFirstLineRow + kBrowseRows && slot <= v.table->count ? slot : 0;
}

}  // namespace

FittedBrowse FitBrowseColumns(const RecordTable& table, const BrowseLayout& layout) {
  FittedBrowse fitted{.headings = {layout.headings.begin(), layout.headings.end()},
                      .columns = {layout.columns.begin(), layout.columns.end()}};
  // shifts[i]: how far column i and what it heads move right.
  std::vector<int> shifts(layout.columns.size(), 0);
  int shift = 0;
  for (std::size_t i = 0; i < layout.columns.size(); ++i) {
    const BrowseColumn& c = layout.columns[i];
    shifts[i] = shift;
    fitted.columns[i].col = c.col + shift;
    // Only figures are measured; other columns keep their width and are merely moved.
    if (!IsFigure(c)) continue;
    int width = c.width;
    for (int slot = 1; slot <= table.count; ++slot)
      width = std::max(width, static_cast<int>(FigureText(SlotBytes(table, slot), c).size()));
    fitted.columns[i].width = width;
    if (i + 1 < layout.columns.size()) {
      // A column at 30 with the next at 38 has room for 7. A widest figure of 9 then adds 2 to the
      // shift, which applies to the columns after it.
      const int room = layout.columns[i + 1].col - 1 - c.col;  // one blank before the next
      if (width > room) shift += width - room;
    }
  }
  for (BrowseHeading& h : fitted.headings) {
    // Searched from the right by the columns' places in the layout, so a heading moves with the
    // nearest column that starts at or left of it. A heading left of the first column stays put.
    for (std::size_t i = layout.columns.size(); i-- > 0;) {
      if (layout.columns[i].col <= h.col) {
        h.col += shifts[i];
        break;
      }
    }
  }
  return fitted;
}

std::string BrowseRowText(const void* record, std::span<const BrowseColumn> columns) {
  std::string row(kRowWidth, ' ');
  for (const BrowseColumn& c : columns) Place(row, c.col, ColumnText(record, c));
  return row;
}

int BrowseTopAfter(int top, int count, int ev) {
  switch (ev) {
    case event::Up:
    case event::WindowScrollUp: return top > 1 ? top - 1 : top;
    case event::Down:
    case event::WindowScrollDown: return top + kBrowseRows - 1 < count ? top + 1 : top;
    case event::PgUp:
    case event::WindowScrollPageUp: return top > 1 ? std::max(1, top - kBrowseRows) : top;
    case event::PgDn:
    case event::WindowScrollPageDown:
      // The last page is kept full: when the list is three records longer than the window, PgDn
      // from top 1 gives 4.
      return count > kBrowseRows && top < count ? std::min(top + kBrowseRows, count - kBrowseRows + 1)
                                                : top;
    case event::Home: return 1;
    case event::End: return top < count ? std::max(1, count - kBrowseRows + 1) : top;
    default: return top;
  }
}

int BrowseLineAfter(int line, int top, int moved, int count, int ev) {
  if (count < 1) return 0;
  // Home and End are settled first, since they reach the first and last record even if the list
  // does not scroll.
  if (ev == event::Home) return 1;
  if (ev == event::End) return count;
  const int lastShown = std::min(count, top + kBrowseRows - 1);
  if (moved != top) return std::clamp(line + moved - top, moved, std::min(count, moved + kBrowseRows - 1));
  // Reached only when the list stayed still, so the highlight moves within the page.
  switch (ev) {
    case event::Up:
    case event::WindowScrollUp: return std::max(top, line - 1);
    case event::Down:
    case event::WindowScrollDown: return std::min(lastShown, line + 1);
    case event::PgUp:
    case event::WindowScrollPageUp: return top;
    case event::PgDn:
    case event::WindowScrollPageDown: return lastShown;
    default: return line;
  }
}

int RunBrowseList(const RecordTable& table, const BrowseLayout& layout) {
  WriteScreenStatus(layout.statusText);
  HideMouse();
  DisableMenuBar();
  const ColourScheme& c = Shell().colours;
  const int window = NextFreeWindow();
  if (window == 0) {
    EnableMenuBar();
    return 0;
  }
  CreateWindow(window, 24, 80, MakeAttr(c.barBackground, c.barForeground), frame::Single, shadow::None, 0,
               wflag::KeepOnTop | wflag::ClickToFront | wflag::VerticalScrollBar);
  ShowWindow(window, 1, 1, 24, 80);
  std::string heading(kRowWidth, ' ');
  const FittedBrowse fitted = FitBrowseColumns(table, layout);
  for (const BrowseHeading& h : fitted.headings) Place(heading, h.col, h.text);
  if (layout.headingsInBarColours) PrintAt(1, 1, BarAttr(), heading);
  else PrintAtDefault(1, 1, heading);
  BrowseView v{.table = &table, .columns = fitted.columns, .window = window, .line = table.count > 0 ? 1 : 0};
  DrawRows(v);
  int chosen = 0;
  for (;;) {
    const Event ev = NextEvent();
    if (ev.code == event::Esc) break;
    if (ev.code == event::Enter && v.line != 0) {
      chosen = v.line;
      break;
    }
    if (ev.code == event::WindowDoubleClick && SlotOnRow(v, ev.value) != 0) {
      // The slot under the pointer is taken, whichever line is highlighted.
      chosen = SlotOnRow(v, ev.value);
      break;
    }
    if (ev.code == event::F1) {
      ShowHelpScreen(layout.helpPage);
      continue;
    }
    BrowseView next = v;
    if (ev.code == event::WindowClick) {
      if (const int slot = SlotOnRow(v, ev.value); slot != 0) next.line = slot;
    } else {
      next.top = BrowseTopAfter(v.top, table.count, ev.code);
      // Needs the new top, so it must follow the call that works it out.
      next.line = BrowseLineAfter(v.line, v.top, next.top, table.count, ev.code);
    }
    if (next.top != v.top || next.line != v.line) {
      v = next;
      DrawRows(v);
    }
  }
  CloseWindow(window);
  EnableMenuBar();
  return chosen;
}

}  // namespace tally
