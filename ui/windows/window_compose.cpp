#include <algorithm>

#include "ui/windows/window_kit_state.h"
#include "ui/windows/window_internals.h"

namespace tally {

namespace {
void MapMono(ScreenImage& img) {
  for (Cell& c : img.cells) c.attr = static_cast<std::uint8_t>(MonoAttr(c.attr));
}
}  // namespace

void Compose(ScreenImage& out, CursorState& cursor) {
  out = windowKit.base;
  for (int h : windowKit.shown) DrawWindowInto(out, windowKit.windows[h]);
  cursor = windowKit.screenCursor;
  // The current window's cursor wins when it is shown and visible there.
  if (const Window* w = FindWindow(windowKit.current); w != nullptr && w->shown) {
    int r = 0, c = 0;
    if (w->cursorVisible && InsideToScreen(*w, w->cursorRow, w->cursorCol, r, c) &&
        WindowAtScreen(r, c) == windowKit.current) {
      cursor.visible = true;
      cursor.underline = w->cursorUnderline;
      cursor.row = r;
      cursor.col = c;
    } else if (w->cursorVisible) {
      cursor.visible = false;
    }
  }
  if (windowKit.mono) MapMono(out);
}

void BlitWindowToBase(int handle) {
  Window& w = WindowAt(handle);
  DrawWindowInto(windowKit.base, w);
}

}  // namespace tally
