#pragma once
// The ZevavOdor screen: entered from the main menu, it loads VIDEOFLE.TLD,
// shows one recording at a time in the video form, runs the commands of its
// menu bar and saves the table when the user leaves.
#include "collection/record_table.h"
#include "collection/text_search.h"

namespace tally {

struct VideoScreenState {
  RecordTable table;
  SearchState search;  // kept for the whole run: search again continues after the last match
};

VideoScreenState& VideoScreen();

void RunVideoScreen();

}  // namespace tally
