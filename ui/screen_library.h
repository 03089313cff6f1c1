#pragma once
// TALLY.HLP: stored window images (dialog backgrounds and help pages).
#include <cstdint>
#include <string>

namespace tally {

#pragma pack(push, 1)
struct HelpControl {
  std::int16_t mode = 2;           // 0 paint and release, 1 window, 2 window marked as help
  std::int16_t separateFiles = 0;  // nonzero: screen n is file "<n><extension>"
  char fileName[12] = {'T', 'A', 'L', 'L', 'Y', '.', 'H', 'L', 'P', ' ', ' ', ' '};
  char path[52] = {};
  char extension[4] = {'.', 'T', 'L', 'K'};
};
#pragma pack(pop)
static_assert(sizeof(HelpControl) == 72);

// Returns nonzero when the file exists; the new window is current.
int LoadScreen(int screen, const HelpControl& control);
int LoadScreenHidden(int screen, const HelpControl& control);
// The handle of the window the last load created, 0 when none.
int LastLoadedScreenWindow();

}  // namespace tally
