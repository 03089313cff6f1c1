#pragma once
// Row 25's status texts, in the bar colours. Each is padded with blanks (or
// cut) to its screen's fixed width, so a shorter text wipes a longer one.
#include <string>
#include <string_view>

namespace tally {

void WriteStatusText(int col, int width, std::string_view text);

// The status text of every screen but the menus': from column 2, 47 wide,
// so nothing is written past column 48 and the weekday at 49 stays.
inline constexpr int kScreenStatusWidth = 47;
void WriteScreenStatus(std::string_view text);

// What a command that ends without a dialog has done ("4 files backed up to
// A: ..."): the menu it returns to shows it in place of its own status text,
// once.
void PostStatusNotice(std::string_view text);
// The notice waiting, taken (empty when none).
std::string TakeStatusNotice();

}  // namespace tally
