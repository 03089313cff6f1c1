#pragma once
// Row 25 of a collection screen, from column 2 in the bar colours. The
// weekday starts at column 49, so no text is written past column 48: a
// width of 48 or 49 is cut to 47.
#include <string_view>

namespace tally {

inline constexpr int kCollectionStatusWidth = 47;

void WriteCollectionStatus(std::string_view text, int width);

}  // namespace tally
