/*
 * Keeps a fixed table of rectangles and tells which one lies under a screen cell. Adding takes the
 * lowest free slot and returns its index; removing resets the slot to a default region, which
 * marks it free again. The lookup asks which window is topmost at the cell, then compares only
 * that window's entries, in the coordinates each kind is stored in.
 */
#include "ui/windows/mouse_regions.h"

#include <array>

#include "ui/windows/window_internals.h"

namespace tally {

namespace {
constexpr int kMaxRegions = 400;  // form objects, menu titles and items with room to spare
struct MouseRegionState {
  std::array<MouseRegion, kMaxRegions> regions{};
};
MouseRegionState& MouseRegions() {
  static MouseRegionState state;
  return state;
}

// The far edges are exclusive: row 5 with height 2 covers rows 5 and 6. Subtracting in long long
// keeps extreme positions from overflowing.
bool Covers(const MouseRegion& r, int row, int col) {
  const long long dr = static_cast<long long>(row) - r.row;
  const long long dc = static_cast<long long>(col) - r.col;
  return dr >= 0 && dr < r.height && dc >= 0 && dc < r.width;
}

int Add(const MouseRegion& region) {
  for (int i = 0; i < kMaxRegions; ++i) {
    if (MouseRegions().regions[static_cast<std::size_t>(i)].used) continue;
    MouseRegions().regions[static_cast<std::size_t>(i)] = region;
    return i;
  }
  return -1;  // full: the area simply does not answer the mouse
}

MouseRegion Make(int window, int row, int col, int height, int width, int owner, int id, bool fixed) {
  MouseRegion r;
  r.used = true;
  r.window = window;
  r.row = row;
  r.col = col;
  // A zero or negative size becomes one cell, so the region can still be hit.
  r.height = height < 1 ? 1 : height;
  r.width = width < 1 ? 1 : width;
  r.owner = owner;
  r.id = id;
  r.fixed = fixed;
  return r;
}
}  // namespace

void ClearMouseRegions() { MouseRegions().regions.fill(MouseRegion{}); }

int AddMouseRegion(int window, int row, int col, int height, int width, int owner, int id) {
  return Add(Make(window, row, col, height, width, owner, id, false));
}

int AddFixedMouseRegion(int window, int row, int col, int height, int width, int owner, int id) {
  return Add(Make(window, row, col, height, width, owner, id, true));
}

void RemoveMouseRegions(int window, int owner) {
  for (MouseRegion& r : MouseRegions().regions)
    if (r.used && r.window == window && (owner == 0 || r.owner == owner)) r = MouseRegion{};
}

const MouseRegion* FindMouseRegion(int screenRow, int screenCol) {
  const int win = WindowAtScreen(screenRow, screenCol);
  const Window* w = FindWindow(win);
  int imageRow = 0, imageCol = 0;
  // False on the frame and the overlay, so regions that move with the view do not answer there.
  const bool inImage = w != nullptr && ScreenToInside(*w, screenRow, screenCol, imageRow, imageCol);
  int fixedRow = 0, fixedCol = 0;
  if (w != nullptr) {
    const int f = w->frameType != 0 ? 1 : 0;
    // Positions count from 1: with a framed window at row 5, screen row 6 gives 6 - 5 - 1 + 1 = 1.
    fixedRow = screenRow - w->row - f + 1;
    fixedCol = screenCol - w->col - f + 1;
  }
  // Newest first, so a later region laid over an older one wins.
  for (int i = kMaxRegions - 1; i >= 0; --i) {
    const MouseRegion& r = MouseRegions().regions[static_cast<std::size_t>(i)];
    if (!r.used || r.window != win) continue;
    if (win == 0) {
      if (Covers(r, screenRow, screenCol)) return &r;
    } else if (r.fixed) {
      if (Covers(r, fixedRow, fixedCol)) return &r;
    } else if (inImage && Covers(r, imageRow, imageCol)) {
      return &r;
    }
  }
  // A hit returns a pointer into the table itself, so a later removal or reuse of the slot changes
  // what the caller sees.
  return nullptr;
}

}  // namespace tally
