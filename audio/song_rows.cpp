/*
 * Builds one fixed-size row a song, joining each song to its album through a map from album number
 * to position, then sorts the rows by title. The song list itself is only read.
 */
#include "audio/song_rows.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "audio/audio_lists.h"
#include "fields/field_text.h"

namespace tally {

namespace {

template <std::size_t N, std::size_t M>
void CopyShown(char (&to)[N], const char (&from)[M]) {
  static_assert(N <= M);
  // Does not stop at a zero byte: characters after it are kept.
  for (std::size_t i = 0; i < N; ++i) to[i] = from[i] == '\0' ? ' ' : from[i];
}

}  // namespace

RecordTable SongRowsByTitle() {
  const int count = SongCount();
  RecordTable rows = CreateRecordTable(sizeof(SongRow), std::max(1, count));
  rows.count = count;
  const std::unordered_map<int, int> byNumber = AlbumPositionsByNumber();
  for (int s = 1; s <= count; ++s) {
    const SongRecord& song = SongAt(s);
    SongRow& row = SlotAs<SongRow>(rows, s);
    CopyShown(row.songTitle, song.songTitle);
    // Set before the lookup, so a song without an album still leaves a complete row.
    std::memset(row.artist, ' ', sizeof row.artist);
    std::memset(row.title, ' ', sizeof row.title);
    row.album = 0;
    const auto found = byNumber.find(song.albumNumber);
    if (found == byNumber.end()) continue;
    row.album = static_cast<std::int16_t>(found->second);
    CopyShown(row.artist, AlbumAt(found->second).artist);
    CopyShown(row.title, AlbumAt(found->second).title);
  }
  const std::span<SongRow> all = StoredSlots<SongRow>(rows);
  // Songs of the same title keep their song-list order.
  std::stable_sort(all.begin(), all.end(), [](const SongRow& x, const SongRow& y) {
    return CompareFieldText(x.songTitle, y.songTitle, sizeof x.songTitle) < 0;
  });
  return rows;
}

}  // namespace tally
