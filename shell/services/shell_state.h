#pragma once
// What the shell holds for the whole run: the settings of the trailer, the
// colour scheme, the help control and which screen is in control.
#include <cstdint>
#include <string>

#include "platform/executable.h"
#include "ui/resources/screen_library.h"

namespace tally {

struct ColourScheme {
  int desktopForeground = 0;
  int desktopBackground = 5;
  int barForeground = 1;
  int barBackground = 7;
  int panelBackground = 4;
  int panelTitleForeground = 15;
  int accentForeground = 14;
};

namespace area {
inline constexpr int MainMenu = 1, OptionsMenu = 2, ZevavOdor = 3, HomeInventory = 4, AudioFile = 5;
}

struct ShellState {
  TrailerBytes trailer{};  // the 28 bytes as read, changed only where settings live
  int audioSortKey = 0;
  int inventorySortKey = 0;
  int videoSortKey = 0;
  int startCount = 0;
  int monitorType = 0;  // 0 colour, 1 monochrome
  std::uint16_t installStamp = 0;
  int activeArea = 0;
  ColourScheme colours;
  HelpControl helpControl;
  bool vgaColour = false;
  std::string executablePath;
  std::string settingsFile;  // empty: the settings live in the executable's trailer
};

ShellState& Shell();
int BarAttr();  // MakeAttr of barForeground on barBackground

}  // namespace tally
