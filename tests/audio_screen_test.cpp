// The AudioFile screen driven by scripted keys on the headless screen: the
// album form, song entry, the song list display, the editor, search, sort
// and leaving, read back from the screen and the two files.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "audio/audio_files.h"
#include "audio/audio_lists.h"
#include "audio/audio_screen.h"
#include "audio/audio_search.h"
#include "collection/text_search.h"
#include "platform/dos_files.h"
#include "platform/failure.h"
#include "platform/fault_injection.h"
#include "shell/services/choice_lists.h"
#include "shell/services/error_handler.h"
#include "shell/services/shell_state.h"
#include "tests/support/headless_kit.h"
#include "tests/support/staged_install.h"
#include "tests/support/text_field.h"
#include "ui/kit.h"
#include "ui/terminal/headless_screen.h"
#include "ui/terminal/key_codes.h"
#include "ui/windows/windows.h"

namespace tally {
namespace {

using testing::Put;

// Discs are 1 for single, 2 for double, 3 for multiple and 0 for not chosen. A number of 0 means
// the album has none yet, so the screen has to give it one before it can own songs.
AudioRecord Album(const char* title, int discs, int format, int number) {
  AudioRecord r{};
  Put(r.title, sizeof r.title, title);
  Put(r.artist, sizeof r.artist, "Artist");
  r.discs = static_cast<std::int16_t>(discs);
  r.format = static_cast<std::int16_t>(format);
  r.albumNumber = static_cast<std::int16_t>(number);
  return r;
}

// Exactly five characters of the time are copied, so a shorter string would be read past its end.
SongRecord Song(int album, int side, int track, const char* title, const char* time = "03:00") {
  SongRecord s{};
  Put(s.songTitle, sizeof s.songTitle, title);
  std::memcpy(s.time, time, 5);
  s.albumNumber = static_cast<std::int16_t>(album);
  s.side = static_cast<std::int16_t>(side);
  s.track = static_cast<std::int16_t>(track);
  return s;
}

template <class Record>
std::string Bytes(const std::vector<Record>& records) {
  return std::string(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(Record));
}

template <class Record>
std::vector<Record> Records(const std::string& bytes) {
  // The division drops an incomplete record at the end. Copying into real records avoids reading
  // them through a pointer into a string, and the empty case is skipped because data() may then be
  // null.
  std::vector<Record> out(bytes.size() / sizeof(Record));
  if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(Record));
  return out;
}

// Only trailing spaces are cut, not zero bytes. A blank song therefore compares equal to an empty
// title only if its title field was saved as spaces.
std::string Title(const SongRecord& s) {
  std::string t(s.songTitle, sizeof s.songTitle);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// The time is left out, so a comparison of keys says nothing about it; a test that cares checks it
// separately.
struct SongKey {
  int album, side, track;
  std::string title;
  bool operator==(const SongKey&) const = default;
};

std::vector<SongKey> Keys(const std::vector<SongRecord>& songs) {
  std::vector<SongKey> keys;
  for (const SongRecord& s : songs) keys.push_back({s.albumNumber, s.side, s.track, Title(s)});
  return keys;
}

// GoogleTest finds this by its argument type and uses it in failure messages, where a song then
// reads like \"1/2/1 Four\" instead of as raw bytes.
void PrintTo(const SongKey& k, std::ostream* os) { *os << k.album << "/" << k.side << "/" << k.track << " " << k.title; }

class AudioScreenTest : public testing::HeadlessKit {
 protected:
  void SetUp() override {
    HeadlessKit::SetUp();
    Shell() = ShellState{};
    std::memset(Shell().helpControl.path, ' ', sizeof Shell().helpControl.path);
    // Key 0 would make the first visit sort the albums by title. With 1 they stay in the order the
    // test wrote them, so positions in the scripts match the files.
    Shell().audioSortKey = 1;
    ArmErrorHandler();
    ClearAudioLists();
    AudioLists().highestAlbumNumber = 0;
    // The search text lives outside the fixture, so what one test typed would otherwise still be
    // there when the next one opens a search.
    SharedSearchText() = SearchText{};
  }
  void TearDown() override {
    DisarmErrorHandlerForTesting();
    ClearAudioLists();
    HeadlessKit::TearDown();
  }
  void WriteFiles(const std::vector<AudioRecord>& albums, const std::vector<SongRecord>& songs) {
    install.dir().write(kAlbumFileName, Bytes(albums));
    install.dir().write(kSongFileName, Bytes(songs));
  }
  std::vector<SongRecord> SavedSongs() const { return Records<SongRecord>(install.dir().read(kSongFileName)); }
  std::vector<AudioRecord> SavedAlbums() const { return Records<AudioRecord>(install.dir().read(kAlbumFileName)); }
  // This only queues the keys; nothing happens until RunAudioScreen reads them. It has to come
  // after the other keys of a script that is meant to end in a save.
  static void Leave() {
    HeadlessPushKey(AltLetterKey('X'));
    HeadlessPushKey('s');
  }
  testing::StagedInstall install;
};

TEST_F(AudioScreenTest, SongEntryNumbersTracksSideBySide) {
  WriteFiles({Album("Double Tape", 2, 1, 0)}, {});
  HeadlessPushKey(AltLetterKey('D'));  // Edit Songs: a new album's song entry
  for (const char* t : {"One", "Two", "Three"}) {
    HeadlessPushText(t);
    HeadlessPushKey(key::Tab);
    HeadlessPushText("0340");  // the time field's mask puts in the colon
    HeadlessPushKey(AltLetterKey('O'));
  }
  // Esc ends a side and opens the next one with its tracks counted from 1 again. Two discs of
  // format 1 make four sides, so it takes four Escs to finish, and the sides left empty store
  // nothing.
  HeadlessPushKey(key::Esc);  // side 1 ends
  HeadlessPushText("Four");
  HeadlessPushKey(AltLetterKey('O'));
  HeadlessPushKey(key::Esc);  // side 2
  HeadlessPushKey(key::Esc);  // side 3
  HeadlessPushKey(key::Esc);  // side 4
  Leave();
  RunAudioScreen();
  EXPECT_EQ(Keys(SavedSongs()), (std::vector<SongKey>{{1, 1, 1, "One"}, {1, 1, 2, "Two"}, {1, 1, 3, "Three"},
                                                       {1, 2, 1, "Four"}}));
  EXPECT_EQ(std::string(SavedSongs()[2].time, 5), "03:40");
  ASSERT_EQ(SavedAlbums().size(), 1u);
  EXPECT_EQ(SavedAlbums()[0].albumNumber, 1);
  EXPECT_EQ(HeadlessPending(), 0u);
}

// Runs the screen until the script is used up, and leaves it open to look at.
void RunUntilScriptEnds() { EXPECT_THROW(RunAudioScreen(), HeadlessScriptEnded); }

std::string Screen(int row, int col, int width) { return HeadlessText(row, col, width); }

// Whether some row of the screen holds `text`.
bool ScreenShows(const std::string& text) {
  for (int row = 1; row <= 25; ++row)
    if (HeadlessRowText(row).find(text) != std::string::npos) return true;
  return false;
}

TEST_F(AudioScreenTest, AnAlbumWithoutDiscsGetsNoSongsAndGivesItsNumberBack) {
  WriteFiles({Album("No Discs", 0, 1, 0), Album("Numbered", 1, 1, 7)}, {Song(7, 1, 1, "Kept")});
  HeadlessPushKey(AltLetterKey('D'));
  // The step runs when its turn in the queue comes, while the message is still on the bottom line.
  // After the run it would be too late to look, since the script goes on to leave the screen.
  HeadlessPushStep([] {
    // Nothing else would tell the user why no song form stays open.
    EXPECT_EQ(Screen(25, 2, 46), "Choose Discs first: Single, Double or Multiple");
  });
  Leave();
  RunAudioScreen();
  // The album was not numbered for good: it is saved with 0 again and the highest number is back
  // at the 7 of the other album, so no number is used up.
  EXPECT_EQ(SavedAlbums()[0].albumNumber, 0);
  EXPECT_EQ(AudioLists().highestAlbumNumber, 7);
}

TEST_F(AudioScreenTest, AMultipleAlbumAsksForOneToTwentyDiscs) {
  WriteFiles({Album("Box Set", 3, 2, 0)}, {});
  HeadlessPushKey(AltLetterKey('D'));
  HeadlessPushKey(key::CtrlY);
  HeadlessPushText("25");  // refused: asked again from 1
  HeadlessPushKey(AltLetterKey('O'));
  HeadlessPushKey(key::CtrlY);
  HeadlessPushText("3");
  HeadlessPushKey(AltLetterKey('O'));
  // With format 2, Compact Disc, each disc has one side, so 3 discs give three sides. Two Escs
  // pass the first two, the song goes to side 3 as track 1, and one more Esc ends the entry.
  HeadlessPushKey(key::Esc);
  HeadlessPushKey(key::Esc);
  HeadlessPushText("Last Disc");
  HeadlessPushKey(AltLetterKey('O'));
  HeadlessPushKey(key::Esc);
  Leave();
  RunAudioScreen();
  EXPECT_EQ(Keys(SavedSongs()), (std::vector<SongKey>{{1, 3, 1, "Last Disc"}}));
  EXPECT_EQ(HeadlessPending(), 0u);
}

TEST_F(AudioScreenTest, SongEntryStopsAtTheCapacityWithWhatItStored) {
  std::vector<SongRecord> songs;
  // This leaves exactly one free slot. The old songs belong to the first album, so the second one
  // has none and Alt+D opens song entry there instead of the editor.
  for (int i = 0; i < kSongCapacity - 1; ++i) songs.push_back(Song(1, 1, i + 1, "Old"));
  WriteFiles({Album("Full", 1, 1, 1), Album("New", 1, 1, 0)}, songs);
  HeadlessPushKey(key::PgDn);
  HeadlessPushKey(AltLetterKey('D'));
  HeadlessPushText("Fits");
  HeadlessPushKey(AltLetterKey('O'));
  HeadlessPushText("Too many");
  HeadlessPushKey(AltLetterKey('O'));
  // The script runs out while the screen waits for a key, and the exception leaves RunAudioScreen
  // without closing anything, so the message can still be read.
  RunUntilScriptEnds();
  EXPECT_TRUE(ScreenShows("Database is full."));
  EXPECT_EQ(SongCount(), kSongCapacity);
  EXPECT_EQ(Title(SongAt(kSongCapacity)), "Fits");
}

TEST_F(AudioScreenTest, TheEditorAddsOnTheBlankLineAndInserts) {
  WriteFiles({Album("Taped", 1, 1, 4)},
             {Song(4, 1, 1, "A"), Song(4, 1, 2, "B"), Song(4, 1, 3, "C"), Song(4, 2, 1, "D")});
  HeadlessPushKey(AltLetterKey('D'));  // the album has songs: the editor
  HeadlessPushKey(key::End);           // the blank line after the fourth song
  HeadlessPushKey(key::Enter);         // edit it: the cursor starts on the side
  HeadlessPushText("1");
  HeadlessPushKey(key::Tab);
  HeadlessPushText("4");
  HeadlessPushKey(key::Tab);
  HeadlessPushText("New");
  HeadlessPushKey(AltLetterKey('O'));
  HeadlessPushKey(key::Home);  // not a full list: stays on the blank line
  // The bar is on the fifth line, where the blank one was before New was added, so three steps up
  // reach the second line, B.
  HeadlessPushKey(key::Up);
  HeadlessPushKey(key::Up);
  HeadlessPushKey(key::Up);  // from New to B
  // The blank song takes B's track 2, and the songs after it on the same side move up by one: B to
  // 3, C to 4 and New from the typed 4 to 5. D is on side 2 and keeps track 1.
  HeadlessPushKey('i');      // a blank song before B
  HeadlessPushKey('o');      // done
  Leave();
  RunAudioScreen();
  EXPECT_EQ(Keys(SavedSongs()), (std::vector<SongKey>{{4, 1, 1, "A"},
                                                       {4, 1, 2, ""},
                                                       {4, 1, 3, "B"},
                                                       {4, 1, 4, "C"},
                                                       {4, 1, 5, "New"},
                                                       {4, 2, 1, "D"}}));
}

TEST_F(AudioScreenTest, TheEditorShowsTheSongsAndEndGoesToTheBlankLine) {
  WriteFiles({Album("Taped", 1, 1, 4)}, {Song(4, 1, 1, "A"), Song(4, 1, 2, "B"), Song(4, 2, 1, "C")});
  HeadlessPushKey(AltLetterKey('D'));
  HeadlessPushKey(key::End);
  RunUntilScriptEnds();
  // The first song is on row 5. The side, track, title and time stand in fixed columns, so the
  // whole row is compared with its blanks.
  EXPECT_EQ(Screen(5, 17, 48), "   1     1  A                             03:00 ");
  EXPECT_EQ(Screen(7, 17, 48), "   2     1  C                             03:00 ");
  // The bar is on row 8, the blank line after the third song.
  EXPECT_EQ(HeadlessAttr(8, 20), MakeAttr(Shell().colours.barForeground, Shell().colours.barBackground));
  // A line without the bar uses the same two colours the other way round, so the check on row 8
  // can't pass by accident on an ordinary line.
  EXPECT_EQ(HeadlessAttr(5, 20), MakeAttr(Shell().colours.barBackground, Shell().colours.barForeground));
  EXPECT_EQ(Screen(25, 2, 43), "Press bold letter to make slection.        ");
}

TEST_F(AudioScreenTest, AClickInTheEditorMovesTheBarToThatSong) {
  WriteFiles({Album("Taped", 1, 1, 4)}, {Song(4, 1, 1, "A"), Song(4, 1, 2, "B"), Song(4, 1, 3, "C")});
  HeadlessPushKey(AltLetterKey('D'));
  // Row 5 is the first song, so row 6 is B. Once B is deleted, A and C fill rows 5 and 6, which
  // makes row 7 the blank line for the second click.
  HeadlessPushClick(6, 30);  // B's line
  HeadlessPushKey('d');      // delete it: C moves up to track 2
  HeadlessPushClick(7, 30);  // the blank line just below the last song
  HeadlessPushKey('d');      // deletes nothing there
  HeadlessPushKey('o');
  Leave();
  RunAudioScreen();
  EXPECT_EQ(Keys(SavedSongs()), (std::vector<SongKey>{{4, 1, 1, "A"}, {4, 1, 2, "C"}}));
}

TEST_F(AudioScreenTest, ASongTitleFindsItsAlbumAndOpensTheSongList) {
  WriteFiles({Album("First", 1, 1, 1), Album("Second", 1, 1, 2)},
             {Song(1, 1, 1, "Opening"), Song(2, 1, 1, "Starlight", "03:40"), Song(2, 1, 2, "Other", "04:35")});
  HeadlessPushKey(AltLetterKey('S'));
  HeadlessPushKey('s');  // Search for Text...
  // Part of a title in small letters is enough to find Starlight. The search starts on the first
  // album, whose only song doesn't match, and has to move on to the second.
  HeadlessPushText("starl");
  HeadlessPushKey(AltLetterKey('O'));
  RunUntilScriptEnds();
  // The album panel and its songs with the side's time.
  EXPECT_EQ(Screen(5, 4, 30), "Second                        ");
  EXPECT_EQ(Screen(3, 37, 41), "                 Side 1                  ");
  EXPECT_EQ(Screen(4, 37, 40), "  1 Starlight                     03:40 ");
  // The side's time is the sum of its songs: 03:40 and 04:35 give 7 minutes and 75 seconds, shown
  // as 8 minutes 15.
  EXPECT_EQ(Screen(7, 37, 41), "            Time:        8 Min   15 Sec  ");
  EXPECT_TRUE(AudioSearch().endedOnSong);
  EXPECT_EQ(AudioLists().albums.current, 2);
}

// Any number of lines: the window shows 20 of them and scrolls to the last.
TEST_F(AudioScreenTest, ALongSongListSaysMoreAndScrollsToItsLastLine) {
  std::vector<SongRecord> songs;
  for (int i = 1; i <= 120; ++i) songs.push_back(Song(1, 1, i, ("Song " + std::to_string(i)).c_str()));
  WriteFiles({Album("Long", 1, 1, 1)}, songs);
  HeadlessPushKey(AltLetterKey('L'));
  // 123 lines in a window of 20 need 103 steps to reach the end, so the remaining keys also show
  // that scrolling stops at the last line. The 120 songs of 3 minutes are 360 minutes, the 6 hours
  // in the total.
  for (int i = 0; i < 130; ++i) HeadlessPushKey(key::Down);
  RunUntilScriptEnds();
  EXPECT_NE(HeadlessRowText(23).find(" MORE "), std::string::npos) << HeadlessRowText(23);
  // 1 heading, 120 songs, a blank line and the side's time: 123 lines, the
  // last at the window's bottom row.
  EXPECT_EQ(Screen(22, 37, 30), "            Time:  6 Hr  0 Min");
  EXPECT_EQ(Screen(20, 37, 12), " 120Song 120");  // a wide track keeps its digits
}

TEST_F(AudioScreenTest, EscInTheSortFormKeepsTheKeyAndKeepOrderOnlyNamesIt) {
  struct Case {
    std::uint16_t ending;
    int key;
    const char* first;
  };
  // Esc leaves key 1 and the order alone. Alt+K takes the new key 2 without moving an album, so
  // Alpha stays first, and Alt+S takes the key and sorts.
  for (const Case c : {Case{key::Esc, 1, "Alph"}, Case{AltLetterKey('K'), 2, "Alph"},
                       Case{AltLetterKey('S'), 2, "Beta"}}) {
    HeadlessReset();
    Shell().audioSortKey = 1;
    AudioRecord b = Album("Beta", 1, 1, 0);
    // Abe comes before Alpha's Artist, so sorting by artist puts Beta first and sorting by title
    // puts Alpha first. Without this the two orders would look the same.
    Put(b.artist, sizeof b.artist, "Abe");
    WriteFiles({Album("Alpha", 1, 1, 0), b}, {});
    HeadlessPushKey(AltLetterKey('E'));
    HeadlessPushKey('s');  // Sort Albums...
    HeadlessPushKey(key::Down);  // Artist
    HeadlessPushKey(c.ending);
    Leave();
    RunAudioScreen();
    EXPECT_EQ(Shell().audioSortKey, c.key);
    EXPECT_EQ(std::string(SavedAlbums()[0].title, 4), c.first);
  }
}

// List Songs on a new album stores it like every other command.
TEST_F(AudioScreenTest, ListingTheSongsOfANewAlbumKeepsIt) {
  WriteFiles({Album("Old", 1, 1, 1)}, {Song(1, 1, 1, "Song")});
  HeadlessPushKey(AltLetterKey('E'));
  HeadlessPushKey('a');  // Add Album
  HeadlessPushText("Brand New");
  HeadlessPushKey(AltLetterKey('L'));
  HeadlessPushKey(key::Esc);
  Leave();
  RunAudioScreen();
  ASSERT_EQ(SavedAlbums().size(), 2u);
  // The new album stays second although Brand New comes before Old by title: adding an album
  // doesn't sort the list again.
  EXPECT_EQ(std::string(SavedAlbums()[1].title, 9), "Brand New");
}

TEST_F(AudioScreenTest, TooManyAlbumsAreNotOpened) {
  const std::string big(201 * sizeof(AudioRecord), 'x');
  install.dir().write(kAlbumFileName, big);
  // The one key answers the message. The screen then returns by itself, so no keys for leaving are
  // queued, and the oversized file must come out unchanged.
  HeadlessPushKey(key::Enter);
  RunAudioScreen();
  EXPECT_EQ(install.dir().read(kAlbumFileName), big);
  EXPECT_EQ(HeadlessPending(), 0u);
}

TEST_F(AudioScreenTest, DeletingAnAlbumTakesItsSongs) {
  WriteFiles({Album("Alpha", 1, 1, 1), Album("Beta", 1, 1, 2)}, {Song(1, 1, 1, "A"), Song(2, 1, 1, "B")});
  HeadlessPushKey(AltLetterKey('E'));
  HeadlessPushKey('d');
  HeadlessPushKey('y');
  Leave();
  RunAudioScreen();
  ASSERT_EQ(SavedAlbums().size(), 1u);
  EXPECT_EQ(std::string(SavedAlbums()[0].title, 4), "Beta");
  // Beta's song keeps album number 2. The numbers tie songs to albums, so they don't close up when
  // an album goes, unlike the positions.
  EXPECT_EQ(Keys(SavedSongs()), (std::vector<SongKey>{{2, 1, 1, "B"}}));
}

TEST_F(AudioScreenTest, TheAlbumListShowsFiveAlbumsFromRowThree) {
  std::vector<AudioRecord> albums;
  for (const char* t : {"A1", "A2", "A3", "A4", "A5"}) albums.push_back(Album(t, 1, 1, 0));
  WriteFiles(albums, {});
  HeadlessPushKey(AltLetterKey('V'));
  HeadlessPushKey('a');
  // The five albums fit in the window, so neither PgDn nor End may scroll: the first stays on row
  // 3 and the row after the last is empty.
  HeadlessPushKey(key::PgDn);
  HeadlessPushKey(key::End);
  RunUntilScriptEnds();
  EXPECT_EQ(Screen(2, 2, 30), "Title                     Arti");
  EXPECT_EQ(Screen(3, 2, 2), "A1");
  EXPECT_EQ(Screen(7, 2, 2), "A5");
  EXPECT_EQ(Screen(8, 2, 2), "  ");
}

// The category text, one blank and the format text, whatever the category;
// the headings in the bar colours over the list's.
TEST_F(AudioScreenTest, TheAlbumListJoinsCategoryAndFormatUnderBarColouredHeadings) {
  AudioRecord none = Album("No category", 1, 2, 0);
  AudioRecord jazz = Album("Jazz on disc", 1, 2, 0);
  jazz.category = 6;
  WriteFiles({jazz, none}, {});
  HeadlessPushKey(AltLetterKey('V'));
  HeadlessPushKey('a');
  RunUntilScriptEnds();
  EXPECT_EQ(Screen(3, 54, 26), "Jazz        Compact Disc  ");
  // A category of 0 gives an empty text, not a padded one, so only the joining blank stands before
  // Compact Disc and the format moves left out of its usual column.
  EXPECT_EQ(Screen(4, 54, 26), " Compact Disc             ");
  const int bar = MakeAttr(Shell().colours.barForeground, Shell().colours.barBackground);
  const int list = MakeAttr(Shell().colours.barBackground, Shell().colours.barForeground);
  EXPECT_EQ(testing::AttrAt(2, 2), bar);
  EXPECT_EQ(testing::AttrAt(4, 2), list);  // the first line is the highlighted one
}

// A save that fails goes to the error handler; Cancel there is back on the
// screen with everything in memory.
TEST_F(AudioScreenTest, ACancelledSaveKeepsTheOldFilesAndTheListsInMemory) {
  struct Case {
    const char* operation;
    const char* name;
    int code;
  };
  for (const Case c : {Case{"write", kSongTempName, code::DiskFull}, Case{"rename", kSongTempName, code::PermissionDenied},
                       Case{"write", kAlbumTempName, code::DeviceIoError}}) {
    // Each round starts with an empty key queue, empty lists and both albums in the files, because
    // the round before ended in the middle of the screen with Alpha deleted in memory.
    HeadlessReset();
    ClearAudioLists();
    WriteFiles({Album("Alpha", 1, 1, 1), Album("Beta", 1, 1, 2)}, {Song(1, 1, 1, "A"), Song(2, 1, 1, "B")});
    const std::string oldAlbums = install.dir().read(kAlbumFileName), oldSongs = install.dir().read(kSongFileName);
    InjectFault(c.operation, c.name, c.code);
    HeadlessPushKey(AltLetterKey('E'));
    HeadlessPushKey('d');
    HeadlessPushKey('y');  // Alpha and its song go
    Leave();
    HeadlessPushKey('c');  // Cancel in the error handler
    HeadlessPushDelay(10);
    RunUntilScriptEnds();
    EXPECT_EQ(install.dir().read(kAlbumFileName), oldAlbums) << c.operation;
    EXPECT_EQ(install.dir().read(kSongFileName), oldSongs) << c.operation;
    EXPECT_FALSE(FileExists(kAlbumTempName) || FileExists(kSongTempName) || FileExists(kSaveMarkerName));
    // The usual key line at the bottom shows that Cancel led back to the screen, not out of the
    // program.
    EXPECT_EQ(Screen(25, 2, 32), "F1=Help  F2=Keys  PgUp/PgDn=Next") << c.operation;
    ClearFaults();
    // The run ended by an exception with the screen still open, so the kit has to be reset before
    // the next round draws its own.
    ResetKit();
    HeadlessReset();
    // A new visit would lose the deletion; this one still has it.
    EXPECT_EQ(AlbumCount(), 1);
  }
}

TEST_F(AudioScreenTest, LeavingAgainAfterACancelledSaveSaves) {
  WriteFiles({Album("Alpha", 1, 1, 1), Album("Beta", 1, 1, 2)}, {Song(1, 1, 1, "A"), Song(2, 1, 1, "B")});
  InjectFault("write", kSongTempName, code::DiskFull);
  HeadlessPushKey(AltLetterKey('E'));
  HeadlessPushKey('d');
  HeadlessPushKey('y');
  Leave();
  HeadlessPushKey('c');
  // No ClearFaults comes between the two attempts, so this relies on an injected fault failing one
  // write only. The second save then writes the same lists, with Alpha already gone.
  Leave();
  RunAudioScreen();
  ClearFaults();
  ASSERT_EQ(SavedAlbums().size(), 1u);
  EXPECT_EQ(Keys(SavedSongs()), (std::vector<SongKey>{{2, 1, 1, "B"}}));
  EXPECT_EQ(HeadlessPending(), 0u);
}

// A hang-up or termination saves what is open, as leaving would.
TEST_F(AudioScreenTest, ATerminationSavesTheLists) {
  Shell().audioSortKey = 0;  // the first visit sorts by title: the lists change
  WriteFiles({Album("Zebra", 1, 1, 0), Album("Alpha", 1, 1, 0)}, {});
  // The signal is pending before the screen opens, so no key is needed. Alpha coming first in the
  // saved file shows that the lists were loaded and sorted before the save.
  SimulateTerminationForTesting(SIGTERM);
  try {
    RunAudioScreen();
    ADD_FAILURE() << "the screen went on";
  } catch (const ProgramEnd& end) {
    // 128 plus the signal number is the status a shell reports for a program ended by a signal.
    EXPECT_EQ(end.status, 128 + SIGTERM);
  }
  // The simulated signal stays set until it is cleared, and it would end the next screen that
  // runs.
  SimulateTerminationForTesting(0);
  ASSERT_EQ(SavedAlbums().size(), 2u);
  EXPECT_EQ(std::string(SavedAlbums()[0].title, 5), "Alpha");
}

// The song form holds its song apart from the lists until OK: a hang-up
// while a title is typed there keeps it, as OK would, in song entry and in
// the editor alike; a blank form stores nothing.
TEST_F(AudioScreenTest, ATerminationInTheSongFormKeepsTheSongBeingTyped) {
  struct Case {
    const char* name;
    std::vector<SongRecord> songs;
    std::vector<const char*> keysBefore;  // up to the form, at the title
    const char* typed;
    std::vector<SongKey> saved;
  };
  const Case cases[] = {
      {"song entry", {}, {}, "Half Typ", {{1, 1, 1, "Half Typ"}}},
      {"editor", {Song(4, 1, 1, "A")}, {"end", "enter", "1", "tab", "2", "tab"}, "Half Typ",
       {{4, 1, 1, "A"}, {4, 1, 2, "Half Typ"}}},
      {"blank form", {}, {}, "", {}},
  };
  for (const Case& c : cases) {
    // An album without songs starts at number 0 and Alt+D opens song entry, which numbers it 1, as
    // the saved keys expect. With a song it already has number 4 and the editor opens.
    WriteFiles({Album("Taped", 1, 1, c.songs.empty() ? 0 : 4)}, c.songs);
    HeadlessPushKey(AltLetterKey('D'));
    // The loop copies each name into a std::string so that the comparisons below look at the text
    // and not at pointers. Whatever is not a key name is typed, such as the side and the track.
    for (const std::string k : c.keysBefore) {
      if (k == "end") HeadlessPushKey(key::End);
      else if (k == "enter") HeadlessPushKey(key::Enter);
      else if (k == "tab") HeadlessPushKey(key::Tab);
      else HeadlessPushText(k);
    }
    HeadlessPushText(c.typed);
    // The hang-up is queued behind the typed text, so it arrives while the title is in the form
    // and OK has not been pressed.
    HeadlessPushStep([] { SimulateTerminationForTesting(SIGHUP); });
    try {
      RunAudioScreen();
      ADD_FAILURE() << c.name << ": the screen went on";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.status, 128 + SIGHUP) << c.name;
    } catch (const HeadlessScriptEnded&) {
      ADD_FAILURE() << c.name << ": the screen waited for more keys";
    }
    SimulateTerminationForTesting(0);
    EXPECT_EQ(Keys(SavedSongs()), c.saved) << c.name;
    ResetKit();
    HeadlessReset();
    ClearAudioLists();
  }
}

TEST_F(AudioScreenTest, TooLittleRoomAsksForAnotherDiskAndCancelKeepsBothFiles) {
  WriteFiles({Album("Alpha", 1, 1, 1), Album("Beta", 1, 1, 2)}, {Song(1, 1, 1, "A"), Song(2, 1, 1, "B")});
  const std::string oldAlbums = install.dir().read(kAlbumFileName), oldSongs = install.dir().read(kSongFileName);
  // One album and one song are left to save, 128 + 42 = 170 bytes, so 100 free bytes are too few.
  // Retry changes nothing about that, and the question comes again.
  SetDiskFreeForTesting(100);
  HeadlessPushKey(AltLetterKey('E'));
  HeadlessPushKey('d');
  HeadlessPushKey('y');
  Leave();
  HeadlessPushKey('r');  // Retry: still too little room
  RunUntilScriptEnds();
  SetDiskFreeForTesting(std::nullopt);
  EXPECT_TRUE(ScreenShows("Disk Full. Enter another disk to save data."));
  EXPECT_EQ(install.dir().read(kAlbumFileName), oldAlbums);
  EXPECT_EQ(install.dir().read(kSongFileName), oldSongs);
}

TEST_F(AudioScreenTest, PgDnOnTheTwoHundredthAlbumStoresItAndStays) {
  std::vector<AudioRecord> albums;
  // Counting from 1000 gives all titles the same length, so their text order is also their number
  // order; A10 would otherwise come before A2.
  for (int i = 0; i < kAlbumCapacity; ++i) albums.push_back(Album(("A" + std::to_string(1000 + i)).c_str(), 1, 1, 0));
  WriteFiles(albums, {});
  // These 199 keys lead from album 1 to album 200. In a shorter list one more would open a blank
  // album after the last, but here there is no slot for it, so the position must stay.
  for (int i = 1; i < kAlbumCapacity; ++i) HeadlessPushKey(key::PgDn);
  HeadlessPushKey(key::PgDn);
  RunUntilScriptEnds();
  EXPECT_TRUE(ScreenShows("AudioFile database is full."));
  EXPECT_EQ(AudioLists().albums.current, kAlbumCapacity);
  EXPECT_EQ(AlbumCount(), kAlbumCapacity);
}

TEST_F(AudioScreenTest, TheSongListIsInTitleOrderAndTheSongsStayInAlbumOrder) {
  WriteFiles({Album("First", 1, 1, 1), Album("Second", 1, 1, 2)},
             {Song(1, 1, 1, "Zulu"), Song(1, 1, 2, "Alpha"), Song(2, 1, 1, "Mike"), Song(9, 1, 1, "Lost")});
  HeadlessPushKey(AltLetterKey('V'));
  HeadlessPushKey('s');  // Song List
  RunUntilScriptEnds();
  EXPECT_EQ(Screen(2, 2, 60), "Song Title                Artist                    Title   ");
  EXPECT_EQ(Screen(3, 2, 60), "Alpha                     Artist                    First   ");
  EXPECT_EQ(Screen(4, 2, 60), "Lost                                                        ");
  EXPECT_EQ(Screen(5, 2, 60), "Mike                      Artist                    Second  ");
  EXPECT_EQ(Screen(6, 2, 60), "Zulu                      Artist                    First   ");
  std::vector<std::string> order;
  // The list on the screen is in title order, while the songs in memory keep the order of the
  // file. Sorting them in place would break up the sides and tracks of the albums.
  for (int i = 1; i <= SongCount(); ++i) order.push_back(Title(SongAt(i)));
  EXPECT_EQ(order, (std::vector<std::string>{"Zulu", "Alpha", "Mike", "Lost"}));
}

TEST_F(AudioScreenTest, AddingToAFullListSaysSo) {
  std::vector<AudioRecord> albums;
  for (int i = 0; i < kAlbumCapacity; ++i) albums.push_back(Album(("A" + std::to_string(1000 + i)).c_str(), 1, 1, 0));
  WriteFiles(albums, {});
  HeadlessPushKey(AltLetterKey('E'));
  // There is no free slot for a blank album, so the position stays on the first album and the
  // count stays as it was.
  HeadlessPushKey('a');  // Add: the list is full
  RunUntilScriptEnds();
  EXPECT_TRUE(ScreenShows("AudioFile database is full."));
  EXPECT_EQ(AlbumCount(), kAlbumCapacity);
  EXPECT_EQ(AudioLists().albums.current, 1);
}

TEST_F(AudioScreenTest, TheReportOnTheScreenShowsTheAlbumsAndTheirSongs) {
  WriteFiles({Album("Alpha", 1, 1, 1)}, {Song(1, 1, 1, "First"), Song(1, 1, 2, "Second"), Song(1, 2, 1, "Third")});
  HeadlessPushKey(AltLetterKey('V'));
  HeadlessPushKey('f');  // Full Report on Screen
  HeadlessPushKey('y');  // with the songs
  RunUntilScriptEnds();
  EXPECT_EQ(Screen(1, 1, 37), "     AudioFile Report Sorted by: Titl");
  EXPECT_EQ(Screen(2, 1, 10), "     -----");
  EXPECT_EQ(Screen(3, 1, 10), "     Alpha");
  // The songs follow directly on the three lines of the album, and side 2 comes right below side
  // 1. The gaps that the printed report puts there take no row on the screen.
  EXPECT_EQ(Screen(6, 1, 28), "     1.First * 2.Second     ");
  EXPECT_EQ(Screen(7, 1, 18), "     1.Third      ");
  EXPECT_EQ(Screen(25, 1, 28), " Esc=Cancel  Enter=Continue ");
}

}  // namespace
}  // namespace tally
