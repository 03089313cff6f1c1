#pragma once
// ZevavOdor's constant lists: the names of its eleven sort keys and the
// texts of its choice fields, each padded to its width.
#include "shell/services/choice_lists.h"

namespace tally {

const ChoiceList& VideoSortKeys();         // "Title" .. "Tape Number", 11 wide
const ChoiceList& VideoIndustryRatings();  // "None" .. "NC-17"
const ChoiceList& VideoColours();
const ChoiceList& VideoSounds();
const ChoiceList& VideoTapeFormats();
const ChoiceList& VideoOwnerRatings();  // "4 Stars" .. "1 Star "

// The tape format a new record shows.
namespace video_format {
inline constexpr int Vhs = 2;
}

}  // namespace tally
