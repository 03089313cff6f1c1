// AudioFile's printed report and lists against hand-written pages, through
// the report channel to a file, on a fixed clock.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "audio/audio_choices.h"
#include "audio/audio_layouts.h"
#include "audio/audio_lists.h"
#include "output/report_channel.h"
#include "platform/dos_clock.h"
#include "platform/dos_files.h"
#include "shell/services/error_handler.h"
#include "shell/services/shell_state.h"
#include "tests/support/headless_kit.h"
#include "tests/support/local_time.h"
#include "tests/support/staged_install.h"
#include "tests/support/text_field.h"
#include "ui/terminal/headless_screen.h"
#include "ui/terminal/key_codes.h"

namespace tally {
namespace {

// kFull ends a whole output and comes once, even after two copies, while kShort stands between two
// pages. kGap is the blank line the full report writes, with a second carriage return that the
// blank lines of the title and song lists don't have.
const std::string kFull = "\f              \r\r\n";
const std::string kShort = "\f\r\n";
const std::string kGap = "\r\r\n";

using testing::Put;

// Only producer, year and memo may be null, which leaves the field as zero bytes instead of typed
// text. The title and artist have to be given.
struct AlbumSpec {
  const char *title, *artist, *producer, *year, *memo;
  int discs, condition, rating, format, category, number;
};

void AddAlbum(const AlbumSpec& s) {
  AudioListsState& a = AudioLists();
  // The count goes up before the slot is taken, because the lists count from 1. Nothing checks the
  // capacity, and the highest album number isn't raised for the number set here.
  AudioRecord& r = AlbumAt(++a.albums.count);
  r = AudioRecord{};
  Put(r.title, sizeof r.title, s.title);
  Put(r.artist, sizeof r.artist, s.artist);
  if (s.producer) Put(r.producer, sizeof r.producer, s.producer);  // else never typed: zero bytes
  if (s.year) Put(r.year, sizeof r.year, s.year);
  if (s.memo) Put(r.memo, sizeof r.memo, s.memo);
  r.discs = static_cast<std::int16_t>(s.discs);
  r.condition = static_cast<std::int16_t>(s.condition);
  r.rating = static_cast<std::int16_t>(s.rating);
  r.format = static_cast<std::int16_t>(s.format);
  r.category = static_cast<std::int16_t>(s.category);
  r.albumNumber = static_cast<std::int16_t>(s.number);
}

void AddSong(int album, int side, int track, const char* title) {
  SongRecord& s = SongAt(++AudioLists().songs.count);
  s = BlankSong();
  s.albumNumber = static_cast<std::int16_t>(album);
  s.side = static_cast<std::int16_t>(side);
  s.track = static_cast<std::int16_t>(track);
  Put(s.songTitle, sizeof s.songTitle, title);
  std::memcpy(s.time, "03:00", 5);
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

class AudioReports : public testing::HeadlessKit {
 protected:
  void SetUp() override {
    HeadlessKit::SetUp();
    Shell() = ShellState{};
    std::memset(Shell().helpControl.path, ' ', sizeof Shell().helpControl.path);
    // Key 1 is what makes the headings say \"Sorted by: Title\". It only names the order here: the
    // layouts print the albums as the test added them.
    Shell().audioSortKey = 1;
    ArmErrorHandler();
    ClearAudioLists();
    // The headings show this moment as 12-20-2026 and 09:05:07, with the quarter second dropped.
    // The offset is reset as well, since one left by an earlier test would shift the time in each
    // expected page.
    SetHostClockForTesting(testing::LocalMicros(2026, 12, 20, 9, 5, 7, 250000));
    ResetClockOffsetForTesting();
  }
  void TearDown() override {
    // A test that stops between opening and closing the report leaves the channel open, so it is
    // given up first. The base class comes last, in the reverse of SetUp.
    AbandonReportOutput();
    DisarmErrorHandlerForTesting();
    SetHostClockForTesting(std::nullopt);
    ResetClockOffsetForTesting();
    ClearAudioLists();
    HeadlessKit::TearDown();
  }
  // Two albums: one with songs on two sides, one never fully typed.
  static void TwoAlbums() {
    AddAlbum({"Abbey Road", "The Beatles", "George Martin", "1969", "Remastered", 1, 1, 1, 4, 10, 1});
    AddAlbum({"Blue Train", "John Coltrane", nullptr, nullptr, nullptr, 0, 0, 0, 2, 6, 0});
    AddSong(1, 1, 1, "Come Together");
    AddSong(1, 1, 2, "Something");
    AddSong(1, 2, 1, "Here Comes the Sun");
    AddSong(1, 2, 2, "Because");
  }
  // The layout alone, to OUT.RPT.
  std::string Write(void (*layout)(int, bool), int copies, bool songs) {
    // The layout is a plain function pointer, so the lambdas passed in can't capture anything.
    // Those for the title and song lists ignore the second argument, since these lists have no
    // choice about songs.
    ReportChoice c;
    c.options.copies = static_cast<std::int16_t>(copies);
    c.options.destination = 2;
    // The name field is 12 characters filled up with spaces and without a terminating zero, so the
    // literal has to be exactly that long.
    std::memcpy(c.options.fileName, "OUT.RPT     ", 12);
    OpenReportOutput(c);
    layout(copies, songs);
    CloseReportOutput();
    const std::string bytes = install.dir().read("OUT.RPT");
    // Some tests call this more than once, so each call removes its file and the next one starts
    // without it.
    DeleteFile("OUT.RPT");
    return bytes;
  }
  testing::StagedInstall install;
};

const std::string kHeader = "     AudioFile Report Sorted by: Title      Page 1   12-20-2026   09:05:07";
const std::string kRule = "     ---------------------------------------------------------------------";
// The choice numbers in TwoAlbums become these texts: discs 1 is Single, format 4 LP Record,
// category 10 Rock, condition 1 Excellent and rating 1 gives 4 Star.
const std::vector<std::string> kAbbey = {
    kRule,
    "     Abbey Road                       Single LP Record        Rock       ",
    "     The Beatles                      Prod: George Martin                 ",
    "     1969 Remastered                  Excellent Condition   4 Star Rating"};
// An album whose fields were never typed prints blanks for its zero bytes, so the columns stay in
// place. Choices of 0 print no text of their own, but the words Condition and Rating remain.
const std::vector<std::string> kBlue = {
    kRule,
    "     Blue Train                        Compact Disc     Jazz       ",
    "     John Coltrane                    Prod:                               ",
    "                                       Condition    Rating"};

TEST_F(AudioReports, TheFullReportWithAndWithoutSongs) {
  TwoAlbums();
  const auto full = [](int copies, bool songs) { WriteAudioFullReport(copies, songs); };
  EXPECT_EQ(Write(full, 1, false), Lines({kHeader}) + Lines(kAbbey) + Lines(kBlue) + kFull);
  // With songs on, each side is one run of entries joined by \" * \", with a gap before it. Blue
  // Train has no songs and still gets the gap after its lines.
  EXPECT_EQ(Write(full, 1, true), Lines({kHeader}) + Lines(kAbbey) + kGap +
                                      Lines({"     1.Come Together * 2.Something"}) + kGap +
                                      Lines({"     1.Here Comes the Sun * 2.Because"}) + Lines(kBlue) +
                                      kGap + kFull);
  // Each copy starts on page 1.
  EXPECT_EQ(Write(full, 2, false),
            Lines({kHeader}) + Lines(kAbbey) + Lines(kBlue) + Lines({kHeader}) + Lines(kAbbey) + Lines(kBlue) +
                kFull);
}

// Long titles wrap onto a new line, and a side that starts at track 2 gets
// its own line: no song is written twice or lost.
TEST_F(AudioReports, EverySongOnceAcrossWrapsAndSides) {
  AddAlbum({"Abbey Road", "The Beatles", "George Martin", "1969", "Remastered", 1, 1, 1, 4, 10, 7});
  // Each of these entries is 31 characters with its number. Two make 5 + 31 + 3 + 31 = 70 columns;
  // a third would bring the line to 104, so it starts a new one.
  AddSong(7, 1, 1, "Twenty-nine characters long A");
  AddSong(7, 1, 2, "Twenty-nine characters long B");
  AddSong(7, 1, 3, "Twenty-nine characters long C");
  // This side has no track 1, so the change has to be seen from the side number. The wrapped third
  // song is still waiting at that point and must be written before the gap.
  AddSong(7, 2, 2, "Late");
  AddSong(7, 2, 3, "Later");
  AddSong(7, 3, 1, "Third side");
  const auto full = [](int copies, bool songs) { WriteAudioFullReport(copies, songs); };
  EXPECT_EQ(Write(full, 1, true),
            Lines({kHeader}) + Lines(kAbbey) + kGap +
                Lines({"     1.Twenty-nine characters long A * 2.Twenty-nine characters long B",
                       "     3.Twenty-nine characters long C"}) +
                kGap + Lines({"     2.Late * 3.Later"}) + kGap + Lines({"     1.Third side"}) + kFull);
}

// Songs that start past side 1: the side change writes the pending line
// even while it is still empty, then the gap.
TEST_F(AudioReports, ASideChangeWritesThePendingLineEvenWhenEmpty) {
  AddAlbum({"Abbey Road", "The Beatles", "George Martin", "1969", "Remastered", 1, 1, 1, 4, 10, 7});
  AddSong(7, 2, 1, "B side");
  const auto full = [](int copies, bool songs) { WriteAudioFullReport(copies, songs); };
  // The first gap follows the album, the bare line end is the empty pending line of side 1, and
  // the second gap belongs to the change to side 2.
  EXPECT_EQ(Write(full, 1, true),
            Lines({kHeader}) + Lines(kAbbey) + kGap + "\r\n" + kGap + Lines({"     1.B side"}) + kFull);
}

TEST_F(AudioReports, TheFullReportEndsItsPagesAfterFiftyThreeLines) {
  // Eleven albums of four lines plus a gap: the page count passes 53 after the
  // eleventh album (1 + 11 x 5 = 56), so the twelfth starts page 2.
  for (int i = 0; i < 12; ++i) AddAlbum({"Abbey Road", "The Beatles", "George Martin", "1969", "Remastered", 1, 1, 1, 4, 10, 0});
  // The albums have number 0 and so no songs, but asking for songs adds the gap that makes each
  // one five lines. After the tenth the count is 1 + 10 x 5 = 51, which keeps the eleventh on page
  // 1.
  const auto full = [](int copies, bool songs) { WriteAudioFullReport(copies, songs); };
  std::string expected = Lines({kHeader});
  for (int i = 0; i < 11; ++i) expected += Lines(kAbbey) + kGap;
  expected += kShort + Lines({"     AudioFile Report Sorted by: Title      Page 2   12-20-2026   09:05:07"}) +
              Lines(kAbbey) + kGap + kFull;
  EXPECT_EQ(Write(full, 1, true), expected);
}

const std::string kTitleHeader = "  AudioFile Title List   Sorted by: Title      Page 1   12-20-2026   09:05:07";
const std::string kEquals = "  =============================================================================";
const std::string kTitleHeadings = "  Title                     Artist                    Category    Format";
const std::string kDashes = "  -----------------------------------------------------------------------------";

TEST_F(AudioReports, TheTitleListGapsBetweenInitialsButNotAfterTheLast) {
  AddAlbum({"Abbey Road", "The Beatles", "George Martin", "1969", "Remastered", 1, 1, 1, 4, 10, 1});
  // This title shares its initial with Abbey Road, so no blank line separates them; the B of Blue
  // Train brings one. Title and artist each show 25 characters and a blank, which keeps the
  // columns aligned, and a category and format of 0 add no text.
  AddAlbum({"Anthology of a very long album title", "A band whose name runs on and on", nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0});
  AddAlbum({"Blue Train", "John Coltrane", nullptr, nullptr, nullptr, 0, 0, 0, 2, 6, 0});
  const auto list = [](int copies, bool) { WriteAudioTitleList(copies); };
  EXPECT_EQ(Write(list, 1, false),
            Lines({kTitleHeader, kEquals, kTitleHeadings, kDashes,
                   "  Abbey Road                The Beatles               Rock        LP Record    ",
                   "  Anthology of a very long  A band whose name runs on  ",
                   "", "  Blue Train                John Coltrane             Jazz        Compact Disc "}) +
                kFull);
}

TEST_F(AudioReports, TheTitleListPageEndsAtFiftySevenLines) {
  // Different initials: album k's line brings the count to 2k + 3, so the
  // twenty-seventh reaches 57 and the twenty-eighth opens page 2 with no gap.
  for (int i = 0; i < 30; ++i) {
    const std::string title(1, static_cast<char>('A' + i));
    AddAlbum({title.c_str(), "X", nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0});
  }
  const auto list = [](int copies, bool) { WriteAudioTitleList(copies); };
  const std::string out = Write(list, 1, false);
  // The titles go on past Z through the next ASCII characters, so the initials stay different and
  // each album after the first costs two lines. The twenty-seventh is the last on page 1, and no
  // blank line may come between it and the form feed.
  const std::string line27 = "  " + std::string(1, 'A' + 26) + std::string(24, ' ') + " X" + std::string(24, ' ') + "  ";
  const std::string page2 = "  AudioFile Title List   Sorted by: Title      Page 2   12-20-2026   09:05:07\r\n";
  EXPECT_NE(out.find(line27 + "\r\n" + kShort + page2 + kEquals + "\r\n" + kTitleHeadings + "\r\n" + kDashes +
                     "\r\n  " + std::string(1, 'A' + 27)),
            std::string::npos);
  EXPECT_EQ(out.find("Page 3"), std::string::npos);
}

// A page that ends on the last title or song gets the next page's heading
// at once.
TEST_F(AudioReports, APageEndingOnTheLastEntryIsFollowedByTheNextHeading) {
  // Equal initials mean no blank lines, so the 4 heading lines and 53 entries make exactly 57 and
  // the page ends with the last entry. The same count holds for the songs, which all have one
  // title.
  for (int i = 0; i < 53; ++i) {
    AddAlbum({"A title", "X", nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 1});
    AddSong(1, 1, i + 1, "A song");
  }
  const std::string titles = Write([](int copies, bool) { WriteAudioTitleList(copies); }, 1, false);
  const std::string page2 = "  AudioFile Title List   Sorted by: Title      Page 2   12-20-2026   09:05:07\r\n";
  const std::string titleEnd = kShort + page2 + kEquals + "\r\n" + kTitleHeadings + "\r\n" + kDashes + "\r\n" + kFull;
  // The subtraction below is unsigned: with a shorter output it would wrap around and substr would
  // throw instead of showing a difference.
  ASSERT_GE(titles.size(), titleEnd.size());
  EXPECT_EQ(titles.substr(titles.size() - titleEnd.size()), titleEnd);
  const std::string songs = Write([](int copies, bool) { WriteAudioSongList(copies); }, 1, false);
  const std::string songEnd = kShort + "   AudioFile Song List   Sorted by: Title   Page 2   12-20-2026   09:05:07\r\n";
  EXPECT_NE(songs.find(songEnd), std::string::npos);
  EXPECT_EQ(songs.substr(songs.size() - kFull.size()), kFull);
  EXPECT_EQ(songs.find("Page 3"), std::string::npos);
}

TEST_F(AudioReports, TheSongListIsInTitleOrderWithItsAlbums) {
  TwoAlbums();
  // No album has number 9, so the artist and title columns are filled with blanks up to the full
  // width. The songs were added in album order, and their five different initials put a blank line
  // between each two.
  AddSong(9, 1, 1, "Orphan");  // its album is gone: blank columns
  const auto list = [](int copies, bool) { WriteAudioSongList(copies); };
  const std::string header = "   AudioFile Song List   Sorted by: Title   Page 1   12-20-2026   09:05:07";
  const std::string equals = "   =============================================================================";
  const std::string headings = "   Song Title                Artist                    Title";
  const std::string dashes = "   -----------------------------------------------------------------------------";
  EXPECT_EQ(Write(list, 1, false),
            Lines({header, equals, headings, dashes,
                   "   Because                   The Beatles               Abbey Road               ",
                   "",
                   "   Come Together             The Beatles               Abbey Road               ",
                   "",
                   "   Here Comes the Sun        The Beatles               Abbey Road               ",
                   "",
                   "   Orphan                                                                       ",
                   "",
                   "   Something                 The Beatles               Abbey Road               "}) +
                kFull);
}

// The commands: the default names and the ".TLY" a bare name gets.
TEST_F(AudioReports, DefaultNamesAndNamesWithoutExtension) {
  TwoAlbums();
  struct Case {
    void (*command)();
    const char* typed;  // nullptr: the proposed name
    const char* written;
  };
  // A null name accepts the proposed one. NOTES has no extension and becomes NOTES.TLY, while
  // NOTES.TXT is kept as typed.
  for (const Case c : {Case{PrintAudioTitleList, nullptr, "AUDIO1.LST"}, Case{PrintAudioSongList, nullptr, "SONG1.LST"},
                       Case{PrintAudioFullReport, nullptr, "AUDIO1.RPT"}, Case{PrintAudioTitleList, "NOTES", "NOTES.TLY"},
                       Case{PrintAudioSongList, "NOTES.TXT", "NOTES.TXT"}}) {
    HeadlessReset();
    if (c.typed != nullptr) {
      testing::ScriptReportToFile(c.typed);
    } else {
      HeadlessPushKey(AltLetterKey('F'));
      HeadlessPushKey(AltLetterKey('O'));
    }
    // Only the full report asks about the songs, so only it gets this extra key; the two lists
    // would have no question for it.
    if (c.command == PrintAudioFullReport) HeadlessPushKey('n');  // no songs
    c.command();
    ASSERT_TRUE(FileExists(c.written)) << c.written;
    EXPECT_NE(install.dir().read(c.written).find("09:05:07\r\n"), std::string::npos) << c.written;
    DeleteFile(c.written);
  }
}

TEST_F(AudioReports, CancelAtTheSongQuestionLeavesAnExistingFileAlone) {
  TwoAlbums();
  install.dir().write("OLD.RPT", "OLD\r\n");
  testing::ScriptReportToFile("OLD.RPT");
  HeadlessPushKey('o');  // Overwrite
  HeadlessPushKey('c');  // then Cancel at "List Song Titles?"
  PrintAudioFullReport();
  // Agreeing to overwrite comes before the song question, so the old file may not be emptied until
  // that is answered too. The check for no pending keys shows that both questions were reached.
  EXPECT_EQ(install.dir().read("OLD.RPT"), "OLD\r\n");
  EXPECT_EQ(HeadlessPending(), 0u);
}

}  // namespace
}  // namespace tally
