/*
 * Paints a menu into the image of its window, for pull-downs and pop-ups alike. DrawMenuItems gets
 * its colours from LookOf, clears the image, lays the frame on it and then writes one row for each
 * item. Each call repaints the whole menu, so no earlier highlight has to be undone. Cells are
 * placed through Canvas, which checks the bounds.
 */
#include <algorithm>
#include <cstdint>

#include "ui/menus/menu_state.h"
#include "ui/windows/window_kit_state.h"
#include "ui/windows/window_internals.h"

namespace tally {

namespace {

struct MenuLook {
  std::uint8_t window, highlight, hot, separator, pointer;
  int border;
};

MenuLook LookOf(bool popUp) {
  using namespace menucolour;
  auto word = [](int w) { return static_cast<std::uint8_t>(MenuColour(w)); };
  if (popUp)
    return {word(PopUp), word(PopUpHighlight), word(PopUpHot), word(PopUpSeparator),
            word(PopUpPointer), MenuColour(PopUpBorder)};
  return {word(PullDown), word(PullDownHighlight), word(PullDownHot), word(PullDownSeparator),
          word(PullDownPointer), MenuColour(PullDownBorder)};
}

// Addresses the image by row and column from 1, stored row after row: row 2, column 3 of a
// 20-column image is index 22. A Put outside the image is dropped and a Get there returns a
// default cell.
struct Canvas {
  Window& w;
  void Put(int row, int col, std::uint8_t ch, std::uint8_t attr) {
    if (row < 1 || row > w.imageRows || col < 1 || col > w.imageCols) return;
    w.image[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(w.imageCols) +
            static_cast<std::size_t>(col - 1)] = Cell{ch, attr};
  }
  Cell Get(int row, int col) const {
    if (row < 1 || row > w.imageRows || col < 1 || col > w.imageCols) return Cell{};
    return w.image[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(w.imageCols) +
                   static_cast<std::size_t>(col - 1)];
  }
};

// The menu window is frameless to the window manager so that separator rows
// can run across the border; the frame is painted into the image with the
// window manager's own glyphs for the style.
void PaintFrame(Canvas& c, int style, std::uint8_t attr) {
  ScreenImage scratch;
  Window shape;
  shape.exists = true;
  shape.frameType = std::clamp(style, 0, 31);
  shape.attr = attr;
  shape.row = 1;
  shape.col = 1;
  shape.visibleRows = std::min(c.w.imageRows, kScreenRows);
  shape.visibleCols = std::min(c.w.imageCols, kScreenCols);
  DrawWindowInto(scratch, shape);
  for (int r = 1; r <= shape.visibleRows; ++r)
    for (int col = 1; col <= shape.visibleCols; ++col) {
      const Cell cell = scratch.at(r, col);
      c.Put(r, col, cell.ch, cell.attr);
    }
}

// Picks the glyph that joins a separator to the side line found in the frame; a glyph without a
// listed junction is kept as it is.
std::uint8_t LeftJunction(std::uint8_t side) {
  if (side == 179) return 195;
  if (side == 186) return 199;
  if (side == '|') return '+';
  return side;
}
std::uint8_t RightJunction(std::uint8_t side) {
  if (side == 179) return 180;
  if (side == 186) return 182;
  if (side == '|') return '+';
  return side;
}

}  // namespace

// Decides whether column 1 and the last column hold a border line; styles 0 and 9 to 12 count as
// having none.
bool MenuStyleHasSideLines(int style) { return style != 0 && !(style >= 9 && style <= 12); }

// Index from 0 of the first match, or -1 for none or a blank hot letter: "Save As" with hot letter
// A gives 1. Callers add it to the column where the text starts.
int HotLetterColumn(const std::string& text, char hot) {
  const char want = UpperLetter(static_cast<unsigned char>(hot));
  if (want == ' ' || want == 0) return -1;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (UpperLetter(static_cast<unsigned char>(text[i])) == want) return static_cast<int>(i);
  return -1;
}

void DrawMenuItems(int window, const Menu& menu, int highlighted, bool popUp) {
  Window* w = FindWindow(window);
  if (w == nullptr) return;
  Canvas c{*w};
  const MenuLook look = LookOf(popUp);
  const bool sides = MenuStyleHasSideLines(look.border);
  const int cols = w->imageCols;
  const int n = std::clamp(menu.itemCount, 0, kMenuItems);

  std::fill(w->image.begin(), w->image.end(), Cell{' ', look.window});
  // The frame has to be in place before the items, as separator rows read its side glyphs to
  // choose their junctions.
  PaintFrame(c, look.border, look.window);

  for (int i = 1; i <= n; ++i) {
    const MenuItem& item = menu.items[i];
    const int row = i + 1;
    switch (item.state) {
      case itemstate::Separator:
      case itemstate::Shading:
      case itemstate::Blank: {
        const std::uint8_t ch = item.state == itemstate::Separator ? 196
                                : item.state == itemstate::Shading ? 176
                                                                   : ' ';
        if (sides) {
          for (int col = 2; col < cols; ++col) c.Put(row, col, ch, look.window);
          const Cell left = c.Get(row, 1), right = c.Get(row, cols);
          if (item.state == itemstate::Separator) {
            c.Put(row, 1, LeftJunction(left.ch), look.window);
            c.Put(row, cols, RightJunction(right.ch), look.window);
          } else {
            c.Put(row, 1, ch, look.window);
            c.Put(row, cols, ch, look.window);
          }
        } else {
          for (int col = 2; col < cols; ++col) c.Put(row, col, ch, look.separator);
        }
        continue;
      }
      default:
        break;
    }
    // A highlight on an item that cannot be chosen is not shown.
    const bool lit = i == highlighted && IsSelectable(item);
    const std::uint8_t attr = lit ? look.highlight : look.window;
    for (int col = 2; col < cols; ++col) c.Put(row, col, ' ', attr);
    // Column 2 is kept for the check mark; the text starts at column 3 and is cut before the last
    // column.
    if (item.state == itemstate::Checked) c.Put(row, 2, 251, attr);
    const int hot = HotLetterColumn(item.text, item.hotLetter);
    for (std::size_t k = 0; k < item.text.size(); ++k) {
      const int col = 3 + static_cast<int>(k);
      if (col >= cols) break;
      const bool isHot = static_cast<int>(k) == hot;
      c.Put(row, col, static_cast<std::uint8_t>(item.text[k]),
            isHot && !lit ? look.hot : attr);
    }
    // The pointer uses column 1, which is free only when the style has no side lines.
    if (lit && !sides) c.Put(row, 1, 16, look.pointer);
  }
}

}  // namespace tally
