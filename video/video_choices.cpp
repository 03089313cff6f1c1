/*
 * Supplies the fixed texts behind the sort keys and choice fields, each list built at its first
 * call and then shared; records store positions counted from 1, so reordering a list changes what
 * they mean.
 */
#include "video/video_choices.h"

namespace tally {

const ChoiceList& VideoSortKeys() {
  static const ChoiceList list =
      MakeChoiceList({"Title", "Star", "Producer", "Director", "Company", "Year", "Category",
                      "Ind Rating", "Format", "My Rating", "Tape Number"},
                     11);
  return list;
}

const ChoiceList& VideoIndustryRatings() {
  static const ChoiceList list = MakeChoiceList({"None", "G", "PG", "R", "NC-17"}, 5);
  return list;
}

const ChoiceList& VideoColours() {
  static const ChoiceList list = MakeChoiceList({"Color", "B/W"}, 5);
  return list;
}

const ChoiceList& VideoSounds() {
  static const ChoiceList list = MakeChoiceList({"Mono", "Stereo"}, 6);
  return list;
}

const ChoiceList& VideoTapeFormats() {
  static const ChoiceList list = MakeChoiceList({"Beta", "VHS", "Disc"}, 4);
  return list;
}

// The best rating comes first, so a stored 1 reads "4 Stars" and a stored 4 "1 Star ".
const ChoiceList& VideoOwnerRatings() {
  static const ChoiceList list = MakeChoiceList({"4 Stars", "3 Stars", "2 Stars", "1 Star"}, 7);
  return list;
}

}  // namespace tally
