#pragma once
// The help screen F1 shows: the highlighted menu item's or the focused form
// object's. The menus and forms set it as the highlight and focus move.
namespace tally {
int CurrentHelpScreen();
void SetCurrentHelpScreen(int screen);
}  // namespace tally
