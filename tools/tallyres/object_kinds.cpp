/*
 * Translates between the words of the source files and the numbers of the compiled resources. Each
 * pair of functions reads one table in both directions, so a word and its number cannot disagree.
 * In three tables the index is the number itself, so entries must keep their places; item states
 * are searched by value instead. Unknown input is never an error here: callers test for the 0, -1
 * or empty string they get back.
 */
#include "tools/tallyres/object_kinds.h"

#include <array>
#include <cstdio>

namespace tally::res {

namespace {
constexpr std::array<const char*, 11> kKinds = {"",     "field", "button",  "check",  "radio",   "area",
                                                "vscroll", "hscroll", "framed", "list", "shadowed"};
constexpr std::array<const char*, 7> kPositions = {"",            "top-left",    "top-centre",  "top-right",
                                                   "bottom-left", "bottom-centre", "bottom-right"};
constexpr std::array<const char*, kMenuColourNames> kColourNames = {
    "bar",           "bar-open",       "bar-hot",        "pulldown",          "pulldown-highlight",
    "pulldown-hot",  "pulldown-separator", "pulldown-pointer", "popup",       "popup-highlight",
    "popup-hot",     "popup-separator", "popup-pointer", "pulldown-border",   "pulldown-shadow",
    "popup-border",  "popup-shadow"};
// The text flag says whether the source must give the item a quoted text.
struct StateWord {
  int state;
  const char* word;
  bool text;
};
// The menu parser treats 129 and above as selectable, so the numbers matter beyond this table.
constexpr std::array<StateWord, 6> kStates = {{{129, "item", true},
                                               {130, "checked", true},
                                               {128, "shown", true},
                                               {127, "blank", false},
                                               {126, "shade", false},
                                               {125, "separator", false}}};
}  // namespace

std::string ObjectKindWord(int objectType) {
  return objectType >= 1 && objectType <= 10 ? kKinds[static_cast<std::size_t>(objectType)] : "";
}

int ObjectTypeOfWord(const std::string& word) {
  for (std::size_t i = 1; i < kKinds.size(); ++i)
    if (word == kKinds[i]) return static_cast<int>(i);
  return 0;
}

std::string ItemStateWord(int state) {
  for (const StateWord& s : kStates)
    if (s.state == state) return s.word;
  // An unlisted state still shows its value, as in "state7", but ItemStateOfWord does not read
  // that form back.
  return "state" + std::to_string(state);
}

int ItemStateOfWord(const std::string& word) {
  for (const StateWord& s : kStates)
    if (word == s.word) return s.state;
  return 0;
}

bool ItemStateHasText(int state) {
  for (const StateWord& s : kStates)
    if (s.state == state) return s.text;
  return true;
}

std::string TitlePositionWord(int position) {
  return position >= 1 && position <= 6 ? kPositions[static_cast<std::size_t>(position)] : "";
}

int TitlePositionOfWord(const std::string& word) {
  for (std::size_t i = 1; i < kPositions.size(); ++i)
    if (word == kPositions[i]) return static_cast<int>(i);
  return 0;
}

const char* MenuColourName(int word) {
  return word >= 0 && word < kMenuColourNames ? kColourNames[static_cast<std::size_t>(word)] : "";
}

int MenuColourOfName(const std::string& name) {
  for (int i = 0; i < kMenuColourNames; ++i)
    if (name == kColourNames[static_cast<std::size_t>(i)]) return i;
  // Unlike the other lookups this cannot return 0 for unknown, because 0 is "bar".
  return -1;
}

// At least two digits, and only the low 16 bits: 5 gives 0x05, and -1 gives 0xFFFF instead of
// eight digits.
std::string Hex(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%02X", value & 0xFFFF);
  return text;
}

}  // namespace tally::res
