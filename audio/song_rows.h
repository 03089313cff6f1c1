#pragma once
// Every song beside its album, in song-title order: the rows of the song
// browse list and of the printed song list.
#include <cstdint>

#include "collection/record_table.h"

namespace tally {

#pragma pack(push, 1)
// The first 25 characters of the song's title and of its album's artist and
// title, zero bytes as blanks, and the album's position in the album list; a
// song whose album is gone has blank ones and position 0.
struct SongRow {
  char songTitle[25];
  char artist[25];
  char title[25];
  std::int16_t album;
};
#pragma pack(pop)
static_assert(sizeof(SongRow) == 77);

// One row a song, stably sorted by the song title; the song list keeps its
// album order.
RecordTable SongRowsByTitle();

}  // namespace tally
