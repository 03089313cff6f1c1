/*
 * Records which window handles are open, and later closes the pop-up menu and the windows opened
 * since, leaving older ones alone.
 */
#include "shell/services/resume_point.h"

#include "ui/menus/menus.h"

namespace tally {

ScreenSnapshot TakeScreenSnapshot() {
  ScreenSnapshot s;
  for (int h = 1; h <= kMaxWindowHandles; ++h) s.existed[h] = WindowExists(h);
  return s;
}

void RestoreScreenSnapshot(const ScreenSnapshot& s) {
  ClosePopUpMenu();
  for (int h = 1; h <= kMaxWindowHandles; ++h)
    if (!s.existed[h] && WindowExists(h)) CloseWindow(h);
}

}  // namespace tally
