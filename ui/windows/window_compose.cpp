/*
 * Builds the picture to present by painting the shown windows, bottom to top, over a copy of the
 * base layer, and settles the cursor. Mono mapping runs last and on that copy only, so the stored
 * colours survive.
 */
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
  out = WindowKit().base;
  for (int h : WindowKit().shown) DrawWindowInto(out, WindowKit().windows[h]);
  cursor = WindowKit().screenCursor;
  // The current window's cursor wins when it is shown and visible there.
  if (const Window* w = FindWindow(WindowKit().current); w != nullptr && w->shown) {
    int r = 0, c = 0;
    if (w->cursorVisible && InsideToScreen(*w, w->cursorRow, w->cursorCol, r, c) &&
        WindowAtScreen(r, c) == WindowKit().current) {
      cursor.visible = true;
      cursor.underline = w->cursorUnderline;
      cursor.row = r;
      cursor.col = c;
    } else if (w->cursorVisible) {
      // Its position is scrolled out of view or covered, so no cursor shows, not even the screen's
      // own.
      cursor.visible = false;
    }
  }
  if (WindowKit().mono) MapMono(out);
}

void BlitWindowToBase(int handle) {
  Window& w = WindowAt(handle);
  DrawWindowInto(WindowKit().base, w);
}

}  // namespace tally
