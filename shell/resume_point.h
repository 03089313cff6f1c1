#pragma once
// What a screen had open when it (re)started, so that resuming it after a
// cancelled failure closes what the abandoned operation left behind.
#include <array>

#include "ui/window_manager.h"

namespace tally {

struct ScreenSnapshot {
  std::array<bool, kMaxWindowHandles + 1> existed{};
};

ScreenSnapshot TakeScreenSnapshot();
void RestoreScreenSnapshot(const ScreenSnapshot& s);

}  // namespace tally
