// ZevavOdor's report, list and screen report, byte for byte against
// hand-written lines, and the order of every sort key.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "collection/exchange_sort.h"
#include "collection/record_table.h"
#include "fields/field_text.h"
#include "output/report_channel.h"
#include "platform/dos_clock.h"
#include "shell/services/error_handler.h"
#include "shell/services/shell_state.h"
#include "tests/support/armed_shell.h"
#include "tests/support/headless_kit.h"
#include "tests/support/local_time.h"
#include "tests/support/temp_dir.h"
#include "ui/kit.h"
#include "ui/terminal/headless_screen.h"
#include "ui/terminal/key_codes.h"
#include "video/video_choices.h"
#include "video/video_layouts.h"
#include "video/video_tables.h"

namespace tally {
namespace {

std::string B(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string Dashes(int n) { return std::string(static_cast<std::size_t>(n), '-'); }
const std::string kCrLf = "\r\n";
// A form feed opens both page ends, but only this one has blanks after it, so a search for one
// never hits the other.
const std::string kFullEnd = "\f" + B(14) + "\r\r\n";
const std::string kShortEnd = "\f\r\n";
const std::string kGap = "\r\r\n";

// Types only the given characters: the rest of the field stays zero bytes.
template <std::size_t N>
void Typed(char (&field)[N], const std::string& text) {
  // The whole field is filled with blanks before the copy, so a short text is followed by blanks
  // up to N. A longer text is cut at N, and no terminating zero is written: the fields count as
  // fixed width.
  std::memset(field, ' ', N);
  std::memcpy(field, text.data(), std::min(N, text.size()));
}

// The choice fields hold positions in lists: format 2 prints as VHS, industry rating 3 as PG and
// my rating 3 as 2 Stars. Several tests copy this record, so a new value here changes their
// expected lines.
VideoRecord ModelRecord() {
  VideoRecord r{};
  Typed(r.title, "Casablanca");
  r.year = 1993;
  r.format = 2;
  r.industryRating = 3;
  r.colorMode = 1;
  r.soundMode = 2;
  r.closedCaption = 1;
  r.myRating = 3;
  Typed(r.company, "Warner");
  Typed(r.producer, "Hal Wallis");
  Typed(r.director, "Michael Curtiz");
  Typed(r.star1, "Humphrey Bogart");
  Typed(r.star2, "Ingrid Bergman");
  Typed(r.star3, "Paul Henreid");
  Typed(r.star4, "Claude Rains");  // star5 and star6 never typed: zero bytes
  r.minutes = 102;
  Typed(r.category, "Drama");
  r.surroundSound = 1;
  r.tapeNumber = 1000;  // wider than its place: every digit is written
  Typed(r.recordingSpeed, "SP");
  r.counterStartA = 12;
  r.counterStartB = -3;
  return r;
}

VideoRecord Titled(const std::string& title) {
  VideoRecord r{};
  Typed(r.title, title);
  return r;
}

// Slots count from 1, so records[0] goes to slot 1. The count is set by hand after the slots are
// filled, and the vector must not hold more than kVideoCapacity records.
RecordTable TableOf(const std::vector<VideoRecord>& records) {
  RecordTable t = CreateRecordTable(sizeof(VideoRecord), kVideoCapacity);
  for (std::size_t i = 0; i < records.size(); ++i)
    SlotAs<VideoRecord>(t, static_cast<int>(i) + 1) = records[i];
  t.count = static_cast<int>(records.size());
  return t;
}

// Starting at 101 keeps the numbers at three digits, so text order is number order. Tokens can
// read back the last two digits up to film 99, which is titled 199.
std::vector<VideoRecord> Numbered(int n) {
  std::vector<VideoRecord> v;
  for (int i = 1; i <= n; ++i) v.push_back(Titled("Film " + std::to_string(100 + i)));
  return v;
}

class VideoLayouts : public testing::ArmedShell {
 protected:
  void SetUp() override {
    ArmedShell::SetUp();
    // The pinned moment is the 06-15-1993 14:30:05 of the expected headers. The offset is reset as
    // well, since one left over from another test would shift the printed time.
    SetHostClockForTesting(testing::LocalMicros(1993, 6, 15, 14, 30, 5));
    ResetClockOffsetForTesting();
  }
  void TearDown() override {
    SetHostClockForTesting(std::nullopt);
    ResetClockOffsetForTesting();
    ArmedShell::TearDown();
  }
  // The layout written to a file through the channel, as the file holds it.
  template <class Layout>
  std::string ToFile(Layout&& layout) {
    ReportChoice choice;
    choice.options.copies = 1;
    choice.options.destination = 2;
    std::memcpy(choice.options.fileName, "OUT.TXT     ", 12);
    OpenReportOutput(choice);
    layout();
    // The layout may already have closed the channel itself, so it is closed only while open. That
    // has to come before the read, which must see the finished file.
    if (ReportOutputOpen()) CloseReportOutput();
    return dir.read("OUT.TXT");
  }
  testing::TempDir dir;
};

// Built at start-up from kCrLf, which has to stay above it: strings in one file are set up in
// order of definition. It fits only page 1 of a report sorted by key 1.
const std::string kReportHeader = B(5) + "ZevavOdor Report Sorted by: Title      " + "   Page" + " 1" +
                                  B(3) + "06-15-1993" + B(3) + "14:30:05" + kCrLf + B(5) +
                                  Dashes(72) + kCrLf;

// A record takes seven lines, the last a rule. Texts are padded to their field: "Warner" has 6
// characters and 14 blanks for 20. The two stars never typed come out as 20 blanks each.
TEST_F(VideoLayouts, TheModelRecordOfTheReport) {
  const RecordTable t = TableOf({ModelRecord()});
  const std::string expect =
      kReportHeader +
      B(5) + "Casablanca" + B(15) + B(5) + " 1993/VHS/PG/Color/Stereo/CC/2 Stars" + kCrLf +
      B(5) + "Warner" + B(14) + "  Prod: " + "Hal Wallis" + B(10) + "  Dir: " + "Michael Curtiz" + B(6) + kCrLf +
      B(5) + "Starring: " + "Humphrey Bogart" + B(5) + " " + "Ingrid Bergman" + B(6) + " " + "Paul Henreid" + B(8) + kCrLf +
      B(15) + "Claude Rains" + B(8) + " " + B(20) + " " + B(20) + kCrLf +
      B(4) + " 102" + " Minutes  " + "Drama" + B(10) + B(2) + "Surround Sound" + B(2) + kCrLf +
      B(5) + "Tape #" + " 1000" + "   Rec Speed: " + "SP   " + "   Counter Start:" + " 12" + "   :" + "-3" + kCrLf +
      B(5) + Dashes(72) + kCrLf +
      kFullEnd;
  EXPECT_EQ(ToFile([&] { WriteVideoReport(t, 1, 1); }), expect);
}

TEST_F(VideoLayouts, NothingChosenIsAnEmptyTextBetweenTheSlashes) {
  VideoRecord r = ModelRecord();
  r.format = 0;
  r.closedCaption = 0;
  r.myRating = 0;
  r.soundMode = 9;  // a corrupt position reads as nothing
  const auto lines = VideoReportRecordLines(r, false);
  // The empty format leaves its slashes side by side. After Color three empty texts leave two
  // slashes, where the full line of the model record has three.
  EXPECT_EQ(lines[0], B(5) + "Casablanca" + B(15) + B(5) + " 1993//PG/Color//");
  // The screen view: single blanks before Prod: and Dir:, a rule of 70.
  const auto screen = VideoReportRecordLines(r, true);
  EXPECT_EQ(screen[1], B(5) + "Warner" + B(14) + " Prod: " + "Hal Wallis" + B(10) + " Dir: " +
                           "Michael Curtiz" + B(6));
  EXPECT_EQ(screen[6], B(5) + Dashes(70));
}

// Company, producer, director and recording speed are written as blanks in
// the printed report when empty, a field starting with a control byte
// among them; the screen shows them as stored.
TEST_F(VideoLayouts, EmptyFieldsOfThePrintedReportAreBlanks) {
  VideoRecord r = ModelRecord();
  // The literal is split because \x takes every hex digit that follows: joined, A, B and C would
  // become part of the escape.
  Typed(r.company, "\x01" "ABC");
  std::memset(r.producer, 0, sizeof r.producer);
  Typed(r.director, "\x02");
  std::memset(r.recordingSpeed, ' ', sizeof r.recordingSpeed);
  const auto printed = VideoReportRecordLines(r, false);
  EXPECT_EQ(printed[1], B(5) + B(20) + "  Prod: " + B(20) + "  Dir: " + B(20));
  EXPECT_EQ(printed[5].substr(0, 35), B(5) + "Tape #" + " 1000" + "   Rec Speed: " + B(5));
  const auto screen = VideoReportRecordLines(r, true);
  // The screen keeps the text behind the control byte: the byte becomes one blank, ABC follows,
  // and 16 blanks fill the 20 columns. The printed line has dropped the whole field.
  EXPECT_EQ(screen[1], B(5) + " ABC" + B(16) + " Prod: " + B(20) + " Dir: " + B(20));
}

// One token a line: H<page> for a header's first line, the number of a
// record's title line, | for a page end; rules and other lines are left out.
// Titles are a word and a number from 101: "Film 103" is record 03.
const std::regex kTitleLine(R"(^ +[A-Za-z]+ 1(\d\d) )");

// Reduces a report to its page structure, so that a test can compare one short string. Besides the
// marks named above, a slash stands for the short page end and an underscore for the gap between
// groups.
std::string Tokens(const std::string& out) {
  std::string tokens;
  std::size_t at = 0;
  while (at < out.size()) {
    if (out.compare(at, kFullEnd.size(), kFullEnd) == 0) {
      tokens += "|";
      at += kFullEnd.size();
      continue;
    }
    if (out.compare(at, kShortEnd.size(), kShortEnd) == 0) {
      tokens += "/";
      at += kShortEnd.size();
      continue;
    }
    // A gap has to be tested before the search for a line end: it contains CR LF from its second
    // byte on, so it would pass as an ordinary line and leave no token.
    if (out.compare(at, kGap.size(), kGap) == 0) {
      tokens += "_";
      at += kGap.size();
      continue;
    }
    const std::size_t end = out.find(kCrLf, at);
    const std::string line = out.substr(at, end - at);
    at = end + 2;
    const std::size_t page = line.find("Page ");
    if (line.find("ZevavOdor") != std::string::npos) tokens += "H" + line.substr(page + 5, 1);
    std::smatch m;
    if (std::regex_search(line, m, kTitleLine)) tokens += m[1].str() + " ";
  }
  return tokens;
}

TEST_F(VideoLayouts, ReportPagesHoldEightRecordsCountedOncePerReport) {
  const RecordTable t = TableOf(Numbered(10));
  EXPECT_EQ(Tokens(ToFile([&] { WriteVideoReport(t, 1, 1); })),
            "H101 02 03 04 05 06 07 08 |H209 10 |");
  // The second copy's header follows the tenth record; its pages hold 6 and 4.
  EXPECT_EQ(Tokens(ToFile([&] { WriteVideoReport(t, 1, 2); })),
            "H101 02 03 04 05 06 07 08 |H209 10 H101 02 03 04 05 06 |H207 08 09 10 |");
  // No records: only the final page end.
  const RecordTable none = TableOf({});
  EXPECT_EQ(ToFile([&] { WriteVideoReport(none, 1, 1); }), kFullEnd);
  EXPECT_EQ(ToFile([&] { WriteVideoList(none, 1, 2); }), kFullEnd);
}

TEST_F(VideoLayouts, ListLinesAndTheirHeader) {
  // Without a rating the text is empty, not five blanks, so Brazil's 1000 starts five columns
  // further left than Alien's tape number. That number is padded to three places, while 1000 takes
  // four. The gap between the two lines comes from the change from A to B under key 1.
  VideoRecord alien = Titled("Alien");
  Typed(alien.star1, "Sigourney Weaver");
  Typed(alien.category, "Sci-Fi");
  alien.industryRating = 4;
  alien.tapeNumber = 7;
  VideoRecord bare = Titled("Brazil");  // no star, no category, no rating
  bare.tapeNumber = 1000;
  const RecordTable t = TableOf({alien, bare});
  const std::string expect =
      B(3) + "ZevavOdor List  Sorted by: Title      " + "     Page" + " 1" + B(3) + "06-15-1993" +
      B(3) + "14:30:05" + kCrLf +
      B(3) + std::string(73, '-') + kCrLf +
      B(3) + "Title" + B(21) + "Starring" + B(13) + "Category" + B(8) + "Rated " + "Tape" + kCrLf +
      B(3) + std::string(73, '=') + kCrLf +
      B(3) + "Alien" + B(20) + " " + "Sigourney Weaver" + B(4) + " " + "Sci-Fi" + B(9) + " " + "R    " + " " + "  7" + kCrLf +
      kGap +
      B(3) + "Brazil" + B(19) + " " + B(21) + B(16) + " " + "1000" + kCrLf +
      kFullEnd;
  EXPECT_EQ(ToFile([&] { WriteVideoList(t, 1, 1); }), expect);
}

TEST_F(VideoLayouts, ListGroupsByTheSortKey) {
  struct Case {
    int key;
    std::vector<std::string> titles;
    const char* tokens;
  };
  // Titles end in a number from 101 so that Tokens finds them. With key 1 the gap falls where the
  // first letter goes from A to B, not between Alien and Amadeus.
  const Case cases[] = {
      {1, {"Alien 101", "Amadeus 102", "Brazil 103", "Bugsy 104"}, "H101 02 _03 04 |"},
      {6, {"Alien 101", "Brazil 102"}, "H101 02 |"},  // Year: no groups
  };
  for (const Case& c : cases) {
    std::vector<VideoRecord> records;
    for (const auto& title : c.titles) records.push_back(Titled(title));
    const RecordTable t = TableOf(records);
    EXPECT_EQ(Tokens(ToFile([&] { WriteVideoList(t, c.key, 1); })), c.tokens) << c.key;
  }
  // Star, category, rating and tape number start groups when they rise.
  VideoRecord a{}, b{};
  Typed(a.star1, "Ann");
  Typed(b.star1, "Bob");
  // The earlier record comes first. Ann to Bob rises and opens a group; Bob to Ann falls and Ann
  // to Ann is equal, so neither does.
  EXPECT_TRUE(VideoListNewGroup(a, b, 2));
  EXPECT_FALSE(VideoListNewGroup(b, a, 2));
  EXPECT_FALSE(VideoListNewGroup(a, a, 2));
  a.industryRating = 2;
  b.industryRating = 3;
  EXPECT_TRUE(VideoListNewGroup(a, b, 8));
  EXPECT_FALSE(VideoListNewGroup(a, b, 3));  // Producer: never
  a.tapeNumber = 4;
  b.tapeNumber = 4;
  EXPECT_FALSE(VideoListNewGroup(a, b, 11));
}

TEST_F(VideoLayouts, SixtyRecordsByProducerFillPageOneWithFiftyFour) {
  const RecordTable t = TableOf(Numbered(60));
  const std::string out = ToFile([&] { WriteVideoList(t, 3, 1); });
  const std::size_t end = out.find(kShortEnd);
  ASSERT_NE(end, std::string::npos);
  const std::string page1 = out.substr(0, end);
  std::size_t lines = 0;
  // Each hit is stepped over by its two bytes. Sorting by producer puts no gaps between records,
  // so line ends can be counted as lines.
  for (std::size_t p = page1.find(kCrLf); p != std::string::npos; p = page1.find(kCrLf, p + 2)) ++lines;
  EXPECT_EQ(lines, 58u);  // 4 header lines and 54 records
  EXPECT_NE(page1.find("Film 154"), std::string::npos);
  EXPECT_EQ(page1.find("Film 155"), std::string::npos);
  const std::string rest = out.substr(end + kShortEnd.size());
  EXPECT_EQ(rest.find("ZevavOdor List"), 3u);  // page 2 starts with its header
  EXPECT_NE(rest.find("Page 2"), std::string::npos);
  EXPECT_EQ(rest.substr(rest.size() - kFullEnd.size()), kFullEnd);
}

TEST_F(VideoLayouts, TheScreenReportStopsAfterThreeSixAndEight) {
  const RecordTable t = TableOf(Numbered(10));
  struct Case {
    int enters;
    int first, last;  // the records on the screen when it waits
    bool header;
  };
  // The script holds as many Enters as there are screens to pass; the wait that follows finds no
  // key and throws, which leaves the wanted screen as the last frame. The third screen has only
  // two records because page 1 ends at eight.
  for (const Case c : {Case{0, 1, 3, true}, Case{1, 4, 6, false}, Case{2, 7, 8, false},
                       Case{3, 9, 10, true}}) {
    ResetKit();
    HeadlessReset();
    for (int i = 0; i < c.enters; ++i) HeadlessPushKey(key::Enter);
    EXPECT_THROW(ShowVideoReportOnScreen(t, 1), HeadlessScriptEnded);
    const std::string screen = testing::LastFrameText();
    for (int n = 1; n <= 10; ++n) {
      const bool shown = screen.find("Film " + std::to_string(100 + n)) != std::string::npos;
      EXPECT_EQ(shown, n >= c.first && n <= c.last) << c.enters << " record " << n;
    }
    EXPECT_EQ(screen.find("ZevavOdor Report") != std::string::npos, c.header) << c.enters;
    EXPECT_EQ(testing::TextAt(25, 2, 26), "Esc=Cancel  Enter=Continue");
  }
  // Page 2's header, with its number.
  EXPECT_NE(testing::RowText(1).find("Page 2"), std::string::npos);
  // A screen the last record fills waits as any other, then once more on the
  // cleared screen: three records take two Enters, eight take four.
  for (const auto& [records, enters] : {std::pair{3, 2}, std::pair{8, 4}, std::pair{10, 4}}) {
    ResetKit();
    HeadlessReset();
    // One Enter fewer must leave it waiting and the full number must end it, which fixes the count
    // from both sides. Ten records wait after 3, 6, 8 and 10.
    for (int i = 0; i < enters - 1; ++i) HeadlessPushKey(key::Enter);
    const RecordTable some = TableOf(Numbered(records));
    EXPECT_THROW(ShowVideoReportOnScreen(some, 1), HeadlessScriptEnded) << records;
    ResetKit();
    HeadlessReset();
    for (int i = 0; i < enters; ++i) HeadlessPushKey(key::Enter);
    EXPECT_NO_THROW(ShowVideoReportOnScreen(some, 1)) << records;
  }
  // No records: one wait on an empty screen, then Enter closes it.
  ResetKit();
  HeadlessReset();
  HeadlessPushKey(key::Enter);
  const RecordTable none = TableOf({});
  EXPECT_NO_THROW(ShowVideoReportOnScreen(none, 1));
}

// Sorts twelve records by each key and compares neighbouring slots through the field list below,
// where the entry at 0 is empty so that a key is its own index.
TEST(VideoSortKeys, EveryKeyOrdersByItsFieldThenTheTitle) {
  // Written out apart from the table under test.
  const FieldRef primary[] = {{},
                              TALLY_FIELD_REF(VideoRecord, title),
                              TALLY_FIELD_REF(VideoRecord, star1),
                              TALLY_FIELD_REF(VideoRecord, producer),
                              TALLY_FIELD_REF(VideoRecord, director),
                              TALLY_FIELD_REF(VideoRecord, company),
                              TALLY_FIELD_REF(VideoRecord, year),
                              TALLY_FIELD_REF(VideoRecord, category),
                              TALLY_FIELD_REF(VideoRecord, industryRating),
                              TALLY_FIELD_REF(VideoRecord, format),
                              TALLY_FIELD_REF(VideoRecord, myRating),
                              TALLY_FIELD_REF(VideoRecord, tapeNumber)};
  const FieldRef title = TALLY_FIELD_REF(VideoRecord, title);
  const char* names[] = {"Zorro", "alien", "Brazil", "Alien"};
  const char* people[] = {"Bob", "ann", "Bob", "Abe"};
  for (int key = 1; key <= kVideoSortKeyCount; ++key) {
    std::vector<VideoRecord> records;
    // The people index gains one every four records, so a title does not stay with one person:
    // Zorro at 0, 4 and 8 gets Bob, ann, Bob. Repeated values give the title something to decide.
    for (int i = 0; i < 12; ++i) {
      VideoRecord r = Titled(names[i % 4]);
      // The loop sees plain pointers, whose length Typed could not deduce, so three letters are
      // copied and the rest of the field stays zero.
      for (char* f : {r.star1, r.producer, r.director, r.company})
        std::memcpy(f, people[(i / 4 + i) % 4], 3);
      Typed(r.category, people[i % 3]);
      r.year = static_cast<std::int16_t>(i % 3 == 0 ? 0 : 1990 + i % 2);
      r.industryRating = static_cast<std::int16_t>(i % 6);
      r.format = static_cast<std::int16_t>(i % 4);
      r.myRating = static_cast<std::int16_t>(4 - i % 5);
      r.tapeNumber = static_cast<std::int16_t>(i % 2 ? -i : i);
      records.push_back(r);
    }
    RecordTable t = TableOf(records);
    SortRecordTable(t, VideoSortKeyFor(key));
    for (int s = 1; s < t.count; ++s) {
      const void* a = SlotBytes(t, s);
      const void* b = SlotBytes(t, s + 1);
      const int c = CompareField(a, b, primary[key]);
      EXPECT_LE(c, 0) << "key " << key << " slot " << s;
      if (c == 0) {
        EXPECT_LE(CompareField(a, b, title), 0) << "key " << key << " slot " << s;
      }
    }
  }
  // Upper case first: Zorro before alien; year 0 first.
  RecordTable t = TableOf({Titled("alien"), Titled("Zorro")});
  // Z is 90 and a is 97 in ASCII, so byte order puts Zorro first; a comparison that ignored case
  // would put alien first.
  SortRecordTable(t, VideoSortKeyFor(1));
  EXPECT_EQ(SlotAs<VideoRecord>(t, 1).title[0], 'Z');
}

}  // namespace
}  // namespace tally
