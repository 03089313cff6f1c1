#pragma once
// The song list display: the album panel beside the album's songs side by
// side with each side's playing time and the album's total.
#include <string>
#include <vector>

#include "audio/audio_record.h"

namespace tally {

struct DisplayPiece {
  int col;
  bool accent;  // the accent colours, else the list colours
  std::string text;
};
using DisplayLine = std::vector<DisplayPiece>;

// The lines of the song window for `album`, from line 1.
std::vector<DisplayLine> SongListLines(const AudioRecord& album);

// Runs the display from the current album position; the user may page to
// other albums, and the one shown last becomes the current position.
void ShowSongList();

}  // namespace tally
