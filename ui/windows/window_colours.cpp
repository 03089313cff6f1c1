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

void SetMonoMapping(int flag) { WindowKit().mono = flag != 0; }

// Black, grey, bright and reverse video only; blinking survives. The kit's
// colour sets pair a plain look with a highlighted and a hot one, and each
// pair must stay apart: on grey, the plain dark or blue text is reverse
// video and any other colour (hot letters, a default button) stands out as
// bright; on a colour, red (the highlight) and dark text are reverse, white
// and grey are plain, the other bright colours (hot letters, the focus) are
// bright. On black, bright stays bright and the rest is plain.
int MonoAttr(int attr) {
  const int blink = attr & 0x80;
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  const bool darkText = fg == 0 || fg == 8;
  if (bg == 0) {
    if (fg == 0) return blink | 0x00;
    return blink | (fg >= 9 ? 0x0F : 0x07);
  }
  if (bg == 7) return blink | (darkText || fg == 1 || fg == 7 ? 0x70 : 0x0F);
  if (darkText || bg == 4) return blink | 0x70;
  if (fg >= 9 && fg <= 14) return blink | 0x0F;
  return blink | 0x07;
}

int GetVideoAdapter() { return DisplayHasSixteenColours() ? 4 : 1; }

void FadeOut() { Fade(100, 0); }
void FadeIn() { Fade(0, 100); }

}  // namespace tally
