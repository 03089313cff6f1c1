#include "collection/browse_list.h"

#include <algorithm>

#include "collection/collection_status.h"
#include "collection/report_text.h"
#include "fields/field_text.h"
#include "shell/services/choice_lists.h"
#include "shell/services/help_display.h"
#include "shell/services/shell_state.h"
#include "ui/kit.h"

namespace tally {

namespace {

constexpr int kRowWidth = 78;  // screen columns 2..79, inside the frame

void Place(std::string& row, int col, const std::string& text) {
  const int at = col - 2;
  for (std::size_t i = 0; i < text.size() && at + static_cast<int>(i) < kRowWidth; ++i)
    row[static_cast<std::size_t>(at) + i] = text[i];
}

std::string ColumnText(const void* record, const BrowseColumn& c) {
  switch (c.show) {
    case ColumnShow::Text: return FieldText(record, c.field);
    case ColumnShow::Choice:
      return c.list ? ChoiceText(c.list(), FieldNumber(record, c.field)) : std::string();
    case ColumnShow::Number: {
      const std::int32_t v = FieldNumber(record, c.field);
      return v >= 1 ? RightAligned(v, c.width) : std::string(static_cast<std::size_t>(c.width), ' ');
    }
    case ColumnShow::Money: {
      const std::int32_t v = FieldNumber(record, c.field);
      return v > 0 ? MoneyText(v) : std::string();
    }
  }
  return {};
}

void DrawRows(const RecordTable& table, const BrowseLayout& layout, int top) {
  for (int r = 0; r < kBrowseRows; ++r) {
    const int slot = top + r;
    const std::string text = slot <= table.count
                                 ? BrowseRowText(SlotBytes(table, slot), layout.columns)
                                 : std::string(kRowWidth, ' ');
    PrintAtDefault(r + 2, 1, text);
  }
}

}  // namespace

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
    case event::PgUp: return top > 1 ? std::max(1, top - kBrowseRows) : top;
    case event::PgDn:
      return count > kBrowseRows && top < count ? std::min(top + kBrowseRows, count - kBrowseRows + 1)
                                                : top;
    case event::Home: return 1;
    case event::End: return top < count ? std::max(1, count - kBrowseRows + 1) : top;
    default: return top;
  }
}

void RunBrowseList(const RecordTable& table, const BrowseLayout& layout) {
  WriteCollectionStatus(layout.statusText);
  HideMouse();
  DisableMenuBar();
  const ColourScheme& c = Shell().colours;
  const int window = NextFreeWindow();
  if (window == 0) {
    EnableMenuBar();
    return;
  }
  CreateWindow(window, 24, 80, MakeAttr(c.barBackground, c.barForeground), 1, 0, 0,
               wflag::KeepOnTop | wflag::ClickToFront | wflag::VerticalScrollBar);
  ShowWindow(window, 1, 1, 24, 80);
  std::string heading(kRowWidth, ' ');
  for (const BrowseHeading& h : layout.headings) Place(heading, h.col, h.text);
  PrintAtDefault(1, 1, heading);
  int top = 1;
  DrawRows(table, layout, top);
  for (;;) {
    const int ev = NextEvent().code;
    if (ev == event::Esc) break;
    if (ev == event::F1) {
      ShowHelpScreen(layout.helpPage);
      continue;
    }
    const int moved = BrowseTopAfter(top, table.count, ev);
    if (moved != top) {
      top = moved;
      DrawRows(table, layout, top);
    }
  }
  CloseWindow(window);
  EnableMenuBar();
}

}  // namespace tally
