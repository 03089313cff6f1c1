#pragma once
// The ZevavOdor screen: entered from the main menu with no arguments, it
// loads VIDEOFLE.TLD, shows one recording at a time in form 11, runs the
// commands of its menu bar, and saves the table when the user leaves.
#include "collection/record_table.h"
#include "collection/text_search.h"

namespace tally {

struct VideoScreenState {
  RecordTable table;
  int formWindow = 0;
  int previousObject = 1;  // the object the cursor was in before the last field change
  SearchState search;      // kept for the whole run: search again continues after the last match
};

VideoScreenState& VideoScreen();

void RunZevavOdor();

}  // namespace tally
