#pragma once
// AudioFile's constant lists: the names of its five sort keys and the texts
// of the album's choice fields, each padded to its width.
#include "shell/services/choice_lists.h"

namespace tally {

const ChoiceList& AudioSortKeys();  // "Title" .. "Category", 8 wide
const ChoiceList& AudioDiscs();
const ChoiceList& AudioConditions();
const ChoiceList& AudioRatings();  // "4 Star" .. "0 Star"
const ChoiceList& AudioFormats();
const ChoiceList& AudioCategories();

// The positions the code tests.
namespace audio_discs {
inline constexpr int Single = 1, Double = 2, Multiple = 3;
}
namespace audio_format {
inline constexpr int CompactDisc = 2;
}

}  // namespace tally
