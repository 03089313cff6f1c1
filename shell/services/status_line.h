#pragma once
// Row 25's status texts, in the bar colours. Each is padded with blanks (or
// cut) to its screen's fixed width, so a shorter text wipes a longer one.
#include <string_view>

namespace tally {

void WriteStatusText(int col, int width, std::string_view text);

}  // namespace tally
