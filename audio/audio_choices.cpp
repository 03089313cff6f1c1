/*
 * Builds each list at the first call of its function and returns that same object afterwards.
 * Album records store a text's 1-based position, so reordering or inserting texts would change
 * what saved albums mean.
 */
#include "audio/audio_choices.h"

namespace tally {

const ChoiceList& AudioSortKeys() {
  static const ChoiceList list =
      MakeChoiceList({"Title", "Artist", "Format", "Year", "Category"}, 8);
  return list;
}

const ChoiceList& AudioDiscs() {
  static const ChoiceList list = MakeChoiceList({"Single", "Double", "Multiple"}, 0);
  return list;
}

const ChoiceList& AudioConditions() {
  static const ChoiceList list =
      MakeChoiceList({"Excellent", "Very Good", "Good", "Fair", "Poor"}, 0);
  return list;
}

const ChoiceList& AudioRatings() {
  static const ChoiceList list =
      MakeChoiceList({"4 Star", "3 Star", "2 Star", "1 Star", "0 Star"}, 6);
  return list;
}

const ChoiceList& AudioFormats() {
  static const ChoiceList list = MakeChoiceList(
      {"Cassette Tape", "Compact Disc", "Digital Tape", "LP Record", "Reel Tape"}, 13);
  return list;
}

// The title list counts on width 11, that of "Heavy Metal": 11 and one blank match the 12 columns
// of "Category" and its four blanks in the heading.
const ChoiceList& AudioCategories() {
  static const ChoiceList list =
      MakeChoiceList({"Blues", "Classical", "Country", "Folk", "Heavy Metal", "Jazz", "New Wave",
                      "Pop", "Rap", "Rock", "Soul", "Other"},
                     11);
  return list;
}

}  // namespace tally
