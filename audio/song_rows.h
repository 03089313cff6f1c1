#pragma once
// Every song beside its album, in song-title order: the rows of the song
// browse list and of the printed song list.
#include "collection/record_table.h"

namespace tally {

#pragma pack(push, 1)
// The first 25 characters of the song's title and of its album's artist and
// title, zero bytes as blanks; a song whose album is gone has blank ones.
struct SongRow {
  char songTitle[25];
  char artist[25];
  char title[25];
};
#pragma pack(pop)
static_assert(sizeof(SongRow) == 75);

// One row a song, stably sorted by the song title; the song list keeps its
// album order.
RecordTable SongRowsByTitle();

}  // namespace tally
