/*
 * Keeps one fixed table of mouse areas for all windows and finds the one under a screen position.
 * AddMouseRegion takes the lowest free slot and returns its index, which RemoveMouseRegion takes
 * back; after that the slot may serve another area, so the old index must be dropped.
 */
#include "ui/mouse_regions.h"

#include <array>

#include "ui/window_manager.h"

namespace tally {

namespace {
constexpr int kMaxRegions = 400;
struct RegionTable {
  std::array<MouseRegion, kMaxRegions> regions{};
};
RegionTable regionTable;

bool Covers(const MouseRegion& r, int row, int col) {
  // The far edges are outside: row 5 with height 2 covers rows 5 and 6.
  return row >= r.row && row < r.row + r.height && col >= r.col && col < r.col + r.width;
}
}  // namespace

void ClearMouseRegions() { regionTable.regions.fill(MouseRegion{}); }

int AddMouseRegion(int window, int row, int col, int height, int width, int owner, int id) {
  for (int i = 0; i < kMaxRegions; ++i) {
    MouseRegion& r = regionTable.regions[i];
    if (r.used) continue;
    r = MouseRegion{true, window, row, col, height < 1 ? 1 : height, width < 1 ? 1 : width, owner,
                    id};
    return i;
  }
  return -1;  // full: the area simply does not answer the mouse
}

void RemoveMouseRegion(int index) {
  if (index < 0 || index >= kMaxRegions) return;
  regionTable.regions[index] = MouseRegion{};
}

void RemoveMouseRegions(int window, int owner) {
  for (MouseRegion& r : regionTable.regions)
    if (r.used && r.window == window && (owner == 0 || r.owner == owner)) r = MouseRegion{};
}

// The result points into the table, so a later add or remove can change it.
const MouseRegion* FindMouseRegion(int screenRow, int screenCol) {
  const int win = WindowAtScreen(screenRow, screenCol);
  // Regions are searched newest-first so a later region over an older one wins.
  for (int i = kMaxRegions - 1; i >= 0; --i) {
    const MouseRegion& r = regionTable.regions[i];
    if (!r.used || r.window != win) continue;
    // Window 0 regions are in screen coordinates, the others in coordinates inside their window.
    if (win == 0) {
      if (Covers(r, screenRow, screenCol)) return &r;
      continue;
    }
    const Window* w = FindWindow(win);
    int row = 0, col = 0;
    if (w != nullptr && ScreenToInside(*w, screenRow, screenCol, row, col) && Covers(r, row, col))
      return &r;
  }
  return nullptr;
}

}  // namespace tally
