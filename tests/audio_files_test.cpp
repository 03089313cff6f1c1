// AudioFile's two record files: loading, the paired save and its recovery,
// album numbers, deleting albums and the song order.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "audio/audio_files.h"
#include "audio/audio_lists.h"
#include "platform/dos_files.h"
#include "platform/failure.h"
#include "platform/fault_injection.h"
#include "tests/support/failure_code.h"
#include "tests/support/temp_dir.h"

namespace tally {
namespace {

using testing::FailureCode;

// The first 114 bytes become spaces and the other 14 of the 128-byte record stay zero, so a number
// that isn't set reads as 0. The title is copied without its terminating zero and without a length
// check, so it has to fit the field.
AudioRecord Album(const char* title, int number) {
  AudioRecord r{};
  std::memset(&r, ' ', 114);
  std::memcpy(r.title, title, std::strlen(title));
  r.albumNumber = static_cast<std::int16_t>(number);
  return r;
}

// The time is exactly five characters with no terminating zero, and the title is copied unchecked,
// so it has to fit. What the arguments don't set is whatever BlankSong gives.
SongRecord Song(int album, int side, int track, const char* title = "Song") {
  SongRecord s = BlankSong();
  s.albumNumber = static_cast<std::int16_t>(album);
  s.side = static_cast<std::int16_t>(side);
  s.track = static_cast<std::int16_t>(track);
  std::memcpy(s.songTitle, title, std::strlen(title));
  std::memcpy(s.time, "03:00", 5);
  return s;
}

// The raw memory of the records in a row is also the form of the record files, so one string
// serves to write a file and to compare one byte for byte. An empty vector gives an empty string.
template <class Record>
std::string Bytes(const std::vector<Record>& records) {
  return std::string(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(Record));
}

// Tells a replaced file from an untouched one, which equal contents can't do. A temporary file
// renamed over the old name brings its own inode, and since both files exist until the rename, the
// two numbers differ. A name that can't be read gives 0.
ino_t Inode(const char* name) {
  struct stat st {};
  return ::stat(name, &st) == 0 ? st.st_ino : 0;
}

class AudioFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearAudioLists();
    // The lists are one state for the whole process. Starting from 0 makes the highest number come
    // from the albums this test loads or sets.
    AudioLists().highestAlbumNumber = 0;  // a fresh run
  }
  // A failed ASSERT returns from the test body before its own ClearFaults, but TearDown still
  // runs, so no injected fault reaches the next test.
  void TearDown() override { ClearFaults(); }
  // Five albums: Bravo and Echo have songs, Echo's last in the file and with
  // the highest number; Delta's songs were all deleted.
  void WriteFiveAlbums() {
    // The second argument is the album number that songs refer to, not the position; 0 means no
    // number was given, as for Alpha and Charlie. Delta keeps 4 although no song uses it any more.
    albums = {Album("Alpha", 0), Album("Bravo", 2), Album("Charlie", 0), Album("Delta", 4),
              Album("Echo", 5)};
    songs = {Song(2, 1, 1), Song(2, 1, 2), Song(5, 1, 1), Song(5, 2, 1)};
    dir.write(kAlbumFileName, Bytes(albums));
    dir.write(kSongFileName, Bytes(songs));
  }
  bool NoTemporaryLeft() const {
    return !FileExists(kAlbumTempName) && !FileExists(kSongTempName) && !FileExists(kSaveMarkerName);
  }
  testing::TempDir dir;
  std::vector<AudioRecord> albums;
  std::vector<SongRecord> songs;
};

TEST_F(AudioFiles, NeitherFilePresentCreatesBothEmpty) {
  ASSERT_EQ(LoadAudioFiles(), AudioLoad::Loaded);
  EXPECT_EQ(AlbumCount(), 0);
  EXPECT_EQ(SongCount(), 0);
  EXPECT_EQ(dir.read(kAlbumFileName), "");
  EXPECT_EQ(dir.read(kSongFileName), "");
}

TEST_F(AudioFiles, RecordCountsRoundToTheNearestRecord) {
  struct Case {
    std::size_t albumBytes, songBytes;
    int albums, songs;
  };
  // 191 album bytes are 1.49 records and count as 1, 192 are exactly 1.5 and count as 2. For songs
  // of 42 bytes, 62 give 1 and 63 give 2. In the third case the second album has only 64 bytes in
  // the file.
  for (const Case c : {Case{0, 0, 0, 0}, Case{128 + 63, 42 + 20, 1, 1}, Case{128 + 64, 42 + 21, 2, 2},
                       Case{256, 84, 2, 2}}) {
    dir.write(kAlbumFileName, std::string(c.albumBytes, 'a'));
    dir.write(kSongFileName, std::string(c.songBytes, 's'));
    ASSERT_EQ(LoadAudioFiles(), AudioLoad::Loaded);
    EXPECT_EQ(AlbumCount(), c.albums) << c.albumBytes;
    EXPECT_EQ(SongCount(), c.songs) << c.songBytes;
    // A short last record reads as far as the file goes.
    if (c.albums == 2 && c.albumBytes < 256) {
      EXPECT_EQ(AlbumAt(2).title[0], 'a');
    }
  }
}

TEST_F(AudioFiles, FilesBeyondTheCapacityAreNotOpened) {
  struct Case {
    int albums, songs;
    AudioLoad expected;
  };
  // 200 albums with 3000 songs are exactly full and still load; one record more in either file
  // refuses both. The first case leaves 200 albums in memory, so the count of 0 in the second also
  // shows that a refusal empties the list.
  for (const Case c : {Case{200, 3000, AudioLoad::Loaded}, Case{201, 0, AudioLoad::TooManyRecords},
                       Case{1, 3001, AudioLoad::TooManyRecords}}) {
    const std::string a(c.albums * sizeof(AudioRecord), 'x');
    const std::string s(c.songs * sizeof(SongRecord), 'y');
    dir.write(kAlbumFileName, a);
    dir.write(kSongFileName, s);
    EXPECT_EQ(LoadAudioFiles(), c.expected) << c.albums << " " << c.songs;
    if (c.expected == AudioLoad::TooManyRecords) {
      EXPECT_EQ(AlbumCount(), 0);
      EXPECT_EQ(dir.read(kAlbumFileName), a);
      EXPECT_EQ(dir.read(kSongFileName), s);
    }
  }
}

TEST_F(AudioFiles, DeletingThreeOfFiveAlbumsRewritesTheSongFileOnlyWhenSongsGo) {
  struct Case {
    std::vector<int> deleted;  // positions, deleted in this order
    bool songsGo;
    std::vector<int> remainingSongAlbums;
  };
  // Alpha, Charlie and Delta; then Bravo, Echo and Alpha.
  for (const Case& c : {Case{{1, 2, 2}, false, {2, 2, 5, 5}}, Case{{2, 4, 1}, true, {}}}) {
    WriteFiveAlbums();
    const ino_t songFile = Inode(kSongFileName);
    ASSERT_EQ(LoadAudioFiles(), AudioLoad::Loaded);
    // A deletion closes the gap, so each position counts on the list already shortened. For {1, 2,
    // 2}, Alpha goes from 1, then Charlie is at 2, and after it Delta is at 2, which leaves Bravo
    // and Echo with their four songs.
    for (int position : c.deleted) {
      AudioLists().albums.current = position;
      DeleteCurrentAlbum();
    }
    EXPECT_EQ(AlbumCount(), 2);
    WriteAudioFiles();
    EXPECT_EQ(dir.read(kAlbumFileName).size(), 256u);
    EXPECT_EQ(Inode(kSongFileName) != songFile, c.songsGo);
    EXPECT_TRUE(NoTemporaryLeft());
    // Loading again takes the song numbers from the saved file instead of the lists in memory.
    ASSERT_EQ(LoadAudioFiles(), AudioLoad::Loaded);
    std::vector<int> numbers;
    for (int i = 1; i <= SongCount(); ++i) numbers.push_back(SongAt(i).albumNumber);
    EXPECT_EQ(numbers, c.remainingSongAlbums);
  }
}

TEST_F(AudioFiles, DeletedSongsNeverReturnWithTheirAlbumNumber) {
  WriteFiveAlbums();
  ASSERT_EQ(LoadAudioFiles(), AudioLoad::Loaded);
  EXPECT_EQ(AudioLists().highestAlbumNumber, 5);
  AudioLists().albums.current = 5;  // Echo, whose songs are the last of the file
  DeleteCurrentAlbum();
  WriteAudioFiles();
  // Echo's songs are at the end, so a save that wrote the two remaining songs over the old file
  // without shortening it would leave them there. Comparing the whole file catches that.
  EXPECT_EQ(dir.read(kSongFileName), Bytes(std::vector<SongRecord>(songs.begin(), songs.begin() + 2)));

  AudioLists().highestAlbumNumber = 0;  // a restart
  ASSERT_EQ(LoadAudioFiles(), AudioLoad::Loaded);
  // After the restart the highest number comes from the albums left, here Delta's 4, so Foxtrot
  // receives 5, which was Echo's. That is harmless only because Echo's songs really left the file.
  EXPECT_EQ(AudioLists().highestAlbumNumber, 4);
  AudioRecord form = Album("Foxtrot", 0);
  ASSERT_TRUE(AssignAlbumNumber(form, 5));
  EXPECT_EQ(form.albumNumber, 5);
  EXPECT_EQ(SongsOfAlbum(5).count, 0);
}

TEST_F(AudioFiles, AlbumNumbersAreGivenAndTakenBack) {
  WriteFiveAlbums();
  ASSERT_EQ(LoadAudioFiles(), AudioLoad::Loaded);
  AudioListsState& a = AudioLists();
  // The slot is filled and the count raised by hand, as for an album just stored. A number goes
  // into both the caller's form and the slot, and taking it back has to clear both and lower the
  // highest number from 6 to 5.
  AlbumAt(6) = Album("New", 0);
  a.albums.count = 6;
  AudioRecord form = AlbumAt(6);
  ASSERT_TRUE(AssignAlbumNumber(form, 6));
  EXPECT_EQ(form.albumNumber, 6);
  EXPECT_EQ(AlbumAt(6).albumNumber, 6);
  EXPECT_EQ(a.highestAlbumNumber, 6);
  TakeBackAlbumNumber(form, 6);
  EXPECT_EQ(form.albumNumber, 0);
  EXPECT_EQ(AlbumAt(6).albumNumber, 0);
  EXPECT_EQ(a.highestAlbumNumber, 5);
  // A deleted album's number is not given again in the same run.
  a.albums.current = 5;
  DeleteCurrentAlbum();
  // Deleting Echo moved the new album from position 6 to 5, while the highest number stayed 5, so
  // the next one given is 6.
  ASSERT_TRUE(AssignAlbumNumber(form, 5));
  EXPECT_EQ(form.albumNumber, 6);
  // The numbers never wrap past 32767.
  a.highestAlbumNumber = kHighestAlbumNumber;
  AudioRecord last = Album("Last", 0);
  EXPECT_FALSE(AssignAlbumNumber(last, 5));
  EXPECT_EQ(last.albumNumber, 0);
  EXPECT_EQ(a.highestAlbumNumber, kHighestAlbumNumber);
}

TEST_F(AudioFiles, DeleteOnTheNewAlbumPositionChangesNothing) {
  for (bool stored : {false, true}) {
    if (stored) WriteFiveAlbums();
    ASSERT_EQ(LoadAudioFiles(), AudioLoad::Loaded);
    const int albums = AlbumCount(), songCount = SongCount();
    // One past the count is the position of an album not stored yet: 1 in the empty list, 6 after
    // the five albums. A deletion there must neither lower the count nor take songs.
    AudioLists().albums.current = albums + 1;
    DeleteCurrentAlbum();
    EXPECT_EQ(AlbumCount(), albums);
    EXPECT_EQ(SongCount(), songCount);
  }
}

TEST_F(AudioFiles, SongsWithoutAnAlbumAreNotSaved) {
  ASSERT_EQ(LoadAudioFiles(), AudioLoad::Loaded);
  AudioListsState& a = AudioLists();
  AlbumAt(1) = Album("One", 1);
  a.albums.count = 1;
  SongAt(1) = Song(0, 1, 1);
  SongAt(2) = Song(1, 1, 1);
  a.songs.count = 2;
  WriteAudioFiles();
  EXPECT_EQ(dir.read(kSongFileName), Bytes(std::vector<SongRecord>{Song(1, 1, 1)}));
}

// Every failing step of a save leaves both old files as they were and no
// temporary file behind; the lists stay for another try.
TEST_F(AudioFiles, AFailedSaveKeepsBothOldFiles) {
  struct Case {
    const char* operation;
    const char* name;
    int code;
  };
  for (const Case c : {Case{"write", kSongTempName, code::DiskFull},
                       Case{"write", kAlbumTempName, code::DiskFull},
                       Case{"open", kAlbumTempName, code::PermissionDenied},
                       Case{"write", kSaveMarkerName, code::DeviceIoError},
                       Case{"rename", kSongTempName, code::PermissionDenied}}) {
    // The retry at the end of the round before saved four albums, so each round has to write the
    // five again.
    WriteFiveAlbums();
    const std::string oldAlbums = dir.read(kAlbumFileName), oldSongs = dir.read(kSongFileName);
    ASSERT_EQ(LoadAudioFiles(), AudioLoad::Loaded);
    AudioLists().albums.current = 5;
    DeleteCurrentAlbum();  // both files change
    InjectFault(c.operation, c.name, c.code);
    EXPECT_EQ(FailureCode(WriteAudioFiles), c.code) << c.operation << " " << c.name;
    ClearFaults();
    EXPECT_EQ(dir.read(kAlbumFileName), oldAlbums) << c.operation << " " << c.name;
    EXPECT_EQ(dir.read(kSongFileName), oldSongs) << c.operation << " " << c.name;
    EXPECT_TRUE(NoTemporaryLeft()) << c.operation << " " << c.name;
    EXPECT_EQ(AlbumCount(), 4);
    // Retry: the same lists save.
    WriteAudioFiles();
    EXPECT_EQ(dir.read(kAlbumFileName).size(), 4 * sizeof(AudioRecord));
    EXPECT_EQ(dir.read(kSongFileName).size(), 2 * sizeof(SongRecord));
  }
}

// Once the new song file is in place the album file must follow: a failure
// there leaves the save to be completed, never a new song file beside old
// albums as the next load sees them.
TEST_F(AudioFiles, AFailureBetweenTheRenamesIsCompletedByTheNextLoad) {
  WriteFiveAlbums();
  ASSERT_EQ(LoadAudioFiles(), AudioLoad::Loaded);
  AudioLists().albums.current = 5;
  DeleteCurrentAlbum();
  InjectFault("rename", kAlbumTempName, code::PermissionDenied);
  EXPECT_EQ(FailureCode(WriteAudioFiles), code::PermissionDenied);
  ClearFaults();
  ASSERT_EQ(LoadAudioFiles(), AudioLoad::Loaded);
  // The album rename failed after the songs were in place. The counts 4 and 2 are those of the new
  // pair; the old pair would give 5 and 4, and a mixed one 5 and 2.
  EXPECT_EQ(AlbumCount(), 4);
  EXPECT_EQ(SongCount(), 2);
  EXPECT_TRUE(NoTemporaryLeft());
}

// What a crash leaves at each point of a save, and what the next load makes of it.
TEST_F(AudioFiles, AnInterruptedSaveIsUndoneOrCompleted) {
  // The sizes tell the pairs apart by count: the old files hold one album and one song, the new
  // ones two of each.
  const std::string oldA(128, 'o'), oldS(42, 'o'), newA(256, 'n'), newS(84, 'n');
  struct Case {
    const char* what;
    bool albumTemp, songTemp, marker, songReplaced;
    bool expectNew;
  };
  // The marker decides. Without it the temporary files are dropped and the old pair stays, even if
  // both were written completely; with it the next load finishes whichever renames are still to be
  // done.
  for (const Case c : {Case{"writing the song file", false, true, false, false, false},
                       Case{"both written, no marker", true, true, false, false, false},
                       Case{"marker written", true, true, true, false, true},
                       Case{"songs in place", true, false, true, true, true},
                       Case{"both in place", false, false, true, true, true}}) {
    dir.write(kAlbumFileName, c.expectNew && !c.albumTemp ? newA : oldA);
    dir.write(kSongFileName, c.songReplaced ? newS : oldS);
    if (c.albumTemp) dir.write(kAlbumTempName, newA);
    // Only the first case has neither marker nor album file, so its song file is cut to 10 of 84
    // bytes, as if the writing had stopped there.
    if (c.songTemp) dir.write(kSongTempName, c.marker || c.albumTemp ? newS : newS.substr(0, 10));
    if (c.marker) dir.write(kSaveMarkerName, "");
    ASSERT_EQ(LoadAudioFiles(), AudioLoad::Loaded) << c.what;
    EXPECT_EQ(AlbumCount(), c.expectNew ? 2 : 1) << c.what;
    EXPECT_EQ(SongCount(), c.expectNew ? 2 : 1) << c.what;
    EXPECT_TRUE(NoTemporaryLeft()) << c.what;
  }
}

// The whole exchange sort as described, for comparison.
void ReferenceSort(std::vector<SongRecord>& s, int n) {
  // Counts from 1 like the lists, so s needs n + 1 elements and s[0] is not touched. Equal songs
  // can change places: with keys 2a, 2b, 1 the first pass swaps 2a and 1 and gives 1, 2b, 2a. That
  // is why only the same swaps give the same bytes.
  for (int i = 1; i < n; ++i)
    for (int j = i; j <= n; ++j)
      if (SongSortsBefore(s[j], s[i])) std::swap(s[i], s[j]);
}

TEST_F(AudioFiles, TheSongOrderSortIsTheExchangeSortToTheLastSwap) {
  std::mt19937 random(12);
  for (int round = 0; round < 300; ++round) {
    const int n = 1 + static_cast<int>(random() % 40);
    AudioListsState& a = AudioLists();
    a.songs.count = n;
    // Mostly ordered lists with one disturbed stretch, duplicates included;
    // the titles tell equal songs apart.
    for (int i = 1; i <= n; ++i) {
      // This starts in order: i = 7 is album 1, side 2, track 4 and i = 8 is album 2, side 1,
      // track 1. The two title letters differ for each i up to 40, for example Ba for 1 and Bb for
      // 27.
      SongAt(i) = Song(1 + i / 8, 1 + (i / 4) % 2, 1 + i % 4);
      SongAt(i).songTitle[0] = static_cast<char>('A' + i % 26);
      SongAt(i).songTitle[1] = static_cast<char>('a' + i / 26);
    }
    // The disturbed stretch is 1 to 12 songs long and is cut off at the end of the list.
    const int from = 1 + static_cast<int>(random() % n);
    const int to = std::min(n, from + static_cast<int>(random() % 12));
    for (int i = from; i <= to; ++i) {
      SongAt(i).side = static_cast<std::int16_t>(random() % 3);
      SongAt(i).track = static_cast<std::int16_t>(random() % 3);
      if (random() % 4 == 0) SongAt(i).albumNumber = static_cast<std::int16_t>(random() % 6);
    }
    // The copy includes slot 0 so that its indexes match the list's. The comparison after the sort
    // then also shows that slot 0 was left alone.
    std::vector<SongRecord> expected(&SongAt(0), &SongAt(0) + n + 1);
    ReferenceSort(expected, n);
    SortSongList();
    ASSERT_EQ(Bytes(expected), Bytes(std::vector<SongRecord>(&SongAt(0), &SongAt(0) + n + 1)))
        << "round " << round;
  }
}

}  // namespace
}  // namespace tally
