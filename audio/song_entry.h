#pragma once
// Song entry for an album that has just been given its number, and the
// questions it asks first.
#include "audio/audio_record.h"

namespace tally {

// "Disc" for a compact disc, "Side" for everything else.
const char* DivisionWord(const AudioRecord& album);
// Sides or discs to enter: from `discs` and `format`; Multiple asks; 0 when
// the number of discs was never chosen.
int SidesForEntry(const AudioRecord& album);
// The disc-count dialog: a number from 1 to 20.
int AskDiscCount();
// Single, Double or Multiple: what song entry needs to number the sides.
bool DiscsChosen(const AudioRecord& album);

enum class SongEntry { NoneStored, Stored, ListFull };
// Enters the songs of `album` (its number already given) side by side,
// appended to the song list.
SongEntry EnterSongs(const AudioRecord& album);

// The song form bound to `song`, its album number inactive; its window, or 0.
int OpenSongForm(struct SongRecord& song);
// Waits in the song form until OK (true, the button released again) or Esc
// (false); `field` follows the focused object.
bool WaitForSongOk(struct SongRecord& song, int& field);

}  // namespace tally
