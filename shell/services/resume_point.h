#pragma once
// Resume points: what a screen had open when it (re)started, so that
// resuming it after a cancelled failure closes what the abandoned operation
// left behind, and the pass of a screen's command loop that the error
// handler repeats, skips or resumes.
#include <array>

#include "shell/services/error_handler.h"
#include "ui/windows/windows.h"

namespace tally {

struct ScreenSnapshot {
  std::array<bool, kMaxWindowHandles + 1> existed{};
};

ScreenSnapshot TakeScreenSnapshot();
void RestoreScreenSnapshot(const ScreenSnapshot& s);

// Runs one pass of the command loop of the screen whose activeArea is
// `area`, from its resume point. A failure no step of the pass handled goes
// to the error handler here: Retry runs the pass again, Continue goes on
// with the next pass, Cancel resumes this screen (or, for another area,
// that screen further out). Returns what the pass returned, false after a
// failure.
template <class Pass>
bool RunScreenPass(int area, Pass&& pass) {
  const ScreenSnapshot snapshot = TakeScreenSnapshot();
  try {
    bool result = false;
    if (Attempt([&] {
          RestoreScreenSnapshot(snapshot);
          result = pass();
        }))
      return result;
  } catch (const ResumeRequest& r) {
    if (r.area != area) throw;
  }
  RestoreScreenSnapshot(snapshot);
  return false;
}

}  // namespace tally
