#pragma once
// The fixed sequences that end pages and groups of every printed output.
#include <string_view>

namespace tally {

// Form feed, 14 blanks (the advance to the next print zone), CR, CR LF.
inline constexpr std::string_view kFullPageEnd = "\f              \r\r\n";
inline constexpr std::string_view kShortPageEnd = "\f\r\n";
inline constexpr std::string_view kGroupGap = "\r\r\n";

}  // namespace tally
