#pragma once
// Row 25 of a collection screen, from column 2 in the bar colours, padded
// with blanks to 47 columns: the weekday starts at column 49, so nothing is
// written past column 48, and a shorter text wipes a longer one.
#include <string_view>

namespace tally {

inline constexpr int kCollectionStatusWidth = 47;

void WriteCollectionStatus(std::string_view text);

}  // namespace tally
