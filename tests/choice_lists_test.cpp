/*
 * Checks the fixed tables of choice texts through the two calls that read them, ChoiceCount and
 * ChoiceText. The first test compares whole tables with literal copies, and the others probe
 * positions at and beyond the ends. Texts are compared exactly, so a lost or added trailing blank
 * fails just as a wrong word does. Positions start at 1 in the audio and video lists but at 0 in
 * the weekday names.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/audio_choices.h"
#include "shell/services/choice_lists.h"
#include "video/video_choices.h"

namespace tally {
namespace {

struct ListCase {
  // Names the list in failure messages, since one loop runs through all the cases.
  const char* name;
  const ChoiceList& (*list)();
  std::vector<std::string> texts;  // positions 1..count, with their padding
};

TEST(ChoiceLists, EveryListHoldsItsTextsPaddedToItsWidth) {
  const ListCase cases[] = {
      {"audio sort keys", AudioSortKeys,
       {"Title   ", "Artist  ", "Format  ", "Year    ", "Category"}},
      {"audio discs", AudioDiscs, {"Single", "Double", "Multiple"}},
      {"audio condition", AudioConditions,
       {"Excellent", "Very Good", "Good", "Fair", "Poor"}},
      {"audio rating", AudioRatings,
       {"4 Star", "3 Star", "2 Star", "1 Star", "0 Star"}},
      {"audio format", AudioFormats,
       {"Cassette Tape", "Compact Disc ", "Digital Tape ", "LP Record    ", "Reel Tape    "}},
      {"audio category", AudioCategories,
       {"Blues      ", "Classical  ", "Country    ", "Folk       ", "Heavy Metal", "Jazz       ",
        "New Wave   ", "Pop        ", "Rap        ", "Rock       ", "Soul       ", "Other      "}},
      {"video industry rating", VideoIndustryRatings,
       {"None ", "G    ", "PG   ", "R    ", "NC-17"}},
      {"video colour", VideoColours, {"Color", "B/W  "}},
      {"video sound", VideoSounds, {"Mono  ", "Stereo"}},
      {"video tape format", VideoTapeFormats, {"Beta", "VHS ", "Disc"}},
      {"video owner's rating", VideoOwnerRatings,
       {"4 Stars", "3 Stars", "2 Stars", "1 Star "}},
      {"video sort keys", VideoSortKeys,
       {"Title      ", "Star       ", "Producer   ", "Director   ", "Company    ", "Year       ",
        "Category   ", "Ind Rating ", "Format     ", "My Rating  ", "Tape Number"}},
  };
  for (const ListCase& c : cases) {
    const ChoiceList& list = c.list();
    // The count must match before the texts are compared; a mismatch ends the whole test, so the
    // lists after it go unchecked.
    ASSERT_EQ(ChoiceCount(list), static_cast<int>(c.texts.size())) << c.name;
    EXPECT_EQ(ChoiceText(list, 0), "") << c.name;
    // The vector counts from 0 and the list from 1: for the video colours, i = 1 asks for position
    // 2 and expects "B/W  ".
    for (std::size_t i = 0; i < c.texts.size(); ++i)
      EXPECT_EQ(ChoiceText(list, static_cast<int>(i + 1)), c.texts[i]) << c.name << " " << i + 1;
  }
}

TEST(ChoiceLists, WeekdayNamesAreRightAlignedInNineColumnsFromSunday) {
  const std::vector<std::string> expected = {"   Sunday", "   Monday", "  Tuesday", "Wednesday",
                                             " Thursday", "   Friday", " Saturday"};
  ASSERT_EQ(ChoiceCount(WeekdayNames()), 7);
  // Here position 0 is a real entry, Sunday, so 6 is the last and 7 is already outside.
  for (int day = 0; day < 7; ++day) {
    EXPECT_EQ(ChoiceText(WeekdayNames(), day), expected[static_cast<std::size_t>(day)]) << day;
    EXPECT_EQ(ChoiceText(WeekdayNames(), day).size(), 9u);
  }
  EXPECT_EQ(ChoiceText(WeekdayNames(), 7), "");
}

TEST(ChoiceLists, PositionsOutsideTheTableAreEmptyText) {
  // The video sort keys end at 11, so 12 is the first position past them.
  for (int position : {-1, -1000, 12, 13, 14, 1 << 30})
    EXPECT_EQ(ChoiceText(VideoSortKeys(), position), "") << position;
  EXPECT_EQ(ChoiceText(AudioCategories(), 12), "Other      ");
  EXPECT_EQ(ChoiceText(AudioCategories(), 13), "");
  EXPECT_EQ(ChoiceText(VideoColours(), 3), "");
  EXPECT_EQ(ChoiceText(AudioRatings(), 6), "");
}

// Each collection's lists are its own: nothing another collection's longer
// list holds shows beyond a list's last position.
TEST(ChoiceLists, NoListHoldsAnotherCollectionsTexts) {
  // The audio sort keys stop at 5, while the video ones have "Year       " at 6.
  EXPECT_EQ(ChoiceText(AudioSortKeys(), 6), "");
  EXPECT_EQ(ChoiceText(AudioSortKeys(), 1), "Title   ");
  EXPECT_EQ(ChoiceText(VideoSortKeys(), 1), "Title      ");
  EXPECT_EQ(ChoiceText(VideoOwnerRatings(), 1), "4 Stars");
  // Four texts here against five in the audio ratings, whose fifth is "0 Star".
  EXPECT_EQ(ChoiceText(VideoOwnerRatings(), 5), "");
  EXPECT_EQ(ChoiceText(AudioRatings(), 1), "4 Star");
  EXPECT_EQ(ChoiceText(AudioRatings(), 5), "0 Star");
}

}  // namespace
}  // namespace tally
