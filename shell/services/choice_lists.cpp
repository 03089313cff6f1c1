// The built-in choice lists and the tables the screens load them into.
#include "shell/services/choice_lists.h"

#include <initializer_list>
#include <string_view>

namespace tally {
namespace {

enum class Align { Left, Right };

struct ChoiceTables {
  ChoiceList sortKeys;  // shared by the three collections
  ChoiceList ratings;   // video owner's rating and audio rating
  ChoiceList videoIndustryRatings, videoColours, videoSounds, videoTapeFormats;
  ChoiceList audioDiscs, audioConditions, audioFormats, audioCategories;
  ChoiceList weekdayNames;
};

ChoiceList EmptyTable(int capacity) {
  ChoiceList list;
  list.capacity = capacity;
  return list;
}

// width 0: the texts as they are.
std::string Padded(std::string_view text, std::size_t width, Align align) {
  if (text.size() >= width) return std::string(text);
  const std::string blanks(width - text.size(), ' ');
  return align == Align::Left ? std::string(text) + blanks : blanks + std::string(text);
}

// Puts the texts at positions `first`.. and sets the count; positions beyond
// are left as an earlier list left them.
void Fill(ChoiceList& table, std::initializer_list<std::string_view> texts, std::size_t width,
          int first = 1, Align align = Align::Left) {
  int position = first;
  for (std::string_view text : texts) {
    if (position > table.capacity) break;
    table.texts[static_cast<std::size_t>(position)] = Padded(text, width, align);
    ++position;
  }
  table.count = position - first;
}

void FillWeekdays(ChoiceList& table) {
  Fill(table, {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}, 9,
       0, Align::Right);
}

ChoiceTables StartTables() {
  ChoiceTables tables;
  tables.sortKeys = EmptyTable(11);
  tables.ratings = EmptyTable(5);
  tables.videoIndustryRatings = EmptyTable(5);
  tables.videoColours = EmptyTable(2);
  tables.videoSounds = EmptyTable(2);
  tables.videoTapeFormats = EmptyTable(3);
  tables.audioDiscs = EmptyTable(3);
  tables.audioConditions = EmptyTable(5);
  tables.audioFormats = EmptyTable(5);
  tables.audioCategories = EmptyTable(12);
  tables.weekdayNames = EmptyTable(6);
  // Built into the program: the status line may show the weekday before start-up reloads it.
  FillWeekdays(tables.weekdayNames);
  return tables;
}

ChoiceTables state = StartTables();

const std::string kEmpty;

}  // namespace

const ChoiceList& VideoSortKeys() { return state.sortKeys; }
const ChoiceList& VideoIndustryRatings() { return state.videoIndustryRatings; }
const ChoiceList& VideoColours() { return state.videoColours; }
const ChoiceList& VideoSounds() { return state.videoSounds; }
const ChoiceList& VideoTapeFormats() { return state.videoTapeFormats; }
const ChoiceList& VideoOwnerRatings() { return state.ratings; }
const ChoiceList& AudioSortKeys() { return state.sortKeys; }
const ChoiceList& AudioDiscs() { return state.audioDiscs; }
const ChoiceList& AudioConditions() { return state.audioConditions; }
const ChoiceList& AudioRatings() { return state.ratings; }
const ChoiceList& AudioFormats() { return state.audioFormats; }
const ChoiceList& AudioCategories() { return state.audioCategories; }
const ChoiceList& InventorySortKeys() { return state.sortKeys; }
const ChoiceList& WeekdayNames() { return state.weekdayNames; }

const std::string& ChoiceText(const ChoiceList& list, int position) {
  if (position < 0 || position > list.capacity || position >= kChoiceSlots) return kEmpty;
  return list.texts[static_cast<std::size_t>(position)];
}

int ChoiceCount(const ChoiceList& list) { return list.count; }

void LoadVideoLists() {
  Fill(state.sortKeys,
       {"Title", "Star", "Producer", "Director", "Company", "Year", "Category", "Ind Rating",
        "Format", "My Rating", "Tape Number"},
       11);
  Fill(state.videoIndustryRatings, {"None", "G", "PG", "R", "NC-17"}, 5);
  Fill(state.videoColours, {"Color", "B/W"}, 5);
  Fill(state.videoSounds, {"Mono", "Stereo"}, 6);
  Fill(state.videoTapeFormats, {"Beta", "VHS", "Disc"}, 4);
  Fill(state.ratings, {"4 Stars", "3 Stars", "2 Stars", "1 Star"}, 7);
}

void LoadAudioLists() {
  Fill(state.sortKeys, {"Title", "Artist", "Format", "Year", "Category"}, 8);
  Fill(state.audioDiscs, {"Single", "Double", "Multiple"}, 0);
  Fill(state.audioConditions, {"Excellent", "Very Good", "Good", "Fair", "Poor"}, 0);
  Fill(state.ratings, {"4 Star", "3 Star", "2 Star", "1 Star", "0 Star"}, 6);
  Fill(state.audioFormats,
       {"Cassette Tape", "Compact Disc", "Digital Tape", "LP Record", "Reel Tape"}, 13);
  Fill(state.audioCategories,
       {"Blues", "Classical", "Country", "Folk", "Heavy Metal", "Jazz", "New Wave", "Pop", "Rap",
        "Rock", "Soul", "Other"},
       11);
}

void LoadInventoryLists() {
  Fill(state.sortKeys, {"Location", "Quantity", "Item", "Cost"}, 0);
}

void LoadWeekdayNames() { FillWeekdays(state.weekdayNames); }

void ResetChoiceLists() { state = StartTables(); }

}  // namespace tally
