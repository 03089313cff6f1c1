#pragma once
// The Home Inventory screen, from the main menu: loads INVENTRY.TLD, runs
// until the exit menu, saves and returns for the main screen to repaint.
#include "collection/record_table.h"
#include "collection/text_search.h"

namespace tally {

struct InventoryScreenState {
  RecordTable table;
  SearchState search;  // kept for the whole run, like the shared search text
};

InventoryScreenState& InventoryScreen();

void RunInventoryScreen();

}  // namespace tally
