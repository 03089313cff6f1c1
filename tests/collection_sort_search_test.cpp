// The shared exchange sort, text search, browse rows and report texts.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "collection/browse_list.h"
#include "collection/exchange_sort.h"
#include "collection/record_table.h"
#include "collection/report_text.h"
#include "collection/text_search.h"
#include "inventory/inventory_record.h"
#include "shell/services/shell_state.h"
#include "shell/services/status_line.h"
#include "tests/support/headless_kit.h"
#include "tests/support/text_field.h"
#include "ui/terminal/event_codes.h"
#include "ui/windows/windows.h"
#include "video/video_choices.h"
#include "video/video_record.h"

namespace tally {
namespace {

// Checks the parts the collections share for ordering, finding and showing records. Tests fill
// tables or single records with chosen field values, pass field references to the shared code, and
// compare the resulting slots, slot numbers or text. The sort is also measured against a plain
// exchange of whole records on repeatable random data. The status line test alone draws on the
// headless screen, where text must be presented before it can be read back.
constexpr FieldRef kTitle = TALLY_FIELD_REF(VideoRecord, title);
constexpr FieldRef kYear = TALLY_FIELD_REF(VideoRecord, year);
constexpr FieldRef kStar1 = TALLY_FIELD_REF(VideoRecord, star1);
constexpr FieldRef kStar3 = TALLY_FIELD_REF(VideoRecord, star3);
constexpr FieldRef kTape = TALLY_FIELD_REF(VideoRecord, tapeNumber);

using testing::Put;

// The count is set directly, so the first `count` slots are already records of zero bytes, which
// the tests then fill in place through At.
RecordTable Table(int count) {
  RecordTable t = CreateRecordTable(sizeof(VideoRecord), 200);
  t.count = count;
  return t;
}

VideoRecord& At(RecordTable& t, int s) { return SlotAs<VideoRecord>(t, s); }

// The exchange sort as described, moving whole records: the result the
// index sort must reproduce exactly, ties included.
void ReferenceSort(RecordTable& t, const SortKey& key) {
  std::vector<unsigned char> tmp(static_cast<std::size_t>(t.recordSize));
  // With a count of 0 or 1 the loop does not run at all.
  for (int i = 1; i <= t.count - 1; ++i)
    for (int j = i; j <= t.count; ++j)
      if (RecordComesBefore(SlotBytes(t, j), SlotBytes(t, i), key)) {
        // Exchanging at once, for each smaller record found, is what fixes the order of ties. With
        // keys B1, B2, A the first pass swaps B1 and A, giving A, B2, B1: the equal keys end up
        // reversed. A stable sort would give a different result.
        std::memcpy(tmp.data(), SlotBytes(t, i), tmp.size());
        std::memcpy(SlotBytes(t, i), SlotBytes(t, j), tmp.size());
        std::memcpy(SlotBytes(t, j), tmp.data(), tmp.size());
      }
}

TEST(ExchangeSort, ComparesTextsAsUnsignedBytesAndNumbersSigned) {
  struct Case {
    const char* a;
    const char* b;
    bool before;
  };
  // Byte order decides: 'Z' (0x5A) comes before 'a' (0x61) and a blank (0x20) before 'A'. Equal
  // texts are not "before" each other. 0x82 is 130 and sorts after 'z' (122); as a signed char it
  // would be negative and come first.
  for (const Case c : {Case{"Zorro", "alien", true}, {"alien", "Zorro", false}, {" B", "A", true},
                       {"A", "A", false}, {"\x82t", "z", false}}) {
    VideoRecord a{}, b{};
    Put(a.title, sizeof a.title, c.a);
    Put(b.title, sizeof b.title, c.b);
    EXPECT_EQ(RecordComesBefore(&a, &b, SortKey{{kTitle}, 1}), c.before) << c.a << " " << c.b;
  }
  VideoRecord zero{}, blank{};
  Put(blank.title, sizeof blank.title, "");
  // Put pads with blanks, so a title stored as empty text differs from one never filled: 0x00
  // sorts before 0x20.
  EXPECT_TRUE(RecordComesBefore(&zero, &blank, SortKey{{kTitle}, 1}));  // zero bytes first
  VideoRecord minus{}, plus{};
  minus.year = -1;
  plus.year = 1;
  // Read as unsigned, -1 would be 65535 and sort last.
  EXPECT_TRUE(RecordComesBefore(&minus, &plus, SortKey{{kYear}, 1}));
}

TEST(ExchangeSort, YearWithTitleTieBreak) {
  RecordTable t = Table(4);
  // Year 0 is an ordinary number and sorts first. The two 1993 rows tie, and the title puts "a"
  // before "b" although "b" was stored earlier.
  const std::pair<int, const char*> rows[] = {{1993, "b"}, {0, "z"}, {1993, "a"}, {1980, "m"}};
  for (int s = 1; s <= 4; ++s) {
    At(t, s).year = static_cast<std::int16_t>(rows[s - 1].first);
    Put(At(t, s).title, 25, rows[s - 1].second);
  }
  SortRecordTable(t, SortKey{{kYear, kTitle}, 2});
  const char* expect[] = {"z", "m", "a", "b"};
  for (int s = 1; s <= 4; ++s) EXPECT_EQ(At(t, s).title[0], expect[s - 1][0]) << s;
}

TEST(ExchangeSort, TheIndexSortEqualsExchangingTheSlots) {
  // The fixed seed gives the same records on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int count : {0, 1, 2, 17, 200}) {
    RecordTable t = Table(count);
    for (int s = 1; s <= count; ++s) {
      VideoRecord& r = At(t, s);
      // Few distinct keys, so that ties (where the sort is not stable) are many.
      r.tapeNumber = static_cast<std::int16_t>(random() % 4);
      // Four tape numbers times three titles make at most 12 different keys for up to 200 records.
      Put(r.title, 25, std::string(1, static_cast<char>('A' + random() % 3)));
      r.minutes = static_cast<std::int16_t>(s);  // tells equal keys apart
    }
    // Taken before either sort, so both start from the same order.
    RecordTable expect = t;
    const SortKey key{{kTape, kTitle}, 2};
    ReferenceSort(expect, key);
    SortRecordTable(t, key);
    // Compares the whole slot storage, so a change to slots beyond the count would show too.
    EXPECT_EQ(t.slots, expect.slots) << count;
  }
}

TEST(ExchangeSort, SignedThirtyTwoBitNumbersThenText) {
  struct Row {
    std::int32_t cost;
    const char* item;
  };
  // Two costs do not fit in 16 bits: cut to that size 100000 would become -31072 and sort before
  // everything else. The full order is -70000 m, -5 c, -5 z, 0 a, 100000 a, 100000 b.
  const Row rows[] = {{100000, "b"}, {-5, "z"}, {0, "a"}, {-70000, "m"}, {100000, "a"}, {-5, "c"}};
  RecordTable t = CreateRecordTable(sizeof(InventoryRecord), 1000);
  t.count = 6;
  for (int s = 1; s <= 6; ++s) {
    InventoryRecord& r = SlotAs<InventoryRecord>(t, s);
    r.cost = rows[s - 1].cost;
    Put(r.item, sizeof r.item, rows[s - 1].item);
  }
  SortRecordTable(t, SortKey{{TALLY_FIELD_REF(InventoryRecord, cost), TALLY_FIELD_REF(InventoryRecord, item)}, 2});
  const char* expect = "mczaab";
  for (int s = 1; s <= 6; ++s) EXPECT_EQ(SlotAs<InventoryRecord>(t, s).item[0], expect[s - 1]) << s;
}

TEST(TextSearch, BeginsWithIgnoringCaseOverTheListedFields) {
  RecordTable t = Table(3);
  Put(At(t, 1).title, 25, "Lucky Star");
  Put(At(t, 2).star3, 20, "Starr Ringo");
  Put(At(t, 3).title, 25, " Blank first");
  const FieldRef fields[] = {kTitle, kStar1, kStar3};
  struct Case {
    std::string text;
    int from, slot;
  };
  // A match must start at the first character of a field: "star" passes over "Lucky Star" in slot
  // 1 and finds "Starr Ringo" in slot 2. The result is the slot number, and 0 means not found.
  const Case cases[] = {{"star", 1, 2},
                        {"STARR RINGO      ", 1, 2},  // trailing blanks dropped
                        {"lucky", 2, 0},              // forward only, no wrap
                        {" blank", 1, 3},
                        {"blank", 1, 0},              // a leading blank is kept
                        {"Starr Ringo and more", 1, 0},  // longer than star3 (20)
                        {"Lucky Star and others ok", 1, 0}};
  for (const Case& c : cases) EXPECT_EQ(FindText(t, fields, c.text, c.from), c.slot) << c.text;
  Put(At(t, 3).title, 25, "Lucky Star and others ok!");
  // The same text found nothing above, when the titles were shorter; the search starts at slot 2
  // and finds the new title in slot 3.
  EXPECT_EQ(FindText(t, fields, "Lucky Star and others ok", 2), 3);  // 24 of the title's 25
  EXPECT_EQ(FindText(t, fields, "Lucky Star and others ok!!", 1), 0);  // longer than every field
}

TEST(BrowseList, TopMovesWithinTheRecords) {
  struct Case {
    int count, top, ev, expect;
  };
  // The expected values follow from 21 visible rows: the last top is count - 20, but at least 1.
  // With 60 records PgDn goes from 1 to 22, then stops at 40 instead of 43, and PgUp goes from 40
  // to 19. A key that does not scroll, such as Enter, leaves the top alone.
  const Case cases[] = {{5, 1, event::End, 1},       {5, 1, event::Home, 1},
                        {5, 1, event::PgDn, 1},      {5, 1, event::Down, 1},
                        {30, 1, event::End, 10},     {30, 1, event::PgDn, 10},
                        {30, 10, event::PgDn, 10},   {30, 10, event::Down, 10},
                        {30, 9, event::Down, 10},    {30, 9, event::WindowScrollDown, 10},
                        {30, 10, event::PgUp, 1},    {30, 10, event::Up, 9},
                        {30, 1, event::Up, 1},       {30, 10, event::WindowScrollUp, 9},
                        {30, 10, event::Home, 1},    {60, 1, event::PgDn, 22},
                        {60, 22, event::PgDn, 40},   {60, 40, event::PgUp, 19},
                        {30, 5, event::Enter, 5}};
  for (const Case& c : cases)
    EXPECT_EQ(BrowseTopAfter(c.top, c.count, c.ev), c.expect)
        << c.count << " " << c.top << " " << c.ev;
}

TEST(BrowseList, RowsShowZeroBytesAsBlanksAndKeepEveryDigit) {
  // Columns are screen columns and the row text begins at column 2, so 2, 68 and 76 appear at
  // indexes 0, 66 and 74.
  const BrowseColumn cols[] = {
      {2, kTitle, ColumnShow::Text},
      {68, TALLY_FIELD_REF(VideoRecord, industryRating), ColumnShow::Choice, 0, VideoIndustryRatings},
      {76, kTape, ColumnShow::Number, 3}};
  VideoRecord r{};
  std::memcpy(r.title, "Alien", 5);  // the rest zero bytes, as never typed
  r.industryRating = 3;
  r.tapeNumber = 7;
  const std::string row = BrowseRowText(&r, cols);
  ASSERT_EQ(row.size(), 78u);
  EXPECT_EQ(row.find('\0'), std::string::npos);
  EXPECT_EQ(row.substr(0, 6), "Alien ");
  EXPECT_EQ(row.substr(66, 5), "PG   ");
  EXPECT_EQ(row.substr(74, 3), "  7");
  r.tapeNumber = 1000;
  // The width of 3 is a minimum: a fourth digit runs on to the right, into the last position of
  // the 78-character row.
  EXPECT_EQ(BrowseRowText(&r, cols).substr(74, 4), "1000");
  r.tapeNumber = 0;
  r.industryRating = 0;
  // Zero means nothing was entered, for a choice as for a number, so both columns stay blank.
  EXPECT_EQ(BrowseRowText(&r, cols).substr(66), std::string(12, ' '));
}

TEST(ReportText, NumbersAndFields) {
  EXPECT_EQ(NumberText(1), " 1");
  EXPECT_EQ(NumberText(0), " 0");
  // The minus takes the place that a number without a sign fills with a blank, so single digits
  // line up.
  EXPECT_EQ(NumberText(-5), "-5");
  EXPECT_EQ(RightAligned(7, 3), "  7");
  EXPECT_EQ(RightAligned(1000, 3), "1000");
  EXPECT_EQ(Trimmed("VHS "), "VHS");
  VideoRecord r{};
  std::memcpy(r.recordingSpeed, "SP", 2);
  // Only two bytes were set; the zero bytes after them come back as blanks, and the text keeps the
  // field's full width of 5.
  EXPECT_EQ(FieldText(&r, TALLY_FIELD_REF(VideoRecord, recordingSpeed)), "SP   ");
}

class ScreenStatus : public testing::HeadlessKit {};

TEST_F(ScreenStatus, NeverWritesOverTheWeekday) {
  Shell() = ShellState{};
  // A weekday that fills its nine columns: a text one column too wide shows.
  WriteText(25, 49, BarAttr(), "Wednesday");
  // The text is longer than its room: columns 2 to 48 hold 47 characters, and the weekday starts
  // at 49.
  WriteScreenStatus(std::string(60, 'x'));
  testing::Present();
  EXPECT_EQ(testing::TextAt(25, 2, 56), std::string(47, 'x') + "Wednesday");
  // An empty text still blanks all 47 columns, so nothing of a longer earlier status remains.
  WriteScreenStatus("");
  testing::Present();
  EXPECT_EQ(testing::TextAt(25, 2, 56), std::string(47, ' ') + "Wednesday");
}

}  // namespace
}  // namespace tally
