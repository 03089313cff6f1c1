// The summaries of tally --summary: the inventory's locations by cost with
// their bars and totals, the collections' counts, the playing time, and the
// bars in eighths of a column or in '#'.
#include "shell/value_summary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/text_field.h"

namespace tally {
namespace {


// The location is copied byte for byte and cut at the field's size, so tests can place codes such
// as 0x82 or 0x1b in it. An empty item leaves its field as zero bytes, which is how a record that
// was never filled in looks.
InventoryRecord Item(const std::string& location, int quantity, const std::string& item, int cost) {
  InventoryRecord r{};  // texts never typed are zero bytes
  std::memcpy(r.location, location.data(), std::min(location.size(), sizeof r.location));
  r.quantity = static_cast<std::int16_t>(quantity);
  if (!item.empty()) testing::Put(r.item, item);
  r.cost = cost;
  return r;
}

// Whole blocks for each full eight, then one narrower block picked by the remainder. Blocks(84) is
// ten whole blocks and parts[4]; a remainder of 0 adds the empty string.
std::string Blocks(int eighths) {
  std::string bar;
  for (int i = 0; i < eighths / 8; ++i) bar += "\xe2\x96\x88";
  const char* parts[] = {"", "\xe2\x96\x8f", "\xe2\x96\x8e", "\xe2\x96\x8d", "\xe2\x96\x8c",
                         "\xe2\x96\x8b", "\xe2\x96\x8a", "\xe2\x96\x89"};
  return bar + parts[eighths % 8];
}

// A full bar is 28 columns, or 224 eighths. 3 of 8 gives 84 eighths, and 1 of 3 gives 74.67,
// rounded to 75. 1 of 1650 would round to nothing but is raised to the smallest mark, one eighth
// or one '#'. Zero and negative values get no bar, and neither does a largest value of 0, which
// could not be divided by.
TEST(SummaryBarTest, EighthsOfTheLargestOrWholeColumns) {
  struct Case {
    long long value, largest;
    bool utf8;
    std::string bar;
  };
  const std::vector<Case> cases = {
      {1650, 1650, true, Blocks(224)},  {825, 1650, true, Blocks(112)},
      {3, 8, true, Blocks(84)},         {1, 3, true, Blocks(75)},
      {1, 1650, true, Blocks(1)},  // the smallest is still seen
      {0, 1650, true, ""},              {-5, 1650, true, ""},
      {5, 0, true, ""},                 {825, 1650, false, std::string(14, '#')},
      {1, 1650, false, "#"},            {1650, 1650, false, std::string(28, '#')},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SummaryBar(c.value, c.largest, c.utf8), c.bar) << c.value << " of " << c.largest << (c.utf8 ? " utf8" : " ascii");
}

// Covers the special cases in one list: locations that occur twice and must be added up, a byte
// beyond ASCII, a negative cost, an empty location, costs of zero and a record that is not kept.
const std::vector<InventoryRecord> kHousehold = {
    Item("Living Room", 1, "Sofa", 1200),
    Item("Kitchen", 12, "Plates", 0),
    Item("Living Room", 2, "Armchair", 450),
    Item("Caf\x82", 1, "Espresso machine", 1),
    Item("Hall", 1, "Mirror", -5),
    Item("Kitchen", 1, "Refrigerator", 825),
    Item("", 3, "Boxes", 0),
    Item("Attic", 0, "", 999),  // neither item nor quantity: not kept, not counted
};

// Living Room adds 1200 and 450 to 1650, the largest cost, so its bar is full and Kitchen's 825
// gets half. The empty location at $0 comes before Hall at -$5, and both lines end without a bar
// or trailing blanks. The total is 1650 + 825 + 1 + 0 - 5 = 2471; Attic's 999 is not in it. Plates
// and Boxes are the two items without a cost, as Hall's negative cost does not count as missing.
TEST(InventorySummaryTest, LocationsByCostWithBarsAndTotals) {
  const std::string want =
      "Home Inventory Summary                                              06-15-1993\n"
      "\n"
      "Location              Items  Quantity        Cost\n"
      "--------------------  -----  --------  ----------\n"
      "Living Room               2         3       $1650  " + Blocks(224) + "\n"
      "Kitchen                   2        13        $825  " + Blocks(112) + "\n"
      "Caf\xc3\xa9                      1         1          $1  " + Blocks(1) + "\n"
      "(no location)             1         3          $0\n"
      "Hall                      1         1         -$5\n"
      "--------------------  -----  --------  ----------\n"
      "Total                     7        21       $2471\n"
      "\n"
      "Items without a cost: 2\n";
  EXPECT_EQ(InventorySummary(kHousehold, {.utf8 = true, .date = "06-15-1993"}), want);
}

// The accented letter becomes a plain e, so the name still fills four columns and the numbers stay
// aligned.
TEST(InventorySummaryTest, WithoutUtf8TheBarsAreHashesAndTheTextAscii) {
  const std::string text = InventorySummary(kHousehold, {.utf8 = false, .date = "06-15-1993"});
  EXPECT_NE(text.find("Living Room               2         3       $1650  " + std::string(28, '#') + "\n"),
            std::string::npos) << text;
  EXPECT_NE(text.find("\nCafe                      1         1          $1  #\n"), std::string::npos) << text;
  // The loop variable has to be unsigned: as a signed char, a byte above 0x7F would be negative
  // and pass the comparison.
  for (const unsigned char c : text) EXPECT_LT(c, 0x80) << text;
}

// Printed as they are, these bytes could change the colours of the user's terminal or ring its
// bell. The escape byte becomes the blank after Den and the harmless "[31m" remains. The bell
// becomes a blank too, the first of the 18 before the count.
TEST(InventorySummaryTest, AControlByteInALocationIsABlank) {
  // From an older file: an escape sequence and a bell in the field.
  const std::vector<InventoryRecord> items = {Item("Den\x1b[31m\x07", 1, "Lamp", 10)};
  for (const bool utf8 : {true, false}) {
    const std::string text = InventorySummary(items, {.utf8 = utf8, .date = "06-15-1993"});
    EXPECT_NE(text.find("\nDen [31m" + std::string(18, ' ') + "1         1         $10  "), std::string::npos)
        << text;
  }
}

// Each cost fits in 32 bits, whose signed limit is 2147483647, but two of them together already do
// not, so the sums need a wider type.
TEST(InventorySummaryTest, TotalsBeyondThirtyTwoBits) {
  std::vector<InventoryRecord> items;
  for (int i = 0; i < 3; ++i) items.push_back(Item("Vault", 1, "Gold", 2000000000));
  const std::string text = InventorySummary(items, {.utf8 = true, .date = "06-15-1993"});
  EXPECT_NE(text.find("Total                     3         3  $6000000000\n"), std::string::npos) << text;
}

// Choice fields hold a position in their list, with 0 for no choice. Empty texts stay zero bytes,
// as in a record that was never filled in.
VideoRecord Video(const std::string& title, const std::string& category, int format, int rated, int mine) {
  VideoRecord v{};
  if (!title.empty()) testing::Put(v.title, title);
  if (!category.empty()) testing::Put(v.category, category);
  v.format = static_cast<std::int16_t>(format);
  v.industryRating = static_cast<std::int16_t>(rated);
  v.myRating = static_cast<std::int16_t>(mine);
  return v;
}

// Six records but five recordings: the one without a title is left out everywhere, so Thriller
// counts 2 and not 3, and PG counts 1 and not 2. Zulu's rating of 9 is beyond the list and joins
// Notes under (none).
TEST(VideoSummaryTest, CountsByCategoryFormatAndRatings) {
  const std::vector<VideoRecord> videos = {
      Video("Vertigo", "Thriller", 2, 3, 1), Video("Psycho", "Thriller", 1, 4, 0),
      Video("Alien", "Science", 2, 4, 2),    Video("Notes", "", 0, 0, 0),
      Video("Zulu", "Adventure", 2, 9, 0),   Video("", "Thriller", 2, 3, 1),  // no title: not kept
  };
  const std::string text = VideoSummary(videos, {.utf8 = false, .date = "06-15-1993"});
  auto block = [&](const std::string& title) {
    const std::size_t at = text.find("\n" + title + " ");
    const std::size_t end = text.find("\n\n", at + 1);
    return at == std::string::npos ? std::string("<none>") : text.substr(at + 1, end - at);
  };
  EXPECT_NE(text.find("Recordings: 5\n"), std::string::npos) << text;
  // The most frequent first, equal counts by name, none last.
  EXPECT_EQ(block("Category"),
            "Category               Count\n--------------------  ------\n"
            "Thriller                   2  " + std::string(28, '#') + "\n"
            "Adventure                  1  " + std::string(14, '#') + "\n"
            "Science                    1  " + std::string(14, '#') + "\n"
            "(none)                     1  " + std::string(14, '#') + "\n");
  // Choice fields in the list's order; a value beyond the list counts as none.
  EXPECT_EQ(block("Format"),
            "Format                 Count\n--------------------  ------\n"
            "Beta                       1  " + std::string(9, '#') + "\n"
            "VHS                        3  " + std::string(28, '#') + "\n"
            "(none)                     1  " + std::string(9, '#') + "\n");
  EXPECT_NE(block("Rated").find("PG                         1"), std::string::npos) << text;
  EXPECT_NE(block("Rated").find("R                          2"), std::string::npos) << text;
  EXPECT_NE(block("Rated").find("(none)                     2"), std::string::npos) << text;
  EXPECT_NE(block("My rating").find("4 Stars                    1"), std::string::npos) << text;
}

// 59:30, 01:45 and " 9:05" add up to 70:20, shown as 1:10:20, so seconds carry into minutes and
// minutes into hours. The song with album number 0 adds neither to the count nor to the time. The
// album without a title is not counted, which leaves Jazz at 1.
TEST(AudioSummaryTest, AlbumsSongsAndTheirPlayingTime) {
  auto album = [](const std::string& title, int number, int category) {
    AudioRecord a{};
    if (!title.empty()) testing::Put(a.title, title);
    a.albumNumber = static_cast<std::int16_t>(number);
    a.category = static_cast<std::int16_t>(category);
    return a;
  };
  auto song = [](int number, const std::string& time) {
    SongRecord s{};
    testing::Put(s.songTitle, "Song");
    // Copies exactly the field's size without a terminator, so the text passed in must be at least
    // that long; a time under ten minutes is filled with a leading blank or zero.
    std::memcpy(s.time, time.data(), sizeof s.time);
    s.albumNumber = static_cast<std::int16_t>(number);
    return s;
  };
  const std::vector<AudioRecord> albums = {album("Kind of Blue", 1, 6), album("Abbey Road", 2, 10),
                                           album("", 3, 6)};
  const std::vector<SongRecord> songs = {song(1, "59:30"), song(1, "01:45"), song(2, " 9:05"), song(0, "10:00")};
  const std::string text = AudioSummary(albums, songs, {.utf8 = true, .date = "06-15-1993"});
  EXPECT_EQ(text.substr(0, text.find("Category")),
            "AudioFile Summary                                                   06-15-1993\n\n"
            "Albums: 2\nSongs: 3\nTotal playing time: 1:10:20\n\n")
      << text;
  // Both categories have the largest count, 1, so both bars are full.
  EXPECT_NE(text.find("Jazz                       1  " + Blocks(224) + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Rock                       1  " + Blocks(224) + "\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace tally
