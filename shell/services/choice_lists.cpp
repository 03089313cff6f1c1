/*
 * Builds fixed, padded text lists and looks texts up by position, answering positions outside the
 * array with an empty text.
 */
#include "shell/services/choice_lists.h"

namespace tally {

namespace {

// ChoiceText returns a reference, so its empty answer must outlive the call.
const std::string kEmpty;

}  // namespace

ChoiceList MakeChoiceList(std::initializer_list<std::string_view> texts, std::size_t width,
                          int first, ChoiceAlign align) {
  ChoiceList list;
  int position = first;
  for (std::string_view text : texts) {
    // Texts beyond the last slot are dropped, and count covers only those stored.
    if (position >= kChoiceSlots) break;
    std::string padded(text);
    // A text longer than width is kept whole, not cut.
    if (padded.size() < width) {
      const std::string blanks(width - padded.size(), ' ');
      padded = align == ChoiceAlign::Left ? padded + blanks : blanks + padded;
    }
    list.texts[static_cast<std::size_t>(position)] = std::move(padded);
    ++position;
  }
  list.count = position - first;
  return list;
}

const ChoiceList& WeekdayNames() {
  // "Sunday" has six letters, so it gets three blanks in front.
  static const ChoiceList names = MakeChoiceList(
      {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}, 9, 0,
      ChoiceAlign::Right);
  return names;
}

const std::string& ChoiceText(const ChoiceList& list, int position) {
  // The test is against the array, not count: unfilled slots hold empty strings anyway.
  if (position < 0 || position >= kChoiceSlots) return kEmpty;
  return list.texts[static_cast<std::size_t>(position)];
}

int ChoiceCount(const ChoiceList& list) { return list.count; }

}  // namespace tally
