#pragma once
// The shell's command loop: the main menu, the options menu, the Quit
// confirmation, and the background they stand on.
namespace tally {

inline constexpr const char* kTitleText = " Tallyhold Home Management System";

void PaintBackground();
void WriteTitleBar();
// Row 25: the arrows and "=Move   ENTER=Select" padded to 47 columns.
void WriteMenuStatusText();
// Row 25 from column 49: the weekday, the date and the clock, kept current.
void ShowStatusDate(bool on);

// Runs until Quit is confirmed (returns) or the program ends otherwise.
void RunMainMenu();
void RunOptionsMenu();
// True when the user confirmed and the settings were stored.
bool ConfirmQuit();

}  // namespace tally
