#include "shell/services/colour_scheme.h"

#include "shell/services/shell_state.h"
#include "ui/windows/windows.h"

namespace tally {

void ApplyColourScheme() {
  HideMouse();
  const bool mono = Shell().MonitorType == 1;
  ColourScheme& c = Shell().colours;
  c.DesktopForeground = 0;
  c.DesktopBackground = mono ? 0 : 5;
  c.BarForeground = mono ? 0 : 1;
  c.BarBackground = 7;
  c.PanelBackground = mono ? 0 : 4;
  c.PanelTitleForeground = 15;
  c.AccentForeground = mono ? 15 : 14;
}

}  // namespace tally
