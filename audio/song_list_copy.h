#pragma once
// The song-list editor's working copy of one album's songs: edited, inserted
// and deleted there, written back into the song list in one step at done.
#include <vector>

#include "audio/song_record.h"

namespace tally {

struct SongListCopy {
  int albumNumber = 0;
  int firstPosition = 0;  // where the album's songs lay in the song list
  int startCount = 0;
  // Positions 1..count, then the blank line a new song is written on.
  std::vector<SongRecord> songs;
  int count() const { return static_cast<int>(songs.size()) - 2; }
};

SongListCopy CopyAlbumSongs(int albumNumber);
// Whether the song list has room for one more song once the copy is written back.
bool CopyCanGrow(const SongListCopy& copy);
// A blank song before `position` (a song, not the blank line); the songs of
// its side after it move one track on.
void InsertBlankSong(SongListCopy& copy, int position);
// Removes the song at `position`; the songs of its side after it move one
// track back.
void DeleteSong(SongListCopy& copy, int position);
// Stores an edited song at `position`; on the blank line it becomes a new song.
void StoreEditedSong(SongListCopy& copy, int position, SongRecord song);
// Replaces the album's songs in the song list by the copy and restores the
// list's order.
void WriteBackSongs(const SongListCopy& copy);

}  // namespace tally
