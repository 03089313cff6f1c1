#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/services/choice_lists.h"

namespace tally {
namespace {

class ChoiceLists : public ::testing::Test {
 protected:
  void SetUp() override { ResetChoiceLists(); }
  void TearDown() override { ResetChoiceLists(); }
};

struct ListCase {
  const char* name;
  const ChoiceList& (*list)();
  void (*load)();
  std::vector<std::string> texts;  // positions 1..count, with their padding
};

TEST_F(ChoiceLists, EveryListHoldsItsTextsPaddedToItsWidth) {
  const ListCase cases[] = {
      {"audio sort keys", AudioSortKeys, LoadAudioLists,
       {"Title   ", "Artist  ", "Format  ", "Year    ", "Category"}},
      {"audio discs", AudioDiscs, LoadAudioLists, {"Single", "Double", "Multiple"}},
      {"audio condition", AudioConditions, LoadAudioLists,
       {"Excellent", "Very Good", "Good", "Fair", "Poor"}},
      {"audio rating", AudioRatings, LoadAudioLists,
       {"4 Star", "3 Star", "2 Star", "1 Star", "0 Star"}},
      {"audio format", AudioFormats, LoadAudioLists,
       {"Cassette Tape", "Compact Disc ", "Digital Tape ", "LP Record    ", "Reel Tape    "}},
      {"audio category", AudioCategories, LoadAudioLists,
       {"Blues      ", "Classical  ", "Country    ", "Folk       ", "Heavy Metal", "Jazz       ",
        "New Wave   ", "Pop        ", "Rap        ", "Rock       ", "Soul       ", "Other      "}},
      {"inventory sort keys", InventorySortKeys, LoadInventoryLists,
       {"Location", "Quantity", "Item", "Cost"}},
      {"video industry rating", VideoIndustryRatings, LoadVideoLists,
       {"None ", "G    ", "PG   ", "R    ", "NC-17"}},
      {"video colour", VideoColours, LoadVideoLists, {"Color", "B/W  "}},
      {"video sound", VideoSounds, LoadVideoLists, {"Mono  ", "Stereo"}},
      {"video tape format", VideoTapeFormats, LoadVideoLists, {"Beta", "VHS ", "Disc"}},
      {"video owner's rating", VideoOwnerRatings, LoadVideoLists,
       {"4 Stars", "3 Stars", "2 Stars", "1 Star "}},
      {"video sort keys", VideoSortKeys, LoadVideoLists,
       {"Title      ", "Star       ", "Producer   ", "Director   ", "Company    ", "Year       ",
        "Category   ", "Ind Rating ", "Format     ", "My Rating  ", "Tape Number"}},
  };
  for (const ListCase& c : cases) {
    c.load();
    const ChoiceList& list = c.list();
    ASSERT_EQ(ChoiceCount(list), static_cast<int>(c.texts.size())) << c.name;
    EXPECT_EQ(ChoiceText(list, 0), "") << c.name;
    for (std::size_t i = 0; i < c.texts.size(); ++i)
      EXPECT_EQ(ChoiceText(list, static_cast<int>(i + 1)), c.texts[i]) << c.name << " " << i + 1;
  }
}

TEST_F(ChoiceLists, WeekdayNamesAreRightAlignedInNineColumnsFromSunday) {
  const std::vector<std::string> expected = {"   Sunday", "   Monday", "  Tuesday", "Wednesday",
                                             " Thursday", "   Friday", " Saturday"};
  for (bool reloaded : {false, true}) {
    if (reloaded) LoadWeekdayNames();
    ASSERT_EQ(ChoiceCount(WeekdayNames()), 7);
    for (int day = 0; day < 7; ++day) {
      EXPECT_EQ(ChoiceText(WeekdayNames(), day), expected[static_cast<std::size_t>(day)]) << day;
      EXPECT_EQ(ChoiceText(WeekdayNames(), day).size(), 9u);
    }
    EXPECT_EQ(ChoiceText(WeekdayNames(), 7), "");
  }
}

TEST_F(ChoiceLists, PositionsOutsideTheTableAreEmptyText) {
  LoadVideoLists();
  LoadAudioLists();
  for (int position : {-1, -1000, 12, 13, 14, 1 << 30})
    EXPECT_EQ(ChoiceText(VideoSortKeys(), position), "") << position;
  EXPECT_EQ(ChoiceText(AudioCategories(), 12), "Other      ");
  EXPECT_EQ(ChoiceText(AudioCategories(), 13), "");
  EXPECT_EQ(ChoiceText(VideoColours(), 3), "");
  EXPECT_EQ(ChoiceText(AudioRatings(), 6), "");
}

TEST_F(ChoiceLists, SharedTablesKeepWhatALongerListLeftBeyondTheCount) {
  LoadVideoLists();
  LoadAudioLists();
  // The audio keys are in the table the video keys shared ...
  EXPECT_EQ(ChoiceCount(VideoSortKeys()), 5);
  EXPECT_EQ(ChoiceText(AudioSortKeys(), 2), "Artist  ");
  // ... and beyond the five, the video keys are still there.
  EXPECT_EQ(ChoiceText(AudioSortKeys(), 6), "Year       ");
  EXPECT_EQ(ChoiceText(AudioSortKeys(), 11), "Tape Number");

  LoadInventoryLists();
  EXPECT_EQ(ChoiceCount(InventorySortKeys()), 4);
  EXPECT_EQ(ChoiceText(InventorySortKeys(), 4), "Cost");
  EXPECT_EQ(ChoiceText(InventorySortKeys(), 5), "Category");  // left by the audio keys
  EXPECT_EQ(ChoiceText(InventorySortKeys(), 8), "Ind Rating ");

  // The video owner's rating (4) and the audio rating (5) share one table.
  EXPECT_EQ(ChoiceText(VideoOwnerRatings(), 1), "4 Star");
  LoadVideoLists();
  EXPECT_EQ(ChoiceCount(AudioRatings()), 4);
  EXPECT_EQ(ChoiceText(VideoOwnerRatings(), 1), "4 Stars");
  EXPECT_EQ(ChoiceText(VideoOwnerRatings(), 5), "0 Star");
  EXPECT_EQ(ChoiceText(VideoSortKeys(), 1), "Title      ");
}

TEST_F(ChoiceLists, TablesStartEmpty) {
  EXPECT_EQ(ChoiceCount(VideoSortKeys()), 0);
  EXPECT_EQ(ChoiceText(VideoSortKeys(), 1), "");
  EXPECT_EQ(ChoiceCount(AudioCategories()), 0);
  LoadVideoLists();
  ResetChoiceLists();
  EXPECT_EQ(ChoiceText(VideoSortKeys(), 1), "");
  EXPECT_EQ(ChoiceText(VideoOwnerRatings(), 1), "");
}

}  // namespace
}  // namespace tally
