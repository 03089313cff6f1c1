// The album and song lists and the rules that keep them linked and ordered.
#include "audio/audio_lists.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace tally {

AudioListsState& AudioLists() {
  static AudioListsState lists;
  return lists;
}

AudioRecord& AlbumAt(int position) { return SlotAs<AudioRecord>(AudioLists().albums, position); }
AudioRecord& AlbumForm() { return FormAs<AudioRecord>(AudioLists().albums); }
int AlbumCount() { return AudioLists().albums.count; }
SongRecord& SongAt(int position) { return SlotAs<SongRecord>(AudioLists().songs, position); }
int SongCount() { return AudioLists().songs.count; }

void ClearAudioLists() {
  ClearRecordTable(AudioLists().albums);
  ClearRecordTable(AudioLists().songs);
}

SongRecord BlankSong() {
  SongRecord s{};
  std::memset(s.songTitle, ' ', sizeof s.songTitle);
  std::memset(s.time, ' ', sizeof s.time);
  return s;
}

bool AssignAlbumNumber(AudioRecord& form, int position) {
  AudioListsState& a = AudioLists();
  if (a.highestAlbumNumber >= kHighestAlbumNumber) return false;
  ++a.highestAlbumNumber;
  form.albumNumber = static_cast<std::int16_t>(a.highestAlbumNumber);
  if (position >= 1 && position <= a.albums.count) AlbumAt(position).albumNumber = form.albumNumber;
  return true;
}

void TakeBackAlbumNumber(AudioRecord& form, int position) {
  AudioListsState& a = AudioLists();
  if (form.albumNumber == a.highestAlbumNumber && a.highestAlbumNumber > 0) --a.highestAlbumNumber;
  form.albumNumber = 0;
  if (position >= 1 && position <= a.albums.count) AlbumAt(position).albumNumber = 0;
}

void DeleteCurrentAlbum() {
  AudioListsState& a = AudioLists();
  const int pos = a.albums.current;
  if (pos < 1 || pos > a.albums.count) {
    LoadSlotIntoForm(a.albums, pos);
    return;
  }
  const int number = AlbumAt(pos).albumNumber;
  if (number != 0) {
    const std::span<SongRecord> songs = StoredSlots<SongRecord>(a.songs);
    auto kept = std::stable_partition(songs.begin(), songs.end(),
                                      [&](const SongRecord& s) { return s.albumNumber != number; });
    std::fill(kept, songs.end(), SongRecord{});
    a.songs.count = static_cast<int>(kept - songs.begin());
  }
  DeleteCurrentRecord(a.albums);
}

bool SongSortsBefore(const SongRecord& a, const SongRecord& b) {
  if (a.albumNumber != b.albumNumber) return a.albumNumber < b.albumNumber;
  if (a.side != b.side) return a.side < b.side;
  return a.track < b.track;
}

// The exchange sort, run only over the stretch it would change: songs before
// the first one that has a smaller song after it, and songs after the last
// one that has a larger song before it, are never swapped by it, so the
// result is the whole sort's, order of equal songs included.
void SortSongList() {
  const int n = SongCount();
  if (n < 2) return;
  // 1-based, as the exchange sort counts.
  SongRecord* s = &SongAt(0);
  int lo = 0;
  {
    int minAfter = n;  // position of a smallest song after i
    for (int i = n - 1; i >= 1; --i) {
      if (!SongSortsBefore(s[minAfter], s[i + 1])) minAfter = i + 1;
      if (SongSortsBefore(s[minAfter], s[i])) lo = i;
    }
  }
  if (lo == 0) return;
  int hi = lo;
  {
    int maxBefore = 1;  // position of a largest song before j
    for (int j = 2; j <= n; ++j) {
      if (SongSortsBefore(s[maxBefore], s[j - 1])) maxBefore = j - 1;
      if (SongSortsBefore(s[j], s[maxBefore])) hi = j;
    }
  }
  // With no two songs alike in album, side and track there is only one
  // order, and any sort finds it; equal songs keep the exchange sort's order.
  std::vector<SongRecord> sorted(s + lo, s + hi + 1);
  std::sort(sorted.begin(), sorted.end(), SongSortsBefore);
  const bool distinct = std::adjacent_find(sorted.begin(), sorted.end(), [](const SongRecord& x, const SongRecord& y) {
                          return !SongSortsBefore(x, y);
                        }) == sorted.end();
  if (distinct) {
    std::copy(sorted.begin(), sorted.end(), s + lo);
    return;
  }
  for (int i = lo; i < hi; ++i)
    for (int j = i + 1; j <= hi; ++j)
      if (SongSortsBefore(s[j], s[i])) std::swap(s[i], s[j]);
}

SongRange SongsOfAlbum(int albumNumber) {
  SongRange r;
  if (albumNumber == 0) return r;
  for (int i = 1; i <= SongCount(); ++i) {
    const int n = SongAt(i).albumNumber;
    if (n == 0 || n > albumNumber) break;
    if (n < albumNumber) continue;
    if (r.count == 0) r.first = i;
    ++r.count;
  }
  return r;
}

int FindAlbumByNumber(int albumNumber) {
  for (int i = 1; i <= AlbumCount(); ++i)
    if (AlbumAt(i).albumNumber == albumNumber) return i;
  return 0;
}

std::unordered_map<int, int> AlbumPositionsByNumber() {
  std::unordered_map<int, int> byNumber;
  // Backwards, so the first album with a number is the one kept.
  for (int i = AlbumCount(); i >= 1; --i) byNumber[AlbumAt(i).albumNumber] = i;
  return byNumber;
}

}  // namespace tally
