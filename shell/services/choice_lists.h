#pragma once
// Fixed lists of texts: each collection's choice fields and sort-key names
// (its own constant tables), and the weekday names of the status line.
// Records store 1-based positions; position 0 is the empty text (nothing
// chosen). The texts carry their padding: screens and reports rely on the
// widths.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tally {

// The largest list (the audio categories) plus position 0.
inline constexpr int kChoiceSlots = 13;

struct ChoiceList {
  int count = 0;  // entries from the first position
  std::array<std::string, kChoiceSlots> texts{};  // texts[position]; texts[0] "" (but see WeekdayNames)
};

enum class ChoiceAlign { Left, Right };

// The texts at positions `first`.., each padded with blanks to `width`
// (0: as they are).
ChoiceList MakeChoiceList(std::initializer_list<std::string_view> texts, std::size_t width,
                          int first = 1, ChoiceAlign align = ChoiceAlign::Left);

// Seven names right-aligned in nine columns, numbered from 0 (Sunday) like
// GetDate's weekday; there is no position for "nothing".
const ChoiceList& WeekdayNames();

// The text at a position; the empty text for 0 and for any position the
// list does not hold (a corrupt record never reads out of bounds).
const std::string& ChoiceText(const ChoiceList& list, int position);
// How many entries a sort-key menu or choice field offers (positions 1..count).
int ChoiceCount(const ChoiceList& list);

}  // namespace tally
