/*
 * Sends the kit's drawing, input, timing and fade calls to one of two back ends, the headless
 * screen or the terminal. The choice lives in a single state object: OpenDisplay sets it and
 * starts the back end, and the other calls switch on it. Until OpenDisplay runs the kind is
 * Headless, so early calls reach the headless screen's state. CloseDisplay clears the open flag
 * but keeps the kind.
 */
#include "ui/terminal/display.h"

#include <chrono>
#include <string>
#include <thread>

#include "ui/terminal/headless_screen.h"
#include "ui/terminal/kit_fatal.h"
#include "ui/terminal/terminal_screen.h"

namespace tally {

namespace {
struct DisplayState {
  DisplayKind kind = DisplayKind::Headless;
  bool open = false;
};
DisplayState& Display() {
  static DisplayState state;
  return state;
}
}  // namespace

void OpenDisplay(DisplayKind kind) {
  DisplayState& d = Display();
  d.kind = kind;
  switch (kind) {
    case DisplayKind::Headless:
      HeadlessReset();
      break;
    case DisplayKind::Terminal:
      if (std::string why; !OpenTerminal(why)) {
        // The kind goes back before KitFatal, so a display call made from then on does not go to
        // the terminal that failed to open.
        d.kind = DisplayKind::Headless;
        KitFatal(why);
      }
      break;
  }
  // Set last: on a first open, an exception out of the switch leaves this false and CloseDisplay
  // then does nothing.
  d.open = true;
}

void CloseDisplay() {
  DisplayState& d = Display();
  if (!d.open) return;
  // Cleared before the terminal is closed, so a call that comes in during CloseTerminal returns at
  // once.
  d.open = false;
  if (d.kind == DisplayKind::Terminal) CloseTerminal();
}

void PresentFrame(const ScreenImage& frame, const CursorState& cursor) {
  switch (Display().kind) {
    case DisplayKind::Headless:
      HeadlessPresent(frame, cursor);
      return;
    case DisplayKind::Terminal:
      PresentTerminal(frame, cursor);
      return;
  }
}

bool PollInput(InputEvent& out, int timeoutMs) {
  switch (Display().kind) {
    case DisplayKind::Headless:
      return HeadlessPoll(out, timeoutMs);
    case DisplayKind::Terminal:
      return PollTerminal(out, timeoutMs);
  }
  return false;
}

bool DisplayPollIsFree() { return Display().kind == DisplayKind::Headless; }

std::uint64_t DisplayMilliseconds() {
  switch (Display().kind) {
    case DisplayKind::Headless:
      return HeadlessMilliseconds();
    case DisplayKind::Terminal:
      break;
  }
  // steady_clock does not jump when the system time is set; its starting point is arbitrary, so
  // only differences between readings mean something.
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

bool DisplayReportsBareAlt() {
  switch (Display().kind) {
    case DisplayKind::Headless:
      return HeadlessReportsBareAlt();
    case DisplayKind::Terminal:
      return TerminalReportsBareAlt();
  }
  return false;
}

bool DisplayHasSixteenColours() {
  switch (Display().kind) {
    case DisplayKind::Headless:
      return HeadlessHasSixteenColours();
    case DisplayKind::Terminal:
      return TerminalHasSixteenColours();
  }
  return false;
}

bool DisplayHasDirectColour() {
  switch (Display().kind) {
    case DisplayKind::Headless:
      return HeadlessHasDirectColour();
    case DisplayKind::Terminal:
      return TerminalHasDirectColour();
  }
  return false;
}

void SetDisplayFade(int percent) {
  switch (Display().kind) {
    case DisplayKind::Headless:
      HeadlessSetFade(percent);
      return;
    case DisplayKind::Terminal:
      SetTerminalFade(percent);
      return;
  }
}

void DisplayPause(int ms) {
  if (ms <= 0) return;
  switch (Display().kind) {
    case DisplayKind::Headless:
      HeadlessPause(ms);
      return;
    case DisplayKind::Terminal:
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      return;
  }
}

}  // namespace tally

namespace tally {

// Unlike DisplayPause, this passes ms on unchecked; the headless side counts a negative value as
// 0.
bool DisplayPauseUntilInput(int ms) {
  switch (Display().kind) {
    case DisplayKind::Headless:
      return HeadlessInputWaiting(ms);
    case DisplayKind::Terminal:
      return TerminalInputWaiting(ms);
  }
  return false;
}

}  // namespace tally
