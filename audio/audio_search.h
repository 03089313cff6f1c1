#pragma once
// Search over the albums' title, artist, producer and memo, then over the
// song titles; search again walks on from the last match.
#include <string_view>

namespace tally {

// The text is the collections' shared one (SharedSearchText).
struct AudioSearchState {
  int albumPosition = 1;
  int songPosition = 1;
  bool endedOnAlbum = false;
  bool endedOnSong = false;
};

AudioSearchState& AudioSearch();

// The album position of the next match, 0 when none; sets exactly one of
// the flags on a match and clears both on a failure.
int FindNextMatch(std::string_view text);
// Moves the search positions on past the last match, for search again.
void StepPastLastMatch();

bool FindAlbum(std::string_view text);  // from albumPosition
int FindSong(std::string_view text);    // album position, 0 when no song matches

}  // namespace tally
