/*
 * Opens help pages through the shell's shared help control, for a given screen number or the
 * current one.
 */
#include "shell/services/help_display.h"

#include "shell/services/shell_state.h"
#include "ui/resources/help_screen.h"
#include "ui/dialogs/help_viewer.h"

namespace tally {

void ShowHelpScreen(int screen) { ShowHelpPage(screen, Shell().helpControl); }

void ShowCurrentHelp() { ShowHelpScreen(CurrentHelpScreen()); }

}  // namespace tally
