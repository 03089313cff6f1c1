#pragma once
// AudioFile's albums and songs as CSV columns, and which of them the
// collection keeps.
#include "audio/audio_record.h"
#include "audio/song_record.h"
#include "collection/record_csv.h"

namespace tally {

// An album the screen keeps: one with a title.
bool IsStoredAlbum(const AudioRecord& album);
// A song the save keeps: one that belongs to an album.
bool IsStoredSong(const SongRecord& song);
// One column per field, named as the field; the album's choice columns read
// AudioFile's own lists.
const RecordCsvLayout& AlbumColumns();
const RecordCsvLayout& SongColumns();

}  // namespace tally
