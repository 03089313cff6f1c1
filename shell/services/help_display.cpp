#include "shell/services/help_display.h"

#include "shell/services/shell_state.h"
#include "ui/events/events.h"
#include "ui/resources/help_viewer.h"
#include "ui/resources/screen_library.h"
#include "ui/windows/windows.h"

namespace tally {

void ShowHelpScreen(int screen) {
  if (LoadScreen(screen, Shell().helpControl) == 0) return;
  const int window = LastLoadedScreenWindow();
  RunHelpViewer();
  // A screen that is not marked as help stays up after the viewer returns.
  if (window != 0 && WindowExists(window)) CloseWindow(window);
}

void ShowCurrentHelp() { ShowHelpScreen(CurrentHelpScreen()); }

}  // namespace tally
