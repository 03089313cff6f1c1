/*
 * Ties each field of the album and song records to a CSV column and says how its cell is taken: as
 * text, as a number in a range, as a choice from AudioFile's lists, or through a shape function. A
 * shape function trims the cell, then either rewrites it in its stored form and returns an empty
 * string, or leaves it alone and returns the message. Both layouts are built once and shared.
 */
#include "audio/audio_columns.h"

#include <string>
#include <string_view>

#include "audio/audio_choices.h"
#include "fields/field_text.h"

namespace tally {

namespace {

std::string WithoutOuterBlanks(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Empty text is refused, so ":37" fails as a time for want of minutes.
bool AllDigits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// The album's year is digits, as the form takes them; blank is no year.
std::string AlbumYearShape(std::string& text) {
  const std::string year = WithoutOuterBlanks(text);
  if (!year.empty() && !AllDigits(year)) return "\"" + text + "\" is not a year (digits only)";
  text = year;
  return "";
}

// A playing time as minutes and seconds, kept as the form shows it ("05:37");
// blank is no time.
std::string SongTimeShape(std::string& text) {
  const std::string time = WithoutOuterBlanks(text);
  if (time.empty()) {
    text.clear();
    return "";
  }
  // "5:37" gives "5" and "37" and is stored as "05:37"; "5:7" is refused, as seconds need two
  // digits. Without a colon the whole text counts as minutes and the empty seconds refuse it. The
  // size test stands before seconds[0], which keeps that index valid.
  const std::size_t colon = time.find(':');
  const std::string minutes = time.substr(0, colon);
  const std::string seconds = colon == std::string::npos ? "" : time.substr(colon + 1);
  if (minutes.size() > 2 || !AllDigits(minutes) || seconds.size() != 2 || !AllDigits(seconds) ||
      seconds[0] > '5')
    return "\"" + text + "\" is not a time as mm:ss";
  text = (minutes.size() == 1 ? "0" : "") + minutes + ":" + seconds;
  return "";
}

}  // namespace

bool IsStoredAlbum(const AudioRecord& album) {
  return FieldIsFilled(album.title, sizeof album.title);
}

bool IsStoredSong(const SongRecord& song) { return song.albumNumber != 0; }

const RecordCsvLayout& AlbumColumns() {
  static const RecordCsvLayout kColumns{
      sizeof(AudioRecord),
      {TALLY_CSV_TEXT(AudioRecord, title), TALLY_CSV_TEXT(AudioRecord, artist),
       TALLY_CSV_TEXT(AudioRecord, producer), TALLY_CSV_SHAPED(AudioRecord, year, AlbumYearShape),
       TALLY_CSV_TEXT(AudioRecord, memo), TALLY_CSV_CHOICE(AudioRecord, discs, AudioDiscs),
       TALLY_CSV_CHOICE(AudioRecord, condition, AudioConditions),
       TALLY_CSV_CHOICE(AudioRecord, rating, AudioRatings),
       TALLY_CSV_CHOICE(AudioRecord, format, AudioFormats),
       TALLY_CSV_CHOICE(AudioRecord, category, AudioCategories),
       TALLY_CSV_NUMBER(AudioRecord, albumNumber, 0, 32767)}};
  return kColumns;
}

// Album numbers start at 1 here, as a song with 0 is dropped by the save; an album may hold 0
// while it has no songs.
const RecordCsvLayout& SongColumns() {
  static const RecordCsvLayout kColumns{
      sizeof(SongRecord),
      {TALLY_CSV_NUMBER(SongRecord, side, -32768, 32767),
       TALLY_CSV_NUMBER(SongRecord, track, -32768, 32767), TALLY_CSV_TEXT(SongRecord, songTitle),
       TALLY_CSV_SHAPED(SongRecord, time, SongTimeShape),
       TALLY_CSV_NUMBER(SongRecord, albumNumber, 1, 32767)}};
  return kColumns;
}

}  // namespace tally
