/*
 * Notes which window handles are in use and later closes the ones opened since; windows closed in
 * between are not brought back.
 */
#include "shell/resume_point.h"

#include "ui/menus.h"

namespace tally {

ScreenSnapshot TakeScreenSnapshot() {
  ScreenSnapshot s;
  for (int h = 1; h <= kMaxWindowHandles; ++h) s.existed[h] = FindWindow(h) != nullptr;
  return s;
}

// A handle freed and used again since the snapshot counts as old and stays open.
void RestoreScreenSnapshot(const ScreenSnapshot& s) {
  ClosePopUpMenu();
  for (int h = 1; h <= kMaxWindowHandles; ++h)
    if (!s.existed[h] && FindWindow(h) != nullptr) CloseWindow(h);
}

}  // namespace tally
