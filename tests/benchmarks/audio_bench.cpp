// AudioFile at its capacity: loading and saving 200 albums with 3000 songs,
// the song-order sort after an edit, and the song list report of 3000 songs
// written to a file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "audio/audio_choices.h"
#include "audio/audio_files.h"
#include "audio/audio_layouts.h"
#include "audio/audio_lists.h"
#include "audio/song_list_copy.h"
#include "output/report_channel.h"
#include "shell/services/shell_state.h"
#include "tests/benchmarks/support/write_calls.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_field.h"

namespace {

using namespace tally;

using testing::Put;

// 200 albums of 15 songs on two sides, titles in no particular order.
void FillLists() {
  ClearAudioLists();
  AudioListsState& a = AudioLists();
  unsigned seed = 7;
  for (int i = 1; i <= kAlbumCapacity; ++i) {
    AudioRecord& r = AlbumAt(i);
    Put(r.title, sizeof r.title, "Album " + std::to_string(i));
    Put(r.artist, sizeof r.artist, "Artist " + std::to_string(i % 37));
    r.albumNumber = static_cast<std::int16_t>(i);
    r.format = 1;
    for (int k = 0; k < 15; ++k) {
      SongRecord& s = SongAt(++a.songs.count);
      s = BlankSong();
      seed = seed * 1103515245 + 12345;
      Put(s.songTitle, sizeof s.songTitle, "Song " + std::to_string(seed % 100000));
      std::memcpy(s.time, "03:25", 5);
      s.albumNumber = r.albumNumber;
      s.side = static_cast<std::int16_t>(1 + k / 8);
      s.track = static_cast<std::int16_t>(1 + k % 8);
    }
  }
  a.albums.count = kAlbumCapacity;
  a.highestAlbumNumber = kAlbumCapacity;
}

void BM_LoadAndSave(benchmark::State& state) {
  testing::TempDir dir;
  FillLists();
  WriteAudioFiles();
  bool flip = false;
  for (auto _ : state) {
    LoadAudioFiles();
    // A change in both files, so both are written and flushed.
    flip = !flip;
    AlbumAt(1).title[0] = flip ? 'X' : 'A';
    SongAt(1).songTitle[0] = flip ? 'X' : 'S';
    WriteAudioFiles();
  }
}
BENCHMARK(BM_LoadAndSave)->Unit(benchmark::kMillisecond);

// The editor's done on the first album: a song moved to another side and
// one added, which lands at the end of the list until the list is put in
// order again.
void BM_SongOrderAfterAnEdit(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    FillLists();
    SongAt(AudioLists().songs.count--) = SongRecord{};  // room for the added song
    SongListCopy copy = CopyAlbumSongs(1);
    copy.songs[1].side = 2;
    copy.songs[1].track = 9;
    SongRecord added = copy.songs[2];
    added.track = 20;
    StoreEditedSong(copy, copy.count() + 1, added);
    state.ResumeTiming();
    WriteBackSongs(copy);
  }
}
BENCHMARK(BM_SongOrderAfterAnEdit)->Unit(benchmark::kMicrosecond);

// The worst case of the exchange sort: a list in reverse order.
void BM_SongOrderReversed(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    FillLists();
    std::reverse(&SongAt(1), &SongAt(1) + SongCount());
    state.ResumeTiming();
    SortSongList();
  }
}
BENCHMARK(BM_SongOrderReversed)->Unit(benchmark::kMillisecond);

void BM_SongListReportToFile(benchmark::State& state) {
  testing::TempDir dir;
  Shell().audioSortKey = 1;
  FillLists();
  std::uint64_t writes = 0;
  for (auto _ : state) {
    const std::uint64_t before = testing::WriteCallsSoFar();
    ReportChoice c;
    c.options.copies = 1;
    c.options.destination = 2;
    std::memcpy(c.options.fileName, "SONG1.LST   ", 12);
    OpenReportOutput(c);
    WriteAudioSongList(1);
    CloseReportOutput();
    writes += testing::WriteCallsSoFar() - before;
  }
  state.counters["write_calls"] =
      benchmark::Counter(static_cast<double>(writes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SongListReportToFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
