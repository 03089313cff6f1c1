#pragma once
// What the shell holds for the whole run: the settings of the trailer, the
// colour scheme, the help control and which screen is in control.
#include <cstdint>
#include <string>

#include "platform/executable.h"
#include "ui/resources/screen_library.h"

namespace tally {

struct ColourScheme {
  int DesktopForeground = 0;
  int DesktopBackground = 5;
  int BarForeground = 1;
  int BarBackground = 7;
  int PanelBackground = 4;
  int PanelTitleForeground = 15;
  int AccentForeground = 14;
};

namespace area {
inline constexpr int MainMenu = 1, OptionsMenu = 2, ZevavOdor = 3, HomeInventory = 4, AudioFile = 5;
}

struct ShellState {
  TrailerBytes trailer{};  // the 28 bytes as read, changed only where settings live
  int AudioSortKey = 0;
  int InventorySortKey = 0;
  int VideoSortKey = 0;
  int StartCount = 0;
  int MonitorType = 0;  // 0 colour, 1 monochrome
  std::uint16_t InstallStamp = 0;
  int ActiveArea = 0;
  ColourScheme colours;
  HelpControl helpControl;
  bool vgaColour = false;
  std::string executablePath;
  std::string settingsFile;  // empty: the settings live in the executable's trailer
};

ShellState& Shell();
int BarAttr();  // MakeAttr of BarForeground on BarBackground

}  // namespace tally
