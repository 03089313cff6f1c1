/*
 * Keeps one screen number for the whole program, 0 until a caller sets it.
 */
#include "ui/resources/help_screen.h"

namespace tally {

namespace {
int& HelpScreen() {
  static int screen = 0;
  return screen;
}
}  // namespace

int CurrentHelpScreen() { return HelpScreen(); }
void SetCurrentHelpScreen(int screen) { HelpScreen() = screen; }

}  // namespace tally
