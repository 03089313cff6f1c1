#pragma once
// The fourteen fixed lists of texts: sort-key names, the choice fields of the
// video and audio records, and the weekday names of the status line. Records
// store 1-based positions; position 0 is the empty text (nothing chosen).
// The texts carry their padding: screens and reports rely on the widths.
#include <array>
#include <string>

namespace tally {

// The largest list (the audio categories) plus position 0.
inline constexpr int kChoiceSlots = 13;

struct ChoiceList {
  int count = 0;     // entries of the list loaded last
  int capacity = 0;  // highest position the table can hold
  std::array<std::string, kChoiceSlots> texts{};  // texts[position]; texts[0] "" (but see WeekdayNames)
};

// The loaded tables. The three sort-key lists share one table of capacity 11,
// the video owner's rating and the audio rating one of capacity 5: whichever
// collection was entered last has its list there, and positions beyond that
// list's count keep what an earlier list left.
const ChoiceList& VideoSortKeys();
const ChoiceList& VideoIndustryRatings();
const ChoiceList& VideoColours();
const ChoiceList& VideoSounds();
const ChoiceList& VideoTapeFormats();
const ChoiceList& VideoOwnerRatings();
const ChoiceList& AudioSortKeys();
const ChoiceList& AudioDiscs();
const ChoiceList& AudioConditions();
const ChoiceList& AudioRatings();
const ChoiceList& AudioFormats();
const ChoiceList& AudioCategories();
const ChoiceList& InventorySortKeys();
// Seven names right-aligned in nine columns, numbered from 0 (Sunday) like
// GetDate's weekday; there is no position for "nothing".
const ChoiceList& WeekdayNames();

// The text at a position; the empty text for 0 and for any position the
// table cannot hold (a corrupt record never reads out of bounds).
const std::string& ChoiceText(const ChoiceList& list, int position);
// How many entries a sort-key menu or choice field offers (positions 1..count).
int ChoiceCount(const ChoiceList& list);

// Filled by the screens on entry: the video screen its six lists, the audio
// screen its six, the inventory screen its sort keys; start-up the weekdays.
void LoadVideoLists();
void LoadAudioLists();
void LoadInventoryLists();
void LoadWeekdayNames();
// Every table back to its start: empty, the weekday names loaded.
void ResetChoiceLists();

}  // namespace tally
