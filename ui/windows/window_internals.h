#pragma once
// The window table and the composed screen, for the kit's own layers (forms,
// menus, dialogs, the help viewer). The program uses windows.h only.
#include <vector>

#include "ui/terminal/cell.h"
#include "ui/windows/windows.h"

namespace tally {

struct Window {
  bool exists = false;
  bool shown = false;
  bool modal = false;
  int outerRows = 0, outerCols = 0;  // as created, frame included
  int imageRows = 0, imageCols = 0;  // the inside, what PrintAt writes
  std::vector<Cell> image;           // imageRows x imageCols
  std::uint8_t attr = 0x07;
  int frameType = 0;   // border style 0..31, 0 none
  int shadowSide = 0;  // 0 none, 1..3
  int openEffect = 0;
  int flags = 0;
  std::string title;
  int titlePosition = 0;  // 0 none, 1..6
  int row = 1, col = 1;   // screen position of the top-left (frame) cell
  int visibleRows = 0, visibleCols = 0;  // shown size, frame included
  int viewRow = 0, viewCol = 0;          // first image row and column shown, 0-based
  int thumbPosition = 0, thumbLast = 0;  // SetScrollBarPosition; last 0: the view's
  int cursorRow = 1, cursorCol = 1;      // inside the window
  bool cursorVisible = false;
  bool cursorUnderline = false;
  // Rows at the bottom of the visible inside that stay put while the view
  // scrolls (the help viewer's status line): overlayRows x imageCols cells.
  int overlayRows = 0;
  std::vector<Cell> overlay;
};

Window& WindowAt(int handle);  // fatal "Window n not open" when it does not exist
Window* FindWindow(int handle);
const std::vector<int>& ShownWindows();  // bottom to top
int TopWindow();                         // 0 when none is shown
int WindowAtScreen(int row, int col);    // topmost shown window covering the cell, 0 none
// Screen cell of a window's inside position, taking the view into account.
bool InsideToScreen(const Window& w, int row, int col, int& screenRow, int& screenCol);
// The reverse: the image position shown at a screen cell; false on the frame,
// the overlay or outside.
bool ScreenToInside(const Window& w, int screenRow, int screenCol, int& row, int& col);
// Rows of the image the window shows at once (inside, less the overlay).
int ViewRows(const Window& w);
int ViewCols(const Window& w);
// The last first image row the view scrolls to. An overlay covers the
// image's last rows (help pages keep them blank for their status line), so
// a page as tall as the inside fits.
int LastViewRow(const Window& w);
// What the window's own furniture under a screen cell is: the close box gives
// event::Esc, the vertical scroll bar event::WindowScroll*, 0 anything else.
int WindowFurnitureAt(const Window& w, int screenRow, int screenCol);
void Compose(ScreenImage& out, CursorState& cursor);  // base layer and windows, mono-mapped
ScreenImage& BaseLayer();
void BlitWindowToBase(int handle);  // paints a window's look into the base layer

// Called with the handle whenever a window closes, before its slot is freed,
// so that a layer above (the form engine) drops what it bound to it.
using WindowClosedHook = void (*)(int handle);
void SetWindowClosedHook(WindowClosedHook hook);

}  // namespace tally
