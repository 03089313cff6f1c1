#pragma once
#include "ui/resources/screen_library.h"

namespace tally {
// Runs the viewer on the topmost shown window when it is marked as help;
// otherwise returns at once. Closes the window at the end.
void RunHelpViewer();
// A numbered screen of the library through the viewer (16: the list of
// keys); a screen that is not marked as help is closed when the viewer
// returns. Nothing happens when the screen cannot be loaded.
void ShowHelpPage(int screen, const HelpControl& library);
}  // namespace tally
