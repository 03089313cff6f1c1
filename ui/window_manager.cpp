/*
 * Keeps the windows and the base layer beneath them, all in the global windowKit, which the
 * drawing code reads too. CreateWindow allocates an image and makes the window current, ShowWindow
 * gives it a place and puts it on the stack, and the Print functions write into the current
 * window's image, shown or not. WriteText, FillBox and ClearScreen go to the base layer instead.
 * These calls change only stored state; turning it into a picture is a separate step. Handles run
 * from 1, so 0 can mean no window.
 */
#include "ui/window_manager.h"

#include <algorithm>
#include <array>
#include <new>

#include "ui/display.h"
#include "ui/form_engine.h"
#include "ui/kit_fatal.h"
#include "ui/mouse_regions.h"
#include "ui/window_kit_state.h"

namespace tally {

WindowKit windowKit;

namespace {

void ResetBase(ScreenImage& img, std::uint8_t attr) {
  for (Cell& c : img.cells) c = Cell{' ', attr};
}

void RemoveFromStack(int handle) {
  auto& s = windowKit.shown;
  s.erase(std::remove(s.begin(), s.end(), handle), s.end());
}

// Keep-on-top windows stay above the others; a window joins the top of its band.
void PushOnStack(int handle) {
  auto& s = windowKit.shown;
  const bool onTop = (windowKit.windows[handle].flags & wflag::KeepOnTop) != 0;
  if (onTop) {
    s.push_back(handle);
    return;
  }
  // Steps down past the keep-on-top windows at the end of the list. With 2, 5, 7 shown and only 7
  // on top, adding an ordinary 3 gives 2, 5, 3, 7.
  auto it = s.end();
  while (it != s.begin() && (windowKit.windows[*(it - 1)].flags & wflag::KeepOnTop) != 0) --it;
  s.insert(it, handle);
}

void PutText(Window& w, int row, int col, int attr, std::string_view text) {
  if (row < 1 || row > w.imageRows) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The sum is taken in 64 bits so that a column near the int limit cannot overflow. Text
    // starting left of the window loses its beginning: "HELLO" at column -1 leaves "LLO" from
    // column 1.
    const long long c = static_cast<long long>(col) + static_cast<long long>(i);
    if (c < 1) continue;
    if (c > w.imageCols) break;
    Cell& cell = w.image[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(w.imageCols) +
                         static_cast<std::size_t>(c - 1)];
    cell.ch = static_cast<std::uint8_t>(text[i]);
    cell.attr = static_cast<std::uint8_t>(attr);
  }
}

}  // namespace

// The result serves both as the offset from the outer corner to the inside and, doubled, as the
// difference between outer and inside size.
int FrameThickness(const Window& w) { return w.frameType != 0 ? 1 : 0; }

void InitWindowTables() {
  windowKit.windows = {};
  windowKit.shown.clear();
  windowKit.current = 0;
  windowKit.mono = false;
  windowKit.closeBoxes = 1;
  windowKit.shadows = 1;
  windowKit.effects = 1;
  windowKit.screenCursor = CursorState{};
  ResetBase(windowKit.base, 0x07);
}

void InitWindowManager(int contentPoolCells) {
  try {
    // A negative size takes the same fatal exit as a failed allocation.
    if (contentPoolCells < 0) throw std::bad_alloc();
    windowKit.pool.reserve(static_cast<std::size_t>(contentPoolCells));
    // Room for the full stack at once; ShowWindow refuses windows beyond this number.
    windowKit.shown.reserve(kMaxShownWindows);
  } catch (const std::exception&) {
    KitFatal("Not enough memory for the window kit");
  }
  ResetBase(windowKit.base, 0x07);
}

void UseVideoPages(int /*pages*/) {}

void SetWindowOptions(int closeBoxes, int shadows, int effects) {
  windowKit.closeBoxes = closeBoxes;
  windowKit.shadows = shadows;
  windowKit.effects = effects;
}

// The terminal draws its own pointer: these switch nothing visible.
void InitMouse() {}
void MouseOff() {}
void HideMouse() {}
void ShowMouse() {}

// Foregrounds 16..31 are colours 0..15 with the attribute's top bit set: MakeAttr(14, 1) is 0x1E
// and MakeAttr(30, 1) is 0x9E. A background above 7 would run into that same bit.
int MakeAttr(int fg, int bg) { return (bg + (fg >= 16 ? 8 : 0)) * 16 + (fg % 16); }

void WriteText(int row, int col, int attr, std::string_view text) {
  if (row < 1 || row > kScreenRows) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const long long c = static_cast<long long>(col) + static_cast<long long>(i);
    if (c < 1) continue;
    if (c > kScreenCols) break;
    Cell& cell = windowKit.base.at(row, static_cast<int>(c));
    cell.ch = static_cast<std::uint8_t>(text[i]);
    cell.attr = static_cast<std::uint8_t>(attr);
  }
}

void FillBox(int row, int col, int height, int width, int attr, int ch) {
  const int r0 = std::max(row, 1), c0 = std::max(col, 1);
  // The far edges come from the unclipped start, so a box beginning off the screen keeps its true
  // end: row -1 with height 4 fills rows 1 and 2. A height or width of 0 fills nothing.
  const long long r1 = std::min<long long>(static_cast<long long>(row) + height - 1, kScreenRows);
  const long long c1 = std::min<long long>(static_cast<long long>(col) + width - 1, kScreenCols);
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c)
      windowKit.base.at(r, c) = Cell{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(attr)};
}

void ClearScreen(int attr) { ResetBase(windowKit.base, static_cast<std::uint8_t>(attr)); }

void SetMonoMapping(int flag) { windowKit.mono = flag != 0; }
bool MonoMapping() { return windowKit.mono; }

// A background other than 0 wins over the foreground and gives 0x70, so 0x1E becomes 0x70. On
// background 0, colours 9..15 turn bright, 1..8 normal, and 0 stays invisible. The top bit is
// dropped.
int MonoAttr(int attr) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  if (bg != 0) return 0x70;
  if (fg == 0) return 0x00;
  if (fg >= 9) return 0x0F;
  return 0x07;
}

int GetVideoAdapter() { return DisplayHasSixteenColours() ? 4 : 1; }

void FadeOut() {}
void FadeIn() {}

void SetScreenCursor(int row, int col, bool visible) {
  windowKit.screenCursor.row = std::clamp(row, 1, kScreenRows);
  windowKit.screenCursor.col = std::clamp(col, 1, kScreenCols);
  windowKit.screenCursor.visible = visible;
  windowKit.screenCursor.underline = false;
}

// Reserves nothing: the same handle comes back until CreateWindow uses it.
int NextFreeWindow() {
  for (int h = 1; h <= kMaxWindowHandles; ++h)
    if (!windowKit.windows[h].exists) return h;
  return 0;
}

Window* FindWindow(int handle) {
  if (handle < 1 || handle > kMaxWindowHandles) return nullptr;
  Window& w = windowKit.windows[handle];
  return w.exists ? &w : nullptr;
}

// Relies on KitFatal not returning, since the pointer is dereferenced right after.
Window& WindowAt(int handle) {
  Window* w = FindWindow(handle);
  if (w == nullptr) KitFatal("Window " + std::to_string(handle) + " not open");
  return *w;
}

void CreateWindow(int handle, int rows, int cols, int attr, int frameType, int shadowSide,
                  int openEffect, int flags) {
  if (handle < 1 || handle > kMaxWindowHandles)
    KitFatal("Window " + std::to_string(handle) + " not open");
  // Closing the old window first takes it off the stack and releases its mouse regions and form
  // objects.
  if (windowKit.windows[handle].exists) CloseWindow(handle);
  Window w;
  w.exists = true;
  w.frameType = std::clamp(frameType, 0, 31);
  const int f = w.frameType != 0 ? 1 : 0;
  // A framed window is at least 2 by 2, which keeps the inside from going negative. A framed 10 by
  // 40 window gets an image of 8 by 38.
  w.outerRows = std::clamp(rows, 2 * f, 1000);
  w.outerCols = std::clamp(cols, 2 * f, 1000);
  w.imageRows = w.outerRows - 2 * f;
  w.imageCols = w.outerCols - 2 * f;
  w.attr = static_cast<std::uint8_t>(attr);
  try {
    w.image.assign(static_cast<std::size_t>(w.imageRows) * static_cast<std::size_t>(w.imageCols),
                   Cell{' ', w.attr});
  } catch (const std::exception&) {
    KitFatal("Not enough memory for the window kit");
  }
  w.shadowSide = std::clamp(shadowSide, 0, 3);
  w.openEffect = openEffect;
  w.flags = flags;
  w.visibleRows = std::min(w.outerRows, kScreenRows);
  w.visibleCols = std::min(w.outerCols, kScreenCols);
  windowKit.windows[handle] = std::move(w);
  windowKit.current = handle;
}

void ShowWindow(int handle, int row, int col, int height, int width) {
  Window& w = WindowAt(handle);
  const bool already = w.shown;
  // A window already shown keeps its place in the count, so showing it again works even with a
  // full stack.
  if (!already && static_cast<int>(windowKit.shown.size()) >= kMaxShownWindows)
    KitFatal("Too many windows on stack");
  w.visibleRows = (height <= 0 || height > w.outerRows) ? w.outerRows : height;
  w.visibleCols = (width <= 0 || width > w.outerCols) ? w.outerCols : width;
  w.visibleRows = std::min(w.visibleRows, kScreenRows);
  w.visibleCols = std::min(w.visibleCols, kScreenCols);
  // Centring needs the final visible size, hence the order: 10 rows on a 25-row screen start at
  // row 8. A given position is only held to the last row or column, so the window may extend past
  // the edge.
  w.row = row <= 0 ? (kScreenRows - w.visibleRows) / 2 + 1 : std::min(row, kScreenRows);
  w.col = col <= 0 ? (kScreenCols - w.visibleCols) / 2 + 1 : std::min(col, kScreenCols);
  // Without this the handle would be on the stack twice. Showing a window again also raises it to
  // the top of its band.
  if (already) RemoveFromStack(handle);
  w.shown = true;
  PushOnStack(handle);
  windowKit.current = handle;
}

// The image, position and current window are left as they are, so printing to a hidden window
// still works and shows up when it returns.
void HideWindow(int handle) {
  Window& w = WindowAt(handle);
  w.shown = false;
  RemoveFromStack(handle);
}

void CloseWindow(int handle) {
  // Called for its check alone: closing a window that is not open is fatal.
  WindowAt(handle);
  RemoveFromStack(handle);
  RemoveMouseRegions(handle, 0);
  FreeFormObjects(handle);
  windowKit.windows[handle] = Window{};
  // The handle has left the stack by now, so TopWindow finds the next window down. With none
  // shown, current becomes 0 and a Print call is fatal until another window is selected or
  // created.
  if (windowKit.current == handle) windowKit.current = TopWindow();
}

// Only redirects the Print calls; the stacking order stays the same.
void SelectWindow(int handle) {
  WindowAt(handle);
  windowKit.current = handle;
}

int CurrentWindow() { return windowKit.current; }

void RefreshWindow(int handle) { WindowAt(handle); }

void ClearWindow(int handle) {
  Window& w = WindowAt(handle);
  std::fill(w.image.begin(), w.image.end(), Cell{' ', w.attr});
}

void ScrollWindowTo(int handle, int row, int col) {
  Window& w = WindowAt(handle);
  const int f = FrameThickness(w);
  // The limits follow the size last shown. A 30-row image with 10 rows visible scrolls to offset
  // 20 at most, so asking for row 25 gives 20.
  const int maxRow = std::max(0, w.imageRows - (w.visibleRows - 2 * f));
  const int maxCol = std::max(0, w.imageCols - (w.visibleCols - 2 * f));
  w.viewRow = std::clamp(row - 1, 0, maxRow);
  w.viewCol = std::clamp(col - 1, 0, maxCol);
}

void SetWindowTitle(int handle, int position, std::string_view title) {
  Window& w = WindowAt(handle);
  w.title = std::string(title);
  w.titlePosition = std::clamp(position, 0, 6);
}

void SetWindowModal(int handle, bool modal) { WindowAt(handle).modal = modal; }

void PrintAt(int row, int col, int attr, std::string_view text) {
  PutText(WindowAt(windowKit.current), row, col, attr, text);
}

void PrintAtDefault(int row, int col, std::string_view text) {
  Window& w = WindowAt(windowKit.current);
  PutText(w, row, col, w.attr, text);
}

void PrintCentered(int row, int attr, std::string_view text) {
  Window& w = WindowAt(windowKit.current);
  const long long len = static_cast<long long>(text.size());
  // An odd spare column goes to the right: 5 characters in 38 columns start at 17. Text too wide
  // starts at column 1 and loses its end.
  const long long col = len >= w.imageCols ? 1 : (w.imageCols - len) / 2 + 1;
  PutText(w, row, static_cast<int>(col), attr, text);
}

void PrintNumberAt(int row, int col, int attr, std::string_view picture, double value) {
  PrintAt(row, col, attr, FormatNumberPicture(picture, value));
}

// The position is stored as given, without the clamping that SetScreenCursor does.
void SetWindowCursor(int handle, int row, int col, bool visible, bool underline) {
  Window& w = WindowAt(handle);
  w.cursorRow = row;
  w.cursorCol = col;
  w.cursorVisible = visible;
  w.cursorUnderline = underline;
}

const std::vector<int>& ShownWindows() { return windowKit.shown; }

int TopWindow() { return windowKit.shown.empty() ? 0 : windowKit.shown.back(); }

int WindowAtScreen(int row, int col) {
  // Searches from the top of the stack down, so the window in front wins. Frame cells count as
  // part of the window, its shadow does not.
  for (auto it = windowKit.shown.rbegin(); it != windowKit.shown.rend(); ++it) {
    const Window& w = windowKit.windows[*it];
    if (row >= w.row && row < w.row + w.visibleRows && col >= w.col && col < w.col + w.visibleCols)
      return *it;
  }
  return 0;
}

// For a framed window at screen row 5 with viewRow 3, image row 4 lands on screen row 6, and row 3
// is scrolled out, giving false. The outputs are also written when the cell is in view but off the
// screen, so use them only on true.
bool InsideToScreen(const Window& w, int row, int col, int& screenRow, int& screenCol) {
  const int f = FrameThickness(w);
  const int r = row - 1 - w.viewRow;
  const int c = col - 1 - w.viewCol;
  if (row < 1 || col < 1 || row > w.imageRows || col > w.imageCols) return false;
  if (r < 0 || c < 0 || r >= w.visibleRows - 2 * f || c >= w.visibleCols - 2 * f) return false;
  screenRow = w.row + f + r;
  screenCol = w.col + f + c;
  return screenRow >= 1 && screenRow <= kScreenRows && screenCol >= 1 && screenCol <= kScreenCols;
}

// Undoes InsideToScreen: in that same window, screen row 6 gives image row 4. The outputs are set
// before the last check, so they mean something only on true.
bool ScreenToInside(const Window& w, int screenRow, int screenCol, int& row, int& col) {
  const int f = FrameThickness(w);
  const int r = screenRow - w.row - f;
  const int c = screenCol - w.col - f;
  if (r < 0 || c < 0 || r >= w.visibleRows - 2 * f || c >= w.visibleCols - 2 * f) return false;
  row = r + 1 + w.viewRow;
  col = c + 1 + w.viewCol;
  return row <= w.imageRows && col <= w.imageCols;
}

ScreenImage& BaseLayer() { return windowKit.base; }

}  // namespace tally
