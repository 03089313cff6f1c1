#include "audio/audio_columns.h"

#include "audio/audio_choices.h"
#include "fields/field_text.h"

namespace tally {

bool IsStoredAlbum(const AudioRecord& album) {
  return FieldIsFilled(album.title, sizeof album.title);
}

bool IsStoredSong(const SongRecord& song) { return song.albumNumber != 0; }

const RecordCsvLayout& AlbumColumns() {
  static const RecordCsvLayout kColumns{
      sizeof(AudioRecord),
      {TALLY_CSV_TEXT(AudioRecord, title), TALLY_CSV_TEXT(AudioRecord, artist),
       TALLY_CSV_TEXT(AudioRecord, producer), TALLY_CSV_TEXT(AudioRecord, year),
       TALLY_CSV_TEXT(AudioRecord, memo), TALLY_CSV_CHOICE(AudioRecord, discs, AudioDiscs),
       TALLY_CSV_CHOICE(AudioRecord, condition, AudioConditions),
       TALLY_CSV_CHOICE(AudioRecord, rating, AudioRatings),
       TALLY_CSV_CHOICE(AudioRecord, format, AudioFormats),
       TALLY_CSV_CHOICE(AudioRecord, category, AudioCategories),
       TALLY_CSV_NUMBER(AudioRecord, albumNumber, 0, 32767)}};
  return kColumns;
}

const RecordCsvLayout& SongColumns() {
  static const RecordCsvLayout kColumns{
      sizeof(SongRecord),
      {TALLY_CSV_NUMBER(SongRecord, side, -32768, 32767),
       TALLY_CSV_NUMBER(SongRecord, track, -32768, 32767), TALLY_CSV_TEXT(SongRecord, songTitle),
       TALLY_CSV_TEXT(SongRecord, time), TALLY_CSV_NUMBER(SongRecord, albumNumber, 1, 32767)}};
  return kColumns;
}

}  // namespace tally
