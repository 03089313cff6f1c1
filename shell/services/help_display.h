#pragma once
namespace tally {
// F1: the help screen of the highlighted menu item or focused form object.
void ShowCurrentHelp();
// A numbered screen through the viewer (16: the list of keys).
void ShowHelpScreen(int screen);
}  // namespace tally
