// Colour attributes: the attribute arithmetic, monochrome and the fades.
#include "ui/terminal/display.h"
#include "ui/windows/window_kit_state.h"
#include "ui/windows/window_internals.h"

namespace tally {

namespace {
constexpr int kFadeSteps = 10;
constexpr int kFadeStepMs = 30;  // about 300 ms in all

void PresentNow() {
  ScreenImage frame;
  CursorState cursor;
  Compose(frame, cursor);
  PresentFrame(frame, cursor);
}

// Any input ends the fade at once, at its last level.
void Fade(int from, int to) {
  if (!DisplayHasDirectColour()) return;
  for (int step = 1; step <= kFadeSteps; ++step) {
    SetDisplayFade(from + (to - from) * step / kFadeSteps);
    PresentNow();
    if (step < kFadeSteps && DisplayPauseUntilInput(kFadeStepMs)) {
      SetDisplayFade(to);
      PresentNow();
      return;
    }
  }
}
}  // namespace

int MakeAttr(int fg, int bg) { return (bg + (fg >= 16 ? 8 : 0)) * 16 + (fg % 16); }

void SetMonoMapping(int flag) { windowKit.mono = flag != 0; }
bool MonoMapping() { return windowKit.mono; }

// Black, grey, white and reverse video only; blinking survives. Text on a
// dark colour stays text on black, dark text or a light background becomes
// reverse video, so nothing readable turns invisible.
int MonoAttr(int attr) {
  const int blink = attr & 0x80;
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  if (bg == 7 || (bg != 0 && (fg == 0 || fg == 8))) return blink | 0x70;
  if (fg == 0) return blink | 0x00;
  if (fg >= 9) return blink | 0x0F;
  return blink | 0x07;
}

int GetVideoAdapter() { return DisplayHasSixteenColours() ? 4 : 1; }

void FadeOut() { Fade(100, 0); }
void FadeIn() { Fade(0, 100); }

}  // namespace tally
