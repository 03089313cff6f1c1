// The base layer: what lies under every window, written straight to the screen.
#include <algorithm>

#include "ui/windows/window_kit_state.h"
#include "ui/windows/window_internals.h"

namespace tally {

void WriteText(int row, int col, int attr, std::string_view text) {
  // A row off the screen drops the whole text, while columns are clipped one by one: "ABCD" at
  // column -1 puts "C" in column 1.
  if (row < 1 || row > kScreenRows) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const long long c = static_cast<long long>(col) + static_cast<long long>(i);
    if (c < 1) continue;
    if (c > kScreenCols) break;
    WindowKit().base.at(row, static_cast<int>(c)) =
        Cell{static_cast<std::uint8_t>(text[i]), static_cast<std::uint8_t>(attr)};
  }
}

void FillBox(int row, int col, int height, int width, int attr, int ch) {
  // Both ends are inclusive and clipped to the screen: row -1 with height 3 fills row 1 only. A
  // height or width below 1 puts the end before the start, so nothing is drawn.
  const long long r0 = std::max(row, 1), c0 = std::max(col, 1);
  const long long r1 = std::min<long long>(static_cast<long long>(row) + height - 1, kScreenRows);
  const long long c1 = std::min<long long>(static_cast<long long>(col) + width - 1, kScreenCols);
  const Cell fill{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(attr)};
  for (long long r = r0; r <= r1; ++r)
    for (long long c = c0; c <= c1; ++c) WindowKit().base.at(static_cast<int>(r), static_cast<int>(c)) = fill;
}

void ClearScreen(int attr) {
  WindowKit().base.cells.fill(Cell{' ', static_cast<std::uint8_t>(attr)});
}

void SetScreenCursor(int row, int col, bool visible) {
  // Clamped, so the stored cursor always lies on the screen; Compose uses it unless the current
  // window decides otherwise.
  WindowKit().screenCursor.row = std::clamp(row, 1, kScreenRows);
  WindowKit().screenCursor.col = std::clamp(col, 1, kScreenCols);
  WindowKit().screenCursor.visible = visible;
  WindowKit().screenCursor.underline = false;
}

// Hands out the live layer, not a copy: writes through it show up at the next Compose.
ScreenImage& BaseLayer() { return WindowKit().base; }

}  // namespace tally
