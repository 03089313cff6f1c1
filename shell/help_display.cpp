#include "shell/help_display.h"

#include "shell/shell_state.h"
#include "ui/events.h"
#include "ui/help_viewer.h"
#include "ui/screen_library.h"
#include "ui/window_manager.h"

namespace tally {

void ShowHelpScreen(int screen) {
  if (LoadScreen(screen, Shell().helpControl) == 0) return;
  const int window = LastLoadedScreenWindow();
  RunHelpViewer();
  // A screen that is not marked as help stays up after the viewer returns.
  if (window != 0 && FindWindow(window) != nullptr) CloseWindow(window);
}

void ShowCurrentHelp() { ShowHelpScreen(CurrentHelpScreen()); }

}  // namespace tally
