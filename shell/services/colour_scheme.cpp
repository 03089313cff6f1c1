/*
 * Fills the shared colour scheme from the monitor type; it repaints nothing and leaves showing the
 * mouse again to its caller.
 */
#include "shell/services/colour_scheme.h"

#include "shell/services/shell_state.h"
#include "ui/windows/windows.h"

namespace tally {

void ApplyColourScheme() {
  HideMouse();
  // Type 1 is monochrome.
  const bool mono = Shell().monitorType == 1;
  ColourScheme& c = Shell().colours;
  c.desktopForeground = 0;
  c.desktopBackground = mono ? 0 : 5;
  c.barForeground = mono ? 0 : 1;
  c.barBackground = 7;
  c.panelBackground = mono ? 0 : 4;
  c.panelTitleForeground = 15;
  c.accentForeground = mono ? 15 : 14;
}

}  // namespace tally
