/*
 * Builds the text of the full report: AlbumReportLines makes an album's rule and three lines,
 * SongItem one numbered song title.
 */
#include "audio/song_items.h"

#include "audio/audio_choices.h"
#include "collection/report_text.h"
#include "fields/field_text.h"

namespace tally {

std::array<std::string, 4> AlbumReportLines(const AudioRecord& a, bool asStored) {
  std::string year = StoredText(a.year, sizeof a.year) + " ";
  std::string memo = StoredText(a.memo, sizeof a.memo) + std::string(8, ' ');
  if (!asStored) {
    // Blanks replace the field together with what was appended to it: five for the year and its
    // blank, 28 for the memo and its eight. Whatever bytes an unfilled field holds are thus kept
    // off the paper.
    if (!FieldIsFilled(a.year, sizeof a.year)) year = std::string(5, ' ');
    if (!FieldIsFilled(a.memo, sizeof a.memo)) memo = std::string(28, ' ');
  }
  return {std::string(69, '-'),
          StoredText(a.title, sizeof a.title) + "   " + ChoiceText(AudioDiscs(), a.discs) + " " +
              ChoiceText(AudioFormats(), a.format) + "    " + ChoiceText(AudioCategories(), a.category),
          StoredText(a.artist, sizeof a.artist) + "   Prod: " + StoredText(a.producer, sizeof a.producer),
          year + memo + ChoiceText(AudioConditions(), a.condition) + " Condition   " +
              ChoiceText(AudioRatings(), a.rating) + " Rating"};
}

std::string SongItem(const SongRecord& song) {
  return NumberText(song.track) + "." + Trimmed(StoredText(song.songTitle, sizeof song.songTitle));
}

}  // namespace tally
