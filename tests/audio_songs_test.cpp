// AudioFile's rules without the screen: sides for entry, playing times and
// the song list display's lines, the editor's copy and bar, search and the
// five sort keys.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "audio/audio_lists.h"
#include "audio/audio_search.h"
#include "audio/audio_tables.h"
#include "audio/play_time.h"
#include "audio/song_editor.h"
#include "audio/song_entry.h"
#include "audio/song_list_copy.h"
#include "audio/song_list_display.h"
#include "tests/support/text_field.h"
#include "ui/terminal/key_codes.h"

namespace tally {
namespace {

using testing::Put;

// Slots count from 1, so the count goes up first and the new album takes the slot of that number.
// The number passed in is stored as given and needn't match the slot: the sort test passes 0
// throughout. Callers go on writing through the returned reference, and the display test still
// uses it after another album has been added.
AudioRecord& AddAlbum(const char* title, int number, const char* artist = "Artist") {
  AudioRecord& r = AlbumAt(++AudioLists().albums.count);
  r = AudioRecord{};
  Put(r.title, sizeof r.title, title);
  Put(r.artist, sizeof r.artist, artist);
  Put(r.producer, sizeof r.producer, "");
  Put(r.memo, sizeof r.memo, "");
  Put(r.year, sizeof r.year, "");
  r.albumNumber = static_cast<std::int16_t>(number);
  return r;
}

// Songs are appended in call order and nothing here sorts them, so a test must add them in the
// order it wants in the list.
void AddSong(int album, int side, int track, const char* title, const char* time = "03:00") {
  SongRecord& s = SongAt(++AudioLists().songs.count);
  s = BlankSong();
  Put(s.songTitle, sizeof s.songTitle, title);
  // Copies exactly five bytes with no terminator, so the time must be at least five characters
  // long; shorter times are padded by the caller, as in "3:5  ".
  std::memcpy(s.time, time, 5);
  s.albumNumber = static_cast<std::int16_t>(album);
  s.side = static_cast<std::int16_t>(side);
  s.track = static_cast<std::int16_t>(track);
}

// The title is taken by field size, not up to a terminator, so the padding has to come off before
// comparing. A blank song gives an empty title, which is why an inserted line reads "5/1/2 " in
// the expected lists.
std::string Title(const SongRecord& s) {
  std::string t(s.songTitle, sizeof s.songTitle);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// "album/side/track title" of the whole song list.
std::vector<std::string> SongList() {
  std::vector<std::string> out;
  for (int i = 1; i <= SongCount(); ++i) {
    const SongRecord& s = SongAt(i);
    out.push_back(std::to_string(s.albumNumber) + "/" + std::to_string(s.side) + "/" + std::to_string(s.track) + " " +
                  Title(s));
  }
  return out;
}

// A display line as text: its pieces placed at their columns.
std::string LineText(const DisplayLine& line) {
  std::string s;
  for (const DisplayPiece& p : line) {
    // Columns count from 1. A piece at column 3 on an empty line first pads it to two characters
    // and then starts at index 2. A piece that starts inside text already placed overwrites it, so
    // the order of the pieces matters. A column below 1 would wrap round to a huge size.
    if (s.size() < static_cast<std::size_t>(p.col - 1)) s.resize(static_cast<std::size_t>(p.col - 1), ' ');
    s.replace(static_cast<std::size_t>(p.col - 1), p.text.size(), p.text);
  }
  return s;
}

std::vector<std::string> DisplayOf(const AudioRecord& album) {
  std::vector<std::string> out;
  for (const DisplayLine& l : SongListLines(album)) out.push_back(LineText(l));
  return out;
}

// The lists and the search state are global, so both are reset before each test and the lists are
// emptied again afterwards. Without this, songs and search positions would carry over from one
// test to the next.
class AudioSongs : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearAudioLists();
    AudioSearch() = AudioSearchState{};
  }
  void TearDown() override { ClearAudioLists(); }
};

TEST_F(AudioSongs, SidesForEntryFromDiscsAndFormat) {
  struct Case {
    int discs, format, sides;
  };
  // Format 2 gives one side per disc and the other formats tried give two, so two discs make 2 or
  // 4 sides. No discs means no sides in either format.
  for (const Case c : {Case{1, 2, 1}, Case{1, 1, 2}, Case{1, 4, 2}, Case{2, 2, 2}, Case{2, 1, 4}, Case{0, 2, 0},
                       Case{0, 1, 0}}) {
    AudioRecord a{};
    a.discs = static_cast<std::int16_t>(c.discs);
    a.format = static_cast<std::int16_t>(c.format);
    EXPECT_EQ(SidesForEntry(a), c.sides) << c.discs << " " << c.format;
    EXPECT_STREQ(DivisionWord(a), c.format == 2 ? "Disc" : "Side");
  }
}

TEST_F(AudioSongs, PlayingTimesAreReadByTheNumberRule) {
  struct Case {
    const char* time;
    int minutes, seconds;
  };
  // The parts are split at the colon, not at fixed columns: "3:5  " still gives 5 seconds. Blanks
  // and letters count as 0, "0340 " without a colon gives 3 minutes and no seconds, and 99:99 is
  // kept as it stands, without a carry.
  for (const Case c : {Case{"03:40", 3, 40}, Case{" 3:05", 3, 5}, Case{"3:5  ", 3, 5}, Case{"  :  ", 0, 0},
                       Case{"59:50", 59, 50}, Case{"ab:cd", 0, 0}, Case{"0340 ", 3, 0}, Case{"99:99", 99, 99}}) {
    SongRecord s = BlankSong();
    std::memcpy(s.time, c.time, 5);
    const PlayTime t = SongPlayTime(s);
    EXPECT_EQ(t.minutes, c.minutes) << c.time;
    EXPECT_EQ(t.seconds, c.seconds) << c.time;
  }
  // Totals carry and never overflow, however many long songs a side has.
  PlayTime total;
  for (int i = 0; i < 3000; ++i) AddPlayTime(total, {0, 99, 99});
  // Each song is 99 * 60 + 99 = 6039 seconds, so 3000 of them make 18,117,000 seconds, or 5032
  // whole hours. The minutes alone would add up to 297,000 without the carry, more than 16 bits
  // can hold.
  EXPECT_EQ(total.hours, 3000 * (99 * 60 + 99) / 3600);
  EXPECT_LT(total.minutes, 60);
  EXPECT_LT(total.seconds, 60);
}

TEST_F(AudioSongs, TheDisplayShowsSideTimesAndTheTotal) {
  struct Case {
    const char* what;
    std::vector<SongRecord> songs;
    std::vector<std::string> lines;
  };
  // The album number is fixed at 2 to match the album "This" that the loop below displays.
  auto song = [](int side, int track, const char* title, const char* time) {
    SongRecord s = BlankSong();
    Put(s.songTitle, sizeof s.songTitle, title);
    std::memcpy(s.time, time, 5);
    s.albumNumber = 2;
    s.side = static_cast<std::int16_t>(side);
    s.track = static_cast<std::int16_t>(track);
    return s;
  };
  // Number and title fill 9 columns; 24 blanks and the one before the time bring the time to
  // column 35.
  const std::string t29(24, ' ');  // after a five-letter title
  // Seconds and minutes carry: 59:50 and 00:20 make 1 Hr 0 Min 10 Sec, and with side 1's 8:15 the
  // total is 1:08:25. Zero hours are left out. The total line appears once side 2 has songs, even
  // if side 1 has none; an empty side 1 keeps its heading but gets no time line.
  const std::vector<Case> cases = {
      {"one side",
       {song(1, 1, "First", "03:40"), song(1, 2, "Other", "04:35")},
       {"                 Side 1", "  1 First" + t29 + " 03:40", "  2 Other" + t29 + " 04:35", "",
        "            Time:        8 Min   15 Sec"}},
      {"two sides, an hour in all",
       {song(1, 1, "First", "03:40"), song(1, 2, "Other", "04:35"), song(2, 1, "Third", "59:50"),
        song(2, 2, "Forth", "00:20")},
       {"                 Side 1", "  1 First" + t29 + " 03:40", "  2 Other" + t29 + " 04:35", "",
        "            Time:        8 Min   15 Sec", "", "", "                 Side 2",
        "  1 Third" + t29 + " 59:50", "  2 Forth" + t29 + " 00:20", "",
        "            Time:  1 Hr  0 Min   10 Sec", "", "      Total Time:  1 Hr  8 Min   25 Sec"}},
      {"short songs",
       {song(1, 1, "First", "00:50"), song(1, 2, "Other", "00:20"), song(2, 1, "Third", "00:50"),
        song(2, 2, "Forth", "00:20")},
       {"                 Side 1", "  1 First" + t29 + " 00:50", "  2 Other" + t29 + " 00:20", "",
        "            Time:        1 Min   10 Sec", "", "", "                 Side 2",
        "  1 Third" + t29 + " 00:50", "  2 Forth" + t29 + " 00:20", "",
        "            Time:        1 Min   10 Sec", "", "      Total Time:        2 Min   20 Sec"}},
      {"side 2 only",
       {song(2, 1, "Third", "01:00")},
       {"                 Side 1", "", "", "", "                 Side 2", "  1 Third" + t29 + " 01:00", "",
        "            Time:        1 Min   0 Sec", "", "      Total Time:        1 Min   0 Sec"}},
      {"no songs", {}, {"                 Side 1", ""}},
  };
  for (const Case& c : cases) {
    // The album stands between two others that have songs of their own, so a display that runs
    // past its own songs at either end fails the comparison.
    ClearAudioLists();
    AddAlbum("Before", 1);
    AudioRecord& album = AddAlbum("This", 2);
    AddAlbum("After", 3);
    AddSong(1, 1, 1, "Not this");
    for (const SongRecord& s : c.songs) SongAt(++AudioLists().songs.count) = s;
    AddSong(3, 1, 1, "Nor this");
    EXPECT_EQ(DisplayOf(album), c.lines) << c.what;
  }
}

// The songs of album 5 in the editor's copy, by the operations done on it.
TEST_F(AudioSongs, TheEditorRenumbersOnlyTheSameSide) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table can't capture anything and must work
    // from the copy alone.
    void (*edit)(SongListCopy&);
    std::vector<std::string> list;
  };
  const std::vector<Case> cases = {
      {"insert before track 2 of side 1", [](SongListCopy& c) { InsertBlankSong(c, 2); },
       {"1/1/1 Other", "5/1/1 A", "5/1/2 ", "5/1/3 B", "5/1/4 C", "5/2/1 D", "5/2/2 E", "9/1/1 Later"}},
      {"delete the last song of side 1", [](SongListCopy& c) { DeleteSong(c, 3); },
       {"1/1/1 Other", "5/1/1 A", "5/1/2 B", "5/2/1 D", "5/2/2 E", "9/1/1 Later"}},
      {"delete the first song of side 1", [](SongListCopy& c) { DeleteSong(c, 1); },
       {"1/1/1 Other", "5/1/1 B", "5/1/2 C", "5/2/1 D", "5/2/2 E", "9/1/1 Later"}},
      {"a fourth song on the blank line",
       [](SongListCopy& c) {
         // The album number isn't set here, yet the list expects 5/1/4, so the editor has to
         // supply it. The song is stored at the line after the last one but must end up behind C,
         // ahead of side 2.
         SongRecord s = BlankSong();
         s.side = 1;
         s.track = 4;
         Put(s.songTitle, sizeof s.songTitle, "New");
         StoreEditedSong(c, c.count() + 1, s);
       },
       {"1/1/1 Other", "5/1/1 A", "5/1/2 B", "5/1/3 C", "5/1/4 New", "5/2/1 D", "5/2/2 E", "9/1/1 Later"}},
      {"a side changed from 1 to 2",
       [](SongListCopy& c) {
         // Slot 1 is the first song, A; the copy counts from 1 like the lists. Moving A to side 2
         // leaves B and C at tracks 2 and 3: a change of side doesn't close the gap, while a
         // deletion does.
         SongRecord s = c.songs[1];
         s.side = 2;
         s.track = 3;
         StoreEditedSong(c, 1, s);
       },
       {"1/1/1 Other", "5/1/2 B", "5/1/3 C", "5/2/1 D", "5/2/2 E", "5/2/3 A", "9/1/1 Later"}},
      {"every song deleted",
       [](SongListCopy& c) {
         while (c.count() > 0) DeleteSong(c, 1);
       },
       {"1/1/1 Other", "9/1/1 Later"}},
      {"nothing on the blank line",
       [](SongListCopy& c) {
         InsertBlankSong(c, c.count() + 1);
         DeleteSong(c, c.count() + 1);
       },
       {"1/1/1 Other", "5/1/1 A", "5/1/2 B", "5/1/3 C", "5/2/1 D", "5/2/2 E", "9/1/1 Later"}},
  };
  for (const Case& c : cases) {
    ClearAudioLists();
    AddSong(1, 1, 1, "Other");
    // SongCount() is read before the song is added. With "Other" already in the list it gives 1, 2
    // and 3, which are just the tracks wanted for A, B and C.
    for (const char* t : {"A", "B", "C"}) AddSong(5, 1, SongCount(), t);
    AddSong(5, 2, 1, "D");
    AddSong(5, 2, 2, "E");
    AddSong(9, 1, 1, "Later");
    SongListCopy copy = CopyAlbumSongs(5);
    ASSERT_EQ(copy.count(), 5);
    c.edit(copy);
    // The edited songs must fit back between albums 1 and 9 even when their number has changed:
    // the list starts with 7 songs, an insert makes it 8, and deleting them all leaves 2.
    WriteBackSongs(copy);
    EXPECT_EQ(SongList(), c.list) << c.what;
  }
}

TEST_F(AudioSongs, TheEditorCopyStopsAtTheCapacity) {
  AddSong(1, 1, 1, "Only");
  // The count is set directly instead of filling the list, leaving one free place. The limit
  // applies to the whole list: album 1 is tiny, yet a single insert uses up the room.
  AudioLists().songs.count = kSongCapacity - 1;
  SongListCopy copy = CopyAlbumSongs(1);
  EXPECT_TRUE(CopyCanGrow(copy));
  InsertBlankSong(copy, 1);
  EXPECT_FALSE(CopyCanGrow(copy));
}

TEST_F(AudioSongs, TheEditorBarMoves) {
  struct Case {
    const char* what;
    EditorView from;
    // Includes the blank line after the last song, so 3 songs make 4 lines.
    int lines;
    std::uint16_t key;
    EditorView to;
  };
  const EditorView top{1, 0};
  for (const Case c : {Case{"End with 3 songs: row 8", top, 4, key::End, {1, 3}},
                       Case{"End with 30 songs: the blank line on row 20", top, 31, key::End, {16, 15}},
                       Case{"End on the blank line stays", {1, 3}, 4, key::End, {1, 3}},
                       Case{"Down stops at the blank line", {1, 3}, 4, key::Down, {1, 3}},
                       Case{"Down on row 20 scrolls", {1, 15}, 31, key::Down, {2, 15}},
                       Case{"Up on row 5 scrolls back", {4, 0}, 31, key::Up, {3, 0}},
                       Case{"Up at song 1 stays", top, 31, key::Up, top},
                       Case{"PgDn keeps the row, not past the end", {1, 4}, 31, key::PgDn, {16, 4}},
                       Case{"PgDn needs a full list", top, 10, key::PgDn, top},
                       Case{"PgUp not before song 1", {10, 4}, 31, key::PgUp, {1, 4}},
                       Case{"Home needs a full list", {1, 3}, 10, key::Home, {1, 3}},
                       Case{"Home", {12, 6}, 31, key::Home, top}}) {
    const EditorView v = MoveEditorBar(c.from, c.lines, c.key);
    EXPECT_EQ(v.first, c.to.first) << c.what;
    EXPECT_EQ(v.barLine, c.to.barLine) << c.what;
  }
}

TEST_F(AudioSongs, SearchWalksTheAlbumsThenTheSongs) {
  // A match must start the field and ignores case: "STAR Trek" is found by "sta", "The Stars" is
  // not. Album numbers equal the slots here, so the results read the same either way.
  AudioRecord& a = AddAlbum("STAR Trek", 1);
  AddAlbum("Greatest Hits", 2, "The Stars");  // a leading article: no match
  AudioRecord& c = AddAlbum("Quiet", 3);
  Put(c.producer, sizeof c.producer, "Starling");
  AudioRecord& d = AddAlbum("Loud", 4);
  Put(d.memo, sizeof d.memo, "stardust edition");
  (void)a;
  AddSong(2, 1, 1, "Starman");
  AddSong(3, 1, 1, "Stardust");
  AddSong(4, 1, 1, "Nothing");
  // No album has number 7, so this song must be passed over: the search gives 0 after album 3.
  AddSong(7, 1, 1, "Stars of a lost album");
  // Album 1, 3, 4 by title, producer and memo; then the songs' albums 2 and 3.
  std::vector<int> found;
  std::vector<bool> onSong;
  AudioSearch() = AudioSearchState{};
  for (int i = 0; i < 7; ++i) {
    // Moves on from the previous hit before searching again. The sixth call gives 0 at the end,
    // and the seventh starts over at album 1.
    if (i > 0) StepPastLastMatch();
    found.push_back(FindNextMatch("sta"));
    onSong.push_back(AudioSearch().endedOnSong);
  }
  EXPECT_EQ(found, (std::vector<int>{1, 3, 4, 2, 3, 0, 1}));
  EXPECT_EQ(onSong, (std::vector<bool>{false, false, false, true, true, false, false}));
  // The search text is longer than the title it begins with, and that is no match.
  EXPECT_EQ(FindNextMatch("Greatest Hits and more than that"), 0);
}

TEST_F(AudioSongs, TheFiveSortKeysAndTheirTies) {
  struct SortFields {
    const char *title, *artist, *year;
    int format, category;
  };
  // Ties are broken by artist and then title: under key 4 the two albums of 1980 come as Zorro by
  // Abe, then Alpha by Zed. Capitals sort before small letters, so "alpha" follows "Zorro", and a
  // blank year comes before 1980.
  const std::vector<SortFields> albums = {{"alpha", "Zed", "1990", 2, 3}, {"Zorro", "Abe", "1980", 1, 3},
                                    {"Beta", "Abe", "    ", 2, 1},  {"Alpha", "Zed", "1980", 1, 2},
                                    {"Gamma", "Abe", "1990", 2, 1}};
  struct Case {
    int key;
    std::vector<std::string> order;
  };
  for (const Case& c : {Case{1, {"Alpha", "Beta", "Gamma", "Zorro", "alpha"}},
                        Case{2, {"Beta", "Gamma", "Zorro", "Alpha", "alpha"}},
                        Case{3, {"Zorro", "Alpha", "Beta", "Gamma", "alpha"}},
                        Case{4, {"Beta", "Zorro", "Alpha", "Gamma", "alpha"}},
                        Case{5, {"Beta", "Gamma", "Alpha", "Zorro", "alpha"}},
                        Case{0, {"Alpha", "Beta", "Gamma", "Zorro", "alpha"}}}) {
    ClearAudioLists();
    for (const SortFields& s : albums) {
      AudioRecord& r = AddAlbum(s.title, 0, s.artist);
      std::memcpy(r.year, s.year, 4);
      r.format = static_cast<std::int16_t>(s.format);
      r.category = static_cast<std::int16_t>(s.category);
    }
    SortAlbums(c.key);
    std::vector<std::string> order;
    for (int i = 1; i <= AlbumCount(); ++i) {
      std::string t(AlbumAt(i).title, sizeof AlbumAt(i).title);
      // Cuts the padded title at its first blank, which works because these titles are single
      // words.
      order.push_back(t.substr(0, t.find(' ')));
    }
    EXPECT_EQ(order, c.order) << "key " << c.key;
  }
  // Keys outside 1 to 5 become 0, and key 0 sorts by title just as key 1 does.
  EXPECT_EQ(ValidAudioSortKey(6), 0);
  EXPECT_EQ(ValidAudioSortKey(-1), 0);
  EXPECT_EQ(ValidAudioSortKey(5), 5);
}

}  // namespace
}  // namespace tally
