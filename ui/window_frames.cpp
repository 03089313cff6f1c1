/*
 * Paints one window into a screen image from back to front: shadow, border, inside, title, close
 * box and scroll bar, so a later part covers an earlier one where they meet. DrawWindowInto runs
 * the steps, and its helpers work out positions from the window's row, column and visible size.
 * Cells are written through Put or Darken, which drop positions off the screen, so a window may
 * hang over an edge. The window itself is only read; the switches for shadows and close boxes come
 * from the shared windowKit.
 */
#include <algorithm>
#include <array>

#include "ui/window_kit_state.h"
#include "ui/window_manager.h"

namespace tally {

namespace {

// Corner and line glyphs of a border style: top-left, top, top-right, side
// left, side right, bottom-left, bottom, bottom-right. A 0 side means the
// style has no side lines (the inside then reaches the frame column with blanks).
struct FrameGlyphs {
  std::uint8_t tl, top, tr, left, right, bl, bottom, br;
};

constexpr std::array<FrameGlyphs, 8> kFrameSets = {{
    {218, 196, 191, 179, 179, 192, 196, 217},  // single
    {201, 205, 187, 186, 186, 200, 205, 188},  // double
    {213, 205, 184, 179, 179, 212, 205, 190},  // double top and bottom, single sides
    {214, 196, 183, 186, 186, 211, 196, 189},  // single top and bottom, double sides
    {219, 223, 219, 219, 219, 219, 220, 219},  // solid
    {176, 176, 176, 176, 176, 176, 176, 176},  // light shade
    {177, 177, 177, 177, 177, 177, 177, 177},  // medium shade
    {178, 178, 178, 178, 178, 178, 178, 178},  // dark shade
}};

// Styles 9..12 draw only the top and bottom lines.
constexpr std::array<FrameGlyphs, 4> kBarSets = {{
    {196, 196, 196, ' ', ' ', 196, 196, 196},
    {205, 205, 205, ' ', ' ', 205, 205, 205},
    {223, 223, 223, ' ', ' ', 220, 220, 220},
    {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '},
}};

// Styles 1..7 take kFrameSets in order, 8 falls back to the single line, 9..12 pick a bar set, and
// from 13 on the eight frame sets repeat: 13 is single again, 20 is dark shade, and 31 gives entry
// 18 % 8 = 2. The clamp keeps the index in the table for styles below 1.
FrameGlyphs GlyphsOf(int style) {
  if (style >= 9 && style <= 12) return kBarSets[static_cast<std::size_t>(style - 9)];
  if (style == 8) return kFrameSets[0];
  const int s = style > 12 ? (style - 13) % 8 : style - 1;
  return kFrameSets[static_cast<std::size_t>(std::clamp(s, 0, 7))];
}

void Put(ScreenImage& img, int row, int col, std::uint8_t ch, std::uint8_t attr) {
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return;
  img.at(row, col) = Cell{ch, attr};
}

// Changes only the attribute, so the character already in the image shows through the shadow.
// Whatever lies beneath must therefore be in the image first.
void Darken(ScreenImage& img, int row, int col) {
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return;
  img.at(row, col).attr = 0x08;
}

void DrawShadow(ScreenImage& img, const Window& w) {
  if (w.shadowSide == 0 || windowKit.shadows == 0) return;
  const int top = w.row, left = w.col;
  const int bottom = w.row + w.visibleRows - 1, right = w.col + w.visibleCols - 1;
  // Side 1 falls to the right and below, 2 to the left and below, 3 to the right and above.
  switch (w.shadowSide) {
    // A window at row 5, column 10 with 4 rows and 20 columns darkens columns 30 and 31 on rows
    // 6..9, then columns 12..29 on row 9.
    case 1:
      for (int r = top + 1; r <= bottom + 1; ++r) {
        Darken(img, r, right + 1);
        Darken(img, r, right + 2);
      }
      for (int c = left + 2; c <= right; ++c) Darken(img, bottom + 1, c);
      break;
    case 2:
      for (int r = top + 1; r <= bottom + 1; ++r) {
        Darken(img, r, left - 1);
        Darken(img, r, left - 2);
      }
      for (int c = left; c <= right - 2; ++c) Darken(img, bottom + 1, c);
      break;
    case 3:
      for (int r = top - 1; r <= bottom - 1; ++r) {
        Darken(img, r, right + 1);
        Darken(img, r, right + 2);
      }
      for (int c = left + 2; c <= right; ++c) Darken(img, top - 1, c);
      break;
    default:
      break;
  }
}

void DrawTitle(ScreenImage& img, const Window& w) {
  if (w.titlePosition == 0 || w.title.empty()) return;
  const int width = w.visibleCols;
  // Two columns are held back so that the title leaves the corners alone; a longer title loses its
  // end.
  const int len = static_cast<int>(std::min<std::size_t>(w.title.size(), static_cast<std::size_t>(
                                                                             std::max(width - 2, 0))));
  const int row = w.titlePosition <= 3 ? w.row : w.row + w.visibleRows - 1;
  int col = w.col + 1;
  // Positions 1..3 and 4..6 both run left, centre, right. With column 10, width 20 and a
  // 5-character title the starts are 11, 17 and 24.
  switch ((w.titlePosition - 1) % 3) {
    case 0:
      col = w.col + 1;
      break;
    case 1:
      col = w.col + (width - len) / 2;
      break;
    case 2:
      col = w.col + width - 1 - len;
      break;
  }
  for (int i = 0; i < len; ++i)
    Put(img, row, col + i, static_cast<std::uint8_t>(w.title[static_cast<std::size_t>(i)]), w.attr);
}

void DrawScrollBar(ScreenImage& img, const Window& w) {
  const int f = FrameThickness(w);
  const int col = w.col + w.visibleCols - 1;
  const int first = w.row + f, last = w.row + w.visibleRows - 1 - f;
  // The two end marks need a row each, so a shorter bar is not drawn at all.
  if (last - first < 1) return;
  Put(img, first, col, 24, w.attr);
  Put(img, last, col, 25, w.attr);
  for (int r = first + 1; r < last; ++r) Put(img, r, col, 176, w.attr);
  const int track = last - first - 1;
  if (track < 1) return;
  const int insideRows = w.visibleRows - 2 * f;
  const int maxView = std::max(0, w.imageRows - insideRows);
  // Scales viewRow 0..maxView to thumb 0..track - 1, rounded to nearest. With 30 image rows, 10 of
  // them visible, and a track of 8, viewRow 10 gives (10 * 7 + 10) / 20 = 4.
  const int thumb = maxView == 0 ? 0 : (w.viewRow * (track - 1) + maxView / 2) / maxView;
  Put(img, first + 1 + thumb, col, 178, w.attr);
}

}  // namespace

void DrawWindowInto(ScreenImage& img, const Window& w) {
  DrawShadow(img, w);
  const int f = FrameThickness(w);
  const int top = w.row, left = w.col;
  const int bottom = w.row + w.visibleRows - 1, right = w.col + w.visibleCols - 1;
  if (f != 0) {
    const FrameGlyphs g = GlyphsOf(w.frameType);
    Put(img, top, left, g.tl, w.attr);
    Put(img, top, right, g.tr, w.attr);
    Put(img, bottom, left, g.bl, w.attr);
    Put(img, bottom, right, g.br, w.attr);
    for (int c = left + 1; c < right; ++c) {
      Put(img, top, c, g.top, w.attr);
      Put(img, bottom, c, g.bottom, w.attr);
    }
    for (int r = top + 1; r < bottom; ++r) {
      Put(img, r, left, g.left, w.attr);
      Put(img, r, right, g.right, w.attr);
    }
  }
  for (int r = 0; r < w.visibleRows - 2 * f; ++r) {
    for (int c = 0; c < w.visibleCols - 2 * f; ++c) {
      const int ir = r + w.viewRow, ic = c + w.viewCol;
      // Positions past the end of the image stay blank in the window's own colour.
      Cell cell{' ', w.attr};
      if (ir < w.imageRows && ic < w.imageCols)
        cell = w.image[static_cast<std::size_t>(ir) * static_cast<std::size_t>(w.imageCols) +
                       static_cast<std::size_t>(ic)];
      Put(img, top + f + r, left + f + c, cell.ch, cell.attr);
    }
  }
  if (f != 0) DrawTitle(img, w);
  // Five columns leave room for the three characters between the corners.
  if (f != 0 && (w.flags & wflag::CloseBox) != 0 && windowKit.closeBoxes != 0 && w.visibleCols >= 5) {
    Put(img, top, left + 1, '[', w.attr);
    Put(img, top, left + 2, 254, w.attr);
    Put(img, top, left + 3, ']', w.attr);
  }
  if ((w.flags & wflag::VerticalScrollBar) != 0) DrawScrollBar(img, w);
}

}  // namespace tally
