// How a shown window looks: shadow, border, title, image, overlay, close box
// and scroll bar; and where that furniture answers the mouse.
#include <algorithm>
#include <array>

#include "ui/terminal/event_codes.h"
#include "ui/windows/window_kit_state.h"
#include "ui/windows/window_internals.h"

namespace tally {

namespace {

// Corner and line glyphs: top-left, top, top-right, left, right, bottom-left,
// bottom, bottom-right. Blank sides mark the styles without side lines.
struct FrameGlyphs {
  std::uint8_t tl, top, tr, left, right, bl, bottom, br;
};

constexpr std::array<FrameGlyphs, 32> kFrames = {{
    {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '},  // 0 none
    {218, 196, 191, 179, 179, 192, 196, 217},  // 1 single
    {201, 205, 187, 186, 186, 200, 205, 188},  // 2 double
    {213, 205, 184, 179, 179, 212, 205, 190},  // 3 double across, single down
    {214, 196, 183, 186, 186, 211, 196, 189},  // 4 single across, double down
    {219, 219, 219, 219, 219, 219, 219, 219},  // 5 solid
    {220, 220, 220, 222, 221, 223, 223, 223},  // 6 half blocks hugging the inside
    {176, 176, 176, 176, 176, 176, 176, 176},  // 7 light shade
    {177, 177, 177, 177, 177, 177, 177, 177},  // 8 medium shade
    {196, 196, 196, ' ', ' ', 196, 196, 196},  // 9 single lines above and below
    {205, 205, 205, ' ', ' ', 205, 205, 205},  // 10 double lines above and below
    {220, 220, 220, ' ', ' ', 223, 223, 223},  // 11 half blocks above and below
    {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '},  // 12 a blank margin
    {'+', '-', '+', '|', '|', '+', '-', '+'},  // 13 plain characters
    {178, 178, 178, 178, 178, 178, 178, 178},  // 14 dark shade
    {201, 205, 187, 179, 179, 192, 196, 217},  // 15 double top, single below
    {218, 196, 191, 179, 179, 200, 205, 188},  // 16 single top, double below
    {213, 205, 184, 179, 179, 192, 196, 217},  // 17 double top line
    {218, 196, 191, 179, 179, 212, 205, 190},  // 18 double bottom line
    {219, 223, 219, 219, 219, 219, 220, 219},  // 19 solid, thin top and bottom
    {218, 196, 191, 179, 179, 192, 196, 217},  // 20..31 repeat the line styles
    {201, 205, 187, 186, 186, 200, 205, 188},
    {213, 205, 184, 179, 179, 212, 205, 190},
    {214, 196, 183, 186, 186, 211, 196, 189},
    {218, 196, 191, 179, 179, 192, 196, 217},
    {201, 205, 187, 186, 186, 200, 205, 188},
    {213, 205, 184, 179, 179, 212, 205, 190},
    {214, 196, 183, 186, 186, 211, 196, 189},
    {218, 196, 191, 179, 179, 192, 196, 217},
    {201, 205, 187, 186, 186, 200, 205, 188},
    {213, 205, 184, 179, 179, 212, 205, 190},
    {214, 196, 183, 186, 186, 211, 196, 189},
}};

constexpr std::uint8_t kShadowAttr = 0x08;
constexpr std::uint8_t kArrowUp = 24, kArrowDown = 25, kTrack = 176, kThumb = 178;
constexpr std::uint8_t kCloseMark = 254;

void Put(ScreenImage& img, int row, int col, std::uint8_t ch, std::uint8_t attr) {
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return;
  img.at(row, col) = Cell{ch, attr};
}

void Darken(ScreenImage& img, int row, int col) {
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return;
  img.at(row, col).attr = kShadowAttr;
}

// The shadow falls two columns wide beside the window and one row under
// (or over) it: 1 to the left and below, 2 to the right and below, 3 to the
// right and above.
void DrawShadow(ScreenImage& img, const Window& w) {
  if (w.shadowSide == 0 || WindowKit().shadows == 0) return;
  const int top = w.row, left = w.col;
  const int bottom = w.row + w.visibleRows - 1, right = w.col + w.visibleCols - 1;
  const bool below = w.shadowSide != 3;
  const bool toRight = w.shadowSide != 1;
  const int sideFirst = below ? top + 1 : top - 1;
  const int sideLast = below ? bottom + 1 : bottom - 1;
  const int sideCol = toRight ? right + 1 : left - 2;
  for (int r = sideFirst; r <= sideLast; ++r) {
    Darken(img, r, sideCol);
    Darken(img, r, sideCol + 1);
  }
  const int edgeRow = below ? bottom + 1 : top - 1;
  const int edgeFirst = toRight ? left + 2 : left;
  const int edgeLast = toRight ? right : right - 2;
  for (int c = edgeFirst; c <= edgeLast; ++c) Darken(img, edgeRow, c);
}

void DrawBorder(ScreenImage& img, const Window& w) {
  const FrameGlyphs& g = kFrames[static_cast<std::size_t>(w.frameType)];
  const int top = w.row, left = w.col;
  const int bottom = w.row + w.visibleRows - 1, right = w.col + w.visibleCols - 1;
  for (int c = left + 1; c < right; ++c) {
    Put(img, top, c, g.top, w.attr);
    Put(img, bottom, c, g.bottom, w.attr);
  }
  for (int r = top + 1; r < bottom; ++r) {
    Put(img, r, left, g.left, w.attr);
    Put(img, r, right, g.right, w.attr);
  }
  Put(img, top, left, g.tl, w.attr);
  Put(img, top, right, g.tr, w.attr);
  Put(img, bottom, left, g.bl, w.attr);
  Put(img, bottom, right, g.br, w.attr);
}

// Positions 1..3 on the top border (left, centre, right), 4..6 on the bottom.
void DrawTitle(ScreenImage& img, const Window& w) {
  if (w.titlePosition < 1 || w.titlePosition > 6 || w.title.empty() || w.visibleCols < 3) return;
  const int room = w.visibleCols - 2;
  const int len = static_cast<int>(std::min<std::size_t>(w.title.size(), static_cast<std::size_t>(room)));
  const int row = w.titlePosition <= 3 ? w.row : w.row + w.visibleRows - 1;
  int col = w.col + 1;
  if ((w.titlePosition - 1) % 3 == 1) col = w.col + 1 + (room - len) / 2;
  if ((w.titlePosition - 1) % 3 == 2) col = w.col + 1 + room - len;
  for (int i = 0; i < len; ++i)
    Put(img, row, col + i, static_cast<std::uint8_t>(w.title[static_cast<std::size_t>(i)]), w.attr);
}

bool HasCloseBox(const Window& w) {
  return (w.flags & wflag::CloseBox) != 0 && WindowKit().closeBoxes != 0 && FrameThickness(w) != 0 &&
         w.visibleCols >= 5;
}

struct ScrollBarShape {
  int col = 0, upRow = 0, downRow = 0, thumbRow = 0;  // thumbRow 0: no track
};

bool ScrollBarOf(const Window& w, ScrollBarShape& s) {
  if ((w.flags & wflag::VerticalScrollBar) == 0) return false;
  const int f = FrameThickness(w);
  s.col = w.col + w.visibleCols - 1;
  s.upRow = w.row + f;
  s.downRow = w.row + w.visibleRows - 1 - f - w.overlayRows;
  if (s.downRow <= s.upRow) return false;
  const int track = s.downRow - s.upRow - 1;
  if (track >= 1) {
    const bool own = w.thumbLast > 0;
    const int maxView = own ? w.thumbLast : LastViewRow(w);
    const int at = own ? w.thumbPosition : w.viewRow;
    const int step = maxView == 0 ? 0 : (at * (track - 1) + maxView / 2) / maxView;
    s.thumbRow = s.upRow + 1 + std::clamp(step, 0, track - 1);
  }
  return true;
}

void DrawScrollBar(ScreenImage& img, const Window& w) {
  ScrollBarShape s;
  if (!ScrollBarOf(w, s)) return;
  Put(img, s.upRow, s.col, kArrowUp, w.attr);
  Put(img, s.downRow, s.col, kArrowDown, w.attr);
  for (int r = s.upRow + 1; r < s.downRow; ++r) Put(img, r, s.col, r == s.thumbRow ? kThumb : kTrack, w.attr);
}

void DrawInside(ScreenImage& img, const Window& w) {
  const int f = FrameThickness(w);
  const int rows = ViewRows(w), cols = ViewCols(w);
  for (int r = 0; r < rows; ++r) {
    const int ir = r + w.viewRow;
    for (int c = 0; c < cols; ++c) {
      const int ic = c + w.viewCol;
      Cell cell{' ', w.attr};
      if (ir < w.imageRows && ic < w.imageCols)
        cell = w.image[static_cast<std::size_t>(ir) * static_cast<std::size_t>(w.imageCols) +
                       static_cast<std::size_t>(ic)];
      Put(img, w.row + f + r, w.col + f + c, cell.ch, cell.attr);
    }
  }
  for (int r = 0; r < w.overlayRows; ++r) {
    for (int c = 0; c < cols && c < w.imageCols; ++c) {
      const Cell& cell = w.overlay[static_cast<std::size_t>(r) * static_cast<std::size_t>(w.imageCols) +
                                   static_cast<std::size_t>(c)];
      Put(img, w.row + f + rows + r, w.col + f + c, cell.ch, cell.attr);
    }
  }
}

}  // namespace

// The tee that joins a side line (single 179, double 186) to a separator
// line (single 196, double 205) meeting it from the inside; 0 for no tee.
std::uint8_t Tee(std::uint8_t side, std::uint8_t line, bool leftSide) {
  static constexpr std::uint8_t kLeft[2][2] = {{195, 198}, {199, 204}};   // ├ ╞ / ╟ ╠
  static constexpr std::uint8_t kRight[2][2] = {{180, 181}, {182, 185}};  // ┤ ╡ / ╢ ╣
  if ((side != 179 && side != 186) || (line != 196 && line != 205)) return 0;
  return (leftSide ? kLeft : kRight)[side == 186][line == 205];
}

// A separator line of the inside that reaches the frame meets it in a tee,
// as on paper: ├────┤, ╟────╢.
void JoinSeparators(ScreenImage& img, const Window& w) {
  const FrameGlyphs& g = kFrames[static_cast<std::size_t>(w.frameType)];
  const int left = w.col, right = w.col + w.visibleCols - 1;
  if (right - left < 2) return;
  for (int r = w.row + 1; r < w.row + w.visibleRows - 1; ++r) {
    if (r < 1 || r > kScreenRows) continue;
    if (left >= 1 && left + 1 <= kScreenCols)
      if (const std::uint8_t tee = Tee(g.left, img.at(r, left + 1).ch, true); tee != 0) Put(img, r, left, tee, w.attr);
    if (right <= kScreenCols && right - 1 >= 1)
      if (const std::uint8_t tee = Tee(g.right, img.at(r, right - 1).ch, false); tee != 0)
        Put(img, r, right, tee, w.attr);
  }
}

void DrawWindowInto(ScreenImage& img, const Window& w) {
  DrawShadow(img, w);
  if (FrameThickness(w) != 0) {
    DrawBorder(img, w);
    DrawTitle(img, w);
  }
  DrawInside(img, w);
  if (FrameThickness(w) != 0) JoinSeparators(img, w);
  if (HasCloseBox(w)) {
    Put(img, w.row, w.col + 1, '[', w.attr);
    Put(img, w.row, w.col + 2, kCloseMark, w.attr);
    Put(img, w.row, w.col + 3, ']', w.attr);
  }
  DrawScrollBar(img, w);
}

int WindowFurnitureAt(const Window& w, int screenRow, int screenCol) {
  if (!w.shown) return 0;
  if (HasCloseBox(w) && screenRow == w.row && screenCol >= w.col + 1 && screenCol <= w.col + 3)
    return event::Esc;
  ScrollBarShape s;
  if (ScrollBarOf(w, s) && screenCol == s.col && screenRow >= s.upRow && screenRow <= s.downRow) {
    if (screenRow == s.upRow) return event::WindowScrollUp;
    if (screenRow == s.downRow) return event::WindowScrollDown;
    if (screenRow < s.thumbRow) return event::WindowScrollPageUp;
    if (screenRow > s.thumbRow) return event::WindowScrollPageDown;
  }
  return 0;
}

}  // namespace tally
