/*
 * Routes frames, input polls and clock reads to the display kind kept in one file-wide state.
 * OpenDisplay chooses the kind and, for Headless, resets that screen before marking the display
 * open. The later calls switch on the kind alone; the open flag matters just to CloseDisplay.
 */
#include "ui/display.h"

#include "ui/headless_screen.h"
#include "ui/kit_fatal.h"

namespace tally {

namespace {
struct DisplayState {
  DisplayKind kind = DisplayKind::Headless;
  bool open = false;
};
DisplayState display;
}  // namespace

void OpenDisplay(DisplayKind kind) {
  display.kind = kind;
  switch (kind) {
    case DisplayKind::Headless:
      HeadlessReset();
      break;
    case DisplayKind::Terminal:
      KitFatal("The terminal display is not available");
  }
  display.open = true;
}

// Closing twice, or before an open, does nothing. The kind survives the close, so
// CurrentDisplayKind still returns it.
void CloseDisplay() {
  if (!display.open) return;
  display.open = false;
}

DisplayKind CurrentDisplayKind() { return display.kind; }

void PresentFrame(const ScreenImage& frame, const CursorState& cursor) {
  switch (display.kind) {
    case DisplayKind::Headless:
      HeadlessPresent(frame, cursor);
      break;
    case DisplayKind::Terminal:
      break;
  }
}

// The Terminal kind returns false at once, without waiting for timeoutMs.
bool PollInput(InputEvent& out, int timeoutMs) {
  switch (display.kind) {
    case DisplayKind::Headless:
      return HeadlessPoll(out, timeoutMs);
    case DisplayKind::Terminal:
      break;
  }
  return false;
}

std::uint64_t DisplayMilliseconds() {
  switch (display.kind) {
    case DisplayKind::Headless:
      return HeadlessMilliseconds();
    case DisplayKind::Terminal:
      break;
  }
  return 0;
}

bool DisplayReportsBareAlt() {
  return display.kind == DisplayKind::Headless ? HeadlessReportsBareAlt() : false;
}
bool DisplayHasSixteenColours() { return true; }
bool DisplayHasDirectColour() { return false; }
void SetDisplayFade(int /*percent*/) {}

}  // namespace tally
