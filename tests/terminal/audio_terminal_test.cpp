// AudioFile in a real terminal: a user's visit from a new album to its songs
// and back, and kills in the middle of the two-file save.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/audio_files.h"
#include "audio/audio_record.h"
#include "audio/song_record.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_field.h"
#include "tests/terminal/support/first_start.h"

namespace tally::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 8000;  // the sanitized build starts slower
const std::string kAudioStatus = "F1=Help  F2=Keys  PgUp/PgDn=Next";

using testing::Put;

std::string Trimmed(const char* field, std::size_t width) {
  std::string s(field, width);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

template <class Record>
std::vector<Record> Records(const std::string& bytes) {
  std::vector<Record> out(bytes.size() / sizeof(Record));
  if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(Record));
  return out;
}

template <class Record>
std::string Bytes(const std::vector<Record>& records) {
  return std::string(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(Record));
}

class AudioTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    exe = StageProgram(dir.path());
    ASSERT_FALSE(exe.empty()) << "the staged tally is missing";
  }
  // From a first start to the AudioFile screen.
  void EnterAudioFile() {
    ASSERT_TRUE(StartAtMainMenu(t, exe, dir.path(), kWaitMs)) << ScreenText(t);
    TypeChar(t, 'a');
    ASSERT_TRUE(WaitForRowText(t, 25, kAudioStatus, kWaitMs)) << ScreenText(t);
    ASSERT_TRUE(WaitForQuiet(t, 50));
  }
  // Alt-O is ESC O, which also begins the keys of F1 to F4, and a lone Esc
  // is told from the start of a key sequence only after a pause: as a
  // person's would, the next key waits until the screen has answered this one.
  void Alt(char letter) {
    ASSERT_NO_FATAL_FAILURE(Answered([&] { TypeChar(t, static_cast<unsigned char>(letter), VTERM_MOD_ALT); }));
  }
  void Esc() {
    ASSERT_NO_FATAL_FAILURE(Answered([&] { TypeKey(t, VTERM_KEY_ESCAPE); }));
    Settle();
  }
  // Above the status line, where the clock ticks.
  std::string Drawn() const {
    std::string s;
    for (int row = 1; row < 25; ++row) s += RowText(t, row) + "\n";
    return s;
  }
  template <class Type>
  void Answered(Type type) {
    Settle();  // what earlier keys drew is not taken for the answer
    const std::string before = Drawn();
    type();
    ASSERT_TRUE(WaitUntil(t, [&] { return Drawn() != before; }, kWaitMs)) << ScreenText(t);
  }
  void Settle() { ASSERT_TRUE(WaitForQuiet(t, 40, kWaitMs)); }
  TempDir dir;
  std::string exe;
  PtyTerminal t;
};

TEST_F(AudioTerminal, AUserEntersADoubleCassetteAndEditsItsSongs) {
  ASSERT_NO_FATAL_FAILURE(EnterAudioFile());
  TypeText(t, "Tape One");
  ClickAt(t, 10, 31);  // Double
  ClickAt(t, 13, 19);  // Cassette Tape
  Settle();
  Alt('D');  // Edit Songs: the new album's song entry, side 1 of 4
  ASSERT_TRUE(WaitForRowText(t, 25, "Enter song titles then press <Esc> to Cancel", kWaitMs)) << ScreenText(t);
  Settle();
  for (const auto& [title, time] : std::vector<std::pair<std::string, std::string>>{{"Side A One", "0340"},
                                                                                  {"Side A Two", "0435"}}) {
    TypeText(t, title);
    TypeKey(t, VTERM_KEY_TAB);
    TypeText(t, time);
    Alt('O');
    Settle();
  }
  Esc();
  TypeText(t, "Side B One");
  TypeKey(t, VTERM_KEY_TAB);
  TypeText(t, "5950");
  Alt('O');
  Settle();
  for (int side = 2; side <= 4; ++side) Esc();
  ASSERT_TRUE(WaitForRowText(t, 25, " F1=Help  F2=Keys  PgUp/Dn=Next", kWaitMs)) << ScreenText(t);

  Alt('L');  // the song list with its times
  ASSERT_TRUE(WaitForText(t, "Total Time:", kWaitMs)) << ScreenText(t);
  Settle();
  const std::string screen = ScreenText(t);
  EXPECT_NE(screen.find("Time:        8 Min   15 Sec"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Total Time:  1 Hr  8 Min   5 Sec"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Side A Two"), std::string::npos) << screen;
  Esc();

  Alt('D');  // the album has songs now: the editor
  ASSERT_TRUE(WaitForRowText(t, 25, " Press bold letter to make slection.", kWaitMs)) << ScreenText(t);
  Settle();
  TypeChar(t, 'i');  // a blank song before the first
  Settle();
  TypeKey(t, VTERM_KEY_ENTER);  // edit it
  Settle();
  TypeText(t, "Inserted");
  Alt('O');
  Settle();
  TypeChar(t, 'o');  // done
  Settle();

  Alt('S');
  TypeChar(t, 's');  // search for a song title
  Settle();
  TypeText(t, "side b");
  Alt('O');
  ASSERT_TRUE(WaitForText(t, "Side B One", kWaitMs)) << ScreenText(t);
  ASSERT_TRUE(WaitForText(t, "Tape One", kWaitMs)) << ScreenText(t);
  Settle();
  Esc();

  Alt('X');
  TypeChar(t, 's');  // save and return to the main menu
  ASSERT_TRUE(WaitForText(t, "Quit", kWaitMs)) << ScreenText(t);
  Settle();
  TypeChar(t, 'q');
  ASSERT_TRUE(WaitForText(t, "Are you sure you want to Quit?", kWaitMs)) << ScreenText(t);
  Settle();
  TypeChar(t, 'y');
  ASSERT_TRUE(WaitForExit(t, kWaitMs));

  const auto albums = Records<AudioRecord>(dir.read(kAlbumFileName));
  ASSERT_EQ(albums.size(), 1u);
  EXPECT_EQ(Trimmed(albums[0].title, sizeof albums[0].title), "Tape One");
  EXPECT_EQ(albums[0].discs, 2);
  EXPECT_EQ(albums[0].format, 1);
  EXPECT_EQ(albums[0].albumNumber, 1);
  const auto songs = Records<SongRecord>(dir.read(kSongFileName));
  std::vector<std::string> got;
  for (const SongRecord& s : songs)
    got.push_back(std::to_string(s.albumNumber) + "/" + std::to_string(s.side) + "/" + std::to_string(s.track) + " " +
                  Trimmed(s.songTitle, sizeof s.songTitle) + " " + std::string(s.time, 5));
  EXPECT_EQ(got, (std::vector<std::string>{"1/1/1 Inserted      ", "1/1/2 Side A One 03:40",
                                           "1/1/3 Side A Two 04:35", "1/2/1 Side B One 59:50"}));
}

// Killed at any moment of leaving, the pair is the old one or the new one.
TEST_F(AudioTerminal, AKillDuringTheSaveLeavesBothFilesOldOrBothNew) {
  std::vector<AudioRecord> albums(200);
  std::vector<SongRecord> songs;
  for (int i = 0; i < 200; ++i) {
    AudioRecord& a = albums[static_cast<std::size_t>(i)];
    char title[16];
    std::snprintf(title, sizeof title, "Album %03d", i + 1);
    Put(a.title, sizeof a.title, title);
    Put(a.artist, sizeof a.artist, "Artist");
    a.albumNumber = static_cast<std::int16_t>(i + 1);
    for (int k = 0; k < 15; ++k) {
      SongRecord s{};
      Put(s.songTitle, sizeof s.songTitle, "Song");
      std::memcpy(s.time, "03:00", 5);
      s.albumNumber = a.albumNumber;
      s.side = 1;
      s.track = static_cast<std::int16_t>(k + 1);
      songs.push_back(s);
    }
  }
  const std::string oldAlbums = Bytes(albums), oldSongs = Bytes(songs);
  std::string newAlbums, newSongs;
  int sawOld = 0, sawNew = 0;
  // Round 0 leaves without a kill: the new pair, the first album and its songs gone.
  for (int round = 0; round <= 24; ++round) {
    dir.write(kAlbumFileName, oldAlbums);
    dir.write(kSongFileName, oldSongs);
    t.~PtyTerminal();
    new (&t) PtyTerminal();
    ASSERT_NO_FATAL_FAILURE(EnterAudioFile());
    Alt('E');
    TypeChar(t, 'd');
    ASSERT_TRUE(WaitForText(t, "Delete Current Record?", kWaitMs)) << ScreenText(t);
    Settle();
    TypeChar(t, 'y');
    Settle();
    Alt('X');
    TypeChar(t, 's');
    if (round == 0) {
      ASSERT_TRUE(WaitForText(t, "Quit", kWaitMs)) << ScreenText(t);
      newAlbums = dir.read(kAlbumFileName);
      newSongs = dir.read(kSongFileName);
      ASSERT_EQ(newAlbums.size(), 199 * sizeof(AudioRecord));
      ASSERT_EQ(newSongs.size(), 2985 * sizeof(SongRecord));
    } else {
      // Spread from before the save starts to after it ends (about 10 ms here).
      ::usleep(static_cast<useconds_t>((round - 1) * 1250));
    }
    SignalPty(t, SIGKILL);
    ASSERT_TRUE(WaitForExit(t, kWaitMs));
    // What the next visit reads: an interrupted save is finished or undone first.
    const fs::path previous = fs::current_path();
    fs::current_path(dir.path());
    FinishInterruptedAudioSave();
    fs::current_path(previous);
    const std::string a = dir.read(kAlbumFileName), s = dir.read(kSongFileName);
    const bool isOld = a == oldAlbums && s == oldSongs;
    const bool isNew = a == newAlbums && s == newSongs;
    EXPECT_TRUE(isOld || isNew) << "round " << round << ": " << a.size() << " and " << s.size() << " bytes";
    sawOld += isOld;
    sawNew += isNew;
  }
  EXPECT_EQ(sawOld + sawNew, 25);
}

}  // namespace
}  // namespace tally::testing
