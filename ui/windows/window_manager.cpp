// Window handles, the stack of shown windows and writing into window images.
#include "ui/windows/window_internals.h"

#include <algorithm>
#include <new>

#include "ui/terminal/kit_fatal.h"
#include "ui/windows/mouse_regions.h"
#include "ui/windows/window_kit_state.h"

namespace tally {

WindowKitState& WindowKit() {
  static WindowKitState state;
  return state;
}

namespace {

// Nothing a window does needs more than this; larger requests are clamped so
// a corrupt size cannot exhaust memory.
constexpr int kMaxWindowSide = 1000;

// Must not return: WindowAt dereferences its pointer and CreateWindow indexes the table right
// after calling this.
[[noreturn]] void NotOpen(int handle) {
  KitFatal("Window " + std::to_string(handle) + " not open");
}

void RemoveFromStack(int handle) {
  auto& s = WindowKit().shown;
  s.erase(std::remove(s.begin(), s.end(), handle), s.end());
}

// Keep-on-top windows stay above the others; a window joins the top of its
// band. A help page and a modal window take all input, so they join the
// upper band too: one opened from a keep-on-top list must be seen.
void PushOnStack(int handle) {
  // The back of the list is the top window. The handle must not be in it yet, so a window that
  // moves is taken out with RemoveFromStack first.
  auto& s = WindowKit().shown;
  const Window& w = WindowKit().windows[handle];
  if ((w.flags & (wflag::KeepOnTop | wflag::HelpPage)) != 0 || w.modal) {
    s.push_back(handle);
    return;
  }
  // An ordinary window goes just below the run of keep-on-top windows at the end: with 3, 5, 7
  // shown and 7 keep-on-top, adding 4 gives 3, 5, 4, 7.
  auto it = s.end();
  while (it != s.begin() && (WindowKit().windows[*(it - 1)].flags & wflag::KeepOnTop) != 0) --it;
  s.insert(it, handle);
}

// Writes into a grid stored row by row, cutting off what falls outside instead of wrapping. Text
// may start left of the grid: "ABCD" at column -1 puts C in column 1 and D in column 2.
void PutCells(std::vector<Cell>& cells, int rows, int cols, int row, int col, int attr,
              std::string_view text) {
  if (row < 1 || row > rows) return;
  const std::size_t rowStart = static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(cols);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const long long c = static_cast<long long>(col) + static_cast<long long>(i);
    if (c < 1) continue;
    if (c > cols) break;
    Cell& cell = cells[rowStart + static_cast<std::size_t>(c - 1)];
    cell.ch = static_cast<std::uint8_t>(text[i]);
    cell.attr = static_cast<std::uint8_t>(attr);
  }
}

int MaxViewRow(const Window& w) { return std::max(0, w.imageRows - ViewRows(w)); }
int MaxViewCol(const Window& w) { return std::max(0, w.imageCols - ViewCols(w)); }

// Keeps the view from running past the image's end. The limits are 0 when the whole image fits and
// never negative, as std::clamp needs.
void ClampView(Window& w) {
  w.viewRow = std::clamp(w.viewRow, 0, MaxViewRow(w));
  w.viewCol = std::clamp(w.viewCol, 0, MaxViewCol(w));
}

}  // namespace

int FrameThickness(const Window& w) { return w.frameType != 0 ? 1 : 0; }

// Image rows that can be seen at once: a framed window 12 rows high with 2 overlay rows shows 12 -
// 2 - 2 = 8.
int ViewRows(const Window& w) {
  return std::max(0, w.visibleRows - 2 * FrameThickness(w) - w.overlayRows);
}
int ViewCols(const Window& w) { return std::max(0, w.visibleCols - 2 * FrameThickness(w)); }
// Differs from MaxViewRow by the overlay: with 20 image rows, 8 in view and 2 of overlay this
// gives 10, where MaxViewRow gives 12.
int LastViewRow(const Window& w) { return std::max(0, w.imageRows - (ViewRows(w) + w.overlayRows)); }

void InitWindowTables() {
  WindowKit().windows = {};
  WindowKit().shown.clear();
  WindowKit().current = 0;
  WindowKit().mono = false;
  WindowKit().closeBoxes = 1;
  WindowKit().shadows = 1;
  WindowKit().effects = 1;
  WindowKit().screenCursor = CursorState{};
  ClearScreen(0x07);
}

void InitWindowManager(int contentPoolCells) {
  try {
    // A negative count would become a huge size in the cast below, so it takes the out-of-memory
    // path instead.
    if (contentPoolCells < 0) throw std::bad_alloc();
    WindowKit().pool.reserve(static_cast<std::size_t>(contentPoolCells));
    WindowKit().shown.reserve(kMaxShownWindows);
  } catch (const std::exception&) {
    KitFatal("Not enough memory for the window kit");
  }
  ClearScreen(0x07);
}

void UseVideoPages(int /*pages*/) {}

void SetWindowOptions(int closeBoxes, int shadows, int effects) {
  WindowKit().closeBoxes = closeBoxes;
  WindowKit().shadows = shadows;
  WindowKit().effects = effects;
}

// The terminal draws its own pointer: these switch nothing visible.
void InitMouse() {}
void MouseOff() {}
void HideMouse() {}
void ShowMouse() {}

// Finds the lowest free handle without claiming it: until CreateWindow runs, a second call can
// return the same one.
int NextFreeWindow() {
  for (int h = 1; h <= kMaxWindowHandles; ++h)
    if (!WindowKit().windows[h].exists) return h;
  return 0;
}

Window* FindWindow(int handle) {
  if (handle < 1 || handle > kMaxWindowHandles) return nullptr;
  Window& w = WindowKit().windows[handle];
  return w.exists ? &w : nullptr;
}

Window& WindowAt(int handle) {
  Window* w = FindWindow(handle);
  if (w == nullptr) NotOpen(handle);
  return *w;
}

void CreateWindow(int handle, int rows, int cols, int attr, int frameType, int shadowSide,
                  int openEffect, int flags) {
  if (handle < 1 || handle > kMaxWindowHandles) NotOpen(handle);
  // Reusing a handle closes the old window first, so its mouse regions go and the closed hook runs
  // before the new window takes the slot.
  if (WindowKit().windows[handle].exists) CloseWindow(handle);
  Window w;
  w.exists = true;
  w.frameType = std::clamp(frameType, 0, 31);
  const int f = FrameThickness(w);
  // The lower limit leaves room for the frame, so the image size cannot go negative: 10 x 40 with
  // a frame gives an 8 x 38 image, and 0 rows become 2 with an empty image.
  w.outerRows = std::clamp(rows, 2 * f, kMaxWindowSide);
  w.outerCols = std::clamp(cols, 2 * f, kMaxWindowSide);
  w.imageRows = w.outerRows - 2 * f;
  w.imageCols = w.outerCols - 2 * f;
  w.attr = static_cast<std::uint8_t>(attr);
  try {
    w.image.assign(static_cast<std::size_t>(w.imageRows) * static_cast<std::size_t>(w.imageCols),
                   Cell{' ', w.attr});
  } catch (const std::bad_alloc&) {
    KitFatal("Not enough memory for the window kit");
  }
  w.shadowSide = std::clamp(shadowSide, 0, 3);
  w.openEffect = openEffect;
  w.flags = flags;
  w.visibleRows = std::min(w.outerRows, kScreenRows);
  w.visibleCols = std::min(w.outerCols, kScreenCols);
  WindowKit().windows[handle] = std::move(w);
  // Current at once, though not yet shown, so text can be printed into it before ShowWindow.
  WindowKit().current = handle;
}

void ShowWindow(int handle, int row, int col, int height, int width) {
  Window& w = WindowAt(handle);
  // A window already shown is exempt, since its old stack entry is removed before the new one is
  // added.
  if (!w.shown && static_cast<int>(WindowKit().shown.size()) >= kMaxShownWindows)
    KitFatal("Too many windows on stack");
  w.visibleRows = (height <= 0 || height > w.outerRows) ? w.outerRows : height;
  w.visibleCols = (width <= 0 || width > w.outerCols) ? w.outerCols : width;
  w.visibleRows = std::min(w.visibleRows, kScreenRows);
  w.visibleCols = std::min(w.visibleCols, kScreenCols);
  // Centring and ClampView both read the visible size, so it is settled first. On 25 rows, a
  // window 11 high starts at 14 / 2 + 1 = 8 and covers rows 8 to 18.
  w.row = row <= 0 ? (kScreenRows - w.visibleRows) / 2 + 1 : std::min(row, kScreenRows);
  w.col = col <= 0 ? (kScreenCols - w.visibleCols) / 2 + 1 : std::min(col, kScreenCols);
  ClampView(w);
  if (w.shown) RemoveFromStack(handle);
  w.shown = true;
  PushOnStack(handle);
  WindowKit().current = handle;
}

void HideWindow(int handle) {
  Window& w = WindowAt(handle);
  // The handle, its image and the choice of current window survive, so printing still reaches a
  // hidden window.
  w.shown = false;
  RemoveFromStack(handle);
}

void CloseWindow(int handle) {
  WindowAt(handle);
  RemoveFromStack(handle);
  RemoveMouseRegions(handle, 0);
  // The hook runs while the slot still holds the window, though it has already left the stack.
  if (WindowKit().closedHook != nullptr) WindowKit().closedHook(handle);
  WindowKit().windows[handle] = Window{};
  if (WindowKit().current == handle) WindowKit().current = TopWindow();
}

void SelectWindow(int handle) {
  WindowAt(handle);
  WindowKit().current = handle;
}

bool WindowExists(int handle) { return FindWindow(handle) != nullptr; }

void CloseWindowIfOpen(int handle) {
  if (handle != 0 && WindowExists(handle)) CloseWindow(handle);
}

void SetWindowClosedHook(WindowClosedHook hook) { WindowKit().closedHook = hook; }

int CurrentWindow() { return WindowKit().current; }

// The screen is composed afresh for every frame, so there is nothing to redraw.
void ClearWindow(int handle) {
  Window& w = WindowAt(handle);
  std::fill(w.image.begin(), w.image.end(), Cell{' ', w.attr});
}

void SetWindowTitle(int handle, int position, std::string_view title) {
  Window& w = WindowAt(handle);
  w.title = std::string(title);
  w.titlePosition = position >= 1 && position <= 6 ? position : 0;
}

void SetScrollBarPosition(int handle, int position, int last) {
  Window& w = WindowAt(handle);
  w.thumbLast = std::max(0, last);
  w.thumbPosition = std::clamp(position, 0, w.thumbLast);
}

void SetWindowModal(int handle, bool modal) {
  Window& w = WindowAt(handle);
  w.modal = modal;
  // PushOnStack reads the modal flag, so it is set first. Ending modal mode leaves the window
  // where it stands until it is next shown.
  if (modal && w.shown) {
    RemoveFromStack(handle);
    PushOnStack(handle);
  }
}

void PrintAtWindow(int handle, int row, int col, int attr, std::string_view text) {
  Window& w = WindowAt(handle);
  PutCells(w.image, w.imageRows, w.imageCols, row, col, attr, text);
}

void PrintAt(int row, int col, int attr, std::string_view text) {
  PrintAtWindow(WindowKit().current, row, col, attr, text);
}

void PrintAtDefault(int row, int col, std::string_view text) {
  const Window& w = WindowAt(WindowKit().current);
  PrintAtWindow(WindowKit().current, row, col, w.attr, text);
}

void PrintCentered(int row, int attr, std::string_view text) {
  const Window& w = WindowAt(WindowKit().current);
  const long long len = static_cast<long long>(text.size());
  // Ten characters in 38 columns start at 28 / 2 + 1 = 15; an odd spare column falls on the right.
  // Longer text starts at column 1 and is cut at the edge.
  const long long col = len >= w.imageCols ? 1 : (w.imageCols - len) / 2 + 1;
  PrintAtWindow(WindowKit().current, row, static_cast<int>(col), attr, text);
}

void SetWindowCursor(int handle, int row, int col, bool visible, bool underline) {
  Window& w = WindowAt(handle);
  w.cursorRow = row;
  w.cursorCol = col;
  w.cursorVisible = visible;
  w.cursorUnderline = underline;
}

void SetWindowOverlay(int handle, int rows) {
  Window& w = WindowAt(handle);
  w.overlayRows = std::clamp(rows, 0, w.imageRows);
  w.overlay.assign(static_cast<std::size_t>(w.overlayRows) * static_cast<std::size_t>(w.imageCols),
                   Cell{' ', w.attr});
  // Removing 2 overlay rows from a window with 10 inner rows and a 20-row image lowers the last
  // view row from 12 to 10, so an old view may need pulling back.
  ClampView(w);
}

void PrintOverlayAt(int handle, int row, int col, int attr, std::string_view text) {
  Window& w = WindowAt(handle);
  PutCells(w.overlay, w.overlayRows, w.imageCols, row, col, attr, text);
}

const std::vector<int>& ShownWindows() { return WindowKit().shown; }

int TopWindow() { return WindowKit().shown.empty() ? 0 : WindowKit().shown.back(); }

int WindowAtScreen(int row, int col) {
  // From the top down, so where windows overlap the one in front wins. The frame counts as part of
  // the window, the shadow does not.
  for (auto it = WindowKit().shown.rbegin(); it != WindowKit().shown.rend(); ++it) {
    const Window& w = WindowKit().windows[*it];
    if (row >= w.row && row < w.row + w.visibleRows && col >= w.col && col < w.col + w.visibleCols)
      return *it;
  }
  return 0;
}

// Fails for cells scrolled out of view or in rows given up to the overlay. In a framed window at
// row 5 with viewRow 3, image row 6 lands on 5 + 1 + 2 = 8. The outputs may be written even when
// the result is false.
bool InsideToScreen(const Window& w, int row, int col, int& screenRow, int& screenCol) {
  if (row < 1 || col < 1 || row > w.imageRows || col > w.imageCols) return false;
  const int r = row - 1 - w.viewRow;
  const int c = col - 1 - w.viewCol;
  if (r < 0 || c < 0 || r >= ViewRows(w) || c >= ViewCols(w)) return false;
  const int f = FrameThickness(w);
  screenRow = w.row + f + r;
  screenCol = w.col + f + c;
  return screenRow >= 1 && screenRow <= kScreenRows && screenCol >= 1 && screenCol <= kScreenCols;
}

// The reverse of InsideToScreen: screen row 8 in that window gives 8 - 5 - 1 = 2, then 2 + 1 + 3 =
// 6. Frame and overlay cells fail.
bool ScreenToInside(const Window& w, int screenRow, int screenCol, int& row, int& col) {
  if (screenRow < 1 || screenRow > kScreenRows || screenCol < 1 || screenCol > kScreenCols)
    return false;
  const int f = FrameThickness(w);
  const int r = screenRow - w.row - f;
  const int c = screenCol - w.col - f;
  if (r < 0 || c < 0 || r >= ViewRows(w) || c >= ViewCols(w)) return false;
  row = r + 1 + w.viewRow;
  col = c + 1 + w.viewCol;
  return row <= w.imageRows && col <= w.imageCols;
}

}  // namespace tally
