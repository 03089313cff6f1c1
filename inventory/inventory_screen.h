#pragma once
namespace tally {
// The Home Inventory screen, from the main menu: loads INVENTRY.TLD, runs
// until the exit menu, saves and returns for the main screen to repaint.
void RunHomeInventory();
}  // namespace tally
