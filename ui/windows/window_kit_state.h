#pragma once
// The window manager's state, one instance shared by the files that draw and
// keep windows (window_*.cpp).
#include <array>
#include <vector>

#include "ui/terminal/cell.h"
#include "ui/windows/window_internals.h"

namespace tally {

struct WindowKitState {
  std::array<Window, kMaxWindowHandles + 1> windows{};  // 0 unused
  std::vector<int> shown;                               // bottom to top
  int current = 0;
  ScreenImage base;
  CursorState screenCursor;
  bool mono = false;
  int closeBoxes = 1, shadows = 1, effects = 1;
  std::vector<Cell> pool;  // reserved at start-up so a short machine fails early
  WindowClosedHook closedHook = nullptr;
};
WindowKitState& WindowKit();

int FrameThickness(const Window& w);
// Draws one window (shadow, frame, title, image, overlay, furniture) over img.
void DrawWindowInto(ScreenImage& img, const Window& w);

}  // namespace tally
