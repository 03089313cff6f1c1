#pragma once
// Areas of the screen or of a window that answer the mouse: form objects,
// menu titles, "< Ok >". Positions are inside the window (window 0: the screen).
namespace tally {

namespace region {
inline constexpr int FormObject = 1;
inline constexpr int MenuTitle = 2;
inline constexpr int HelpOk = 3;
}  // namespace region

struct MouseRegion {
  bool used = false;
  int window = 0;
  int row = 0, col = 0, height = 1, width = 1;
  int owner = 0;  // region:: kind
  int id = 0;     // object id, menu number ...
  bool fixed = false;  // counted in the visible inside, not moved by the view
};

int AddMouseRegion(int window, int row, int col, int height, int width, int owner, int id);
// Like AddMouseRegion, but the area stays at its place inside the window's
// frame while the view scrolls ("< Ok >" on the help status line).
int AddFixedMouseRegion(int window, int row, int col, int height, int width, int owner, int id);
void RemoveMouseRegions(int window, int owner);  // owner 0: every region of the window
void ClearMouseRegions();                        // every region of every window
// The region under a screen cell in the topmost window there; nullptr when none.
const MouseRegion* FindMouseRegion(int screenRow, int screenCol);

}  // namespace tally
