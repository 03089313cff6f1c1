/*
 * Holds one album's songs apart from the song list while they are edited. CopyAlbumSongs notes
 * where the songs lie and how many there are; the editing functions change only the copy, until
 * WriteBackSongs uses those two figures to replace the block. The song list must therefore not be
 * reordered or resized in between.
 */
#include "audio/song_list_copy.h"

#include <algorithm>

#include "audio/audio_lists.h"

namespace tally {

SongListCopy CopyAlbumSongs(int albumNumber) {
  SongListCopy c;
  c.albumNumber = albumNumber;
  const SongRange r = SongsOfAlbum(albumNumber);
  c.firstPosition = r.first;
  c.startCount = r.count;
  // Slot 0 is a filler that makes positions start at 1; with the closing blank line it is why
  // count() is the size minus 2.
  c.songs.assign(1, BlankSong());
  for (int i = 0; i < r.count; ++i) c.songs.push_back(SongAt(r.first + i));
  c.songs.push_back(BlankSong());
  return c;
}

bool CopyCanGrow(const SongListCopy& copy) {
  // Counts the list as it will be: 100 songs, 10 of them copied and now 12, make 102.
  return SongCount() - copy.startCount + copy.count() < kSongCapacity;
}

void InsertBlankSong(SongListCopy& copy, int position) {
  if (position < 1 || position > copy.count()) return;
  const SongRecord under = copy.songs[position];
  copy.songs.insert(copy.songs.begin() + position, under);
  // Inserting before track 2 of 1, 2, 3 gives a blank 2, and the old 2 and 3 become 3 and 4.
  for (int i = position + 1; i <= copy.count(); ++i)
    if (copy.songs[i].side == under.side) ++copy.songs[i].track;
  SongRecord& blank = copy.songs[position];
  const SongRecord empty = BlankSong();
  std::copy(std::begin(empty.songTitle), std::end(empty.songTitle), blank.songTitle);
  std::copy(std::begin(empty.time), std::end(empty.time), blank.time);
}

void DeleteSong(SongListCopy& copy, int position) {
  if (position < 1 || position > copy.count()) return;
  const int side = copy.songs[position].side;
  copy.songs.erase(copy.songs.begin() + position);
  for (int i = position; i <= copy.count(); ++i)
    if (copy.songs[i].side == side) --copy.songs[i].track;
}

void StoreEditedSong(SongListCopy& copy, int position, SongRecord song) {
  if (position < 1 || position > copy.count() + 1) return;
  if (song.albumNumber == 0) song.albumNumber = static_cast<std::int16_t>(copy.albumNumber);
  song.formStatus = song_status::Stored;
  const bool appended = position == copy.count() + 1;
  copy.songs[position] = song;
  if (appended) copy.songs.push_back(BlankSong());
}

void WriteBackSongs(const SongListCopy& copy) {
  RecordTable& songs = AudioLists().songs;
  const int start = copy.startCount;
  const int count = copy.count();
  const int kept = std::min(start, count);
  for (int i = 0; i < kept; ++i) SongAt(copy.firstPosition + i) = copy.songs[i + 1];
  if (count > start) {
    // The editor refuses growth past the capacity; this only guards the list.
    for (int i = kept; i < count && songs.count < kSongCapacity; ++i) SongAt(++songs.count) = copy.songs[i + 1];
  } else if (count < start) {
    SongRecord* slots = &SongAt(0);
    SongRecord* end = slots + songs.count + 1;
    // With first position 10, 5 songs before and 3 now, slots from 15 on move down to 13; the two
    // slots freed at the end are then cleared.
    std::move(slots + copy.firstPosition + start, end, slots + copy.firstPosition + kept);
    songs.count -= start - count;
    std::fill(slots + songs.count + 1, end, SongRecord{});
  }
  // Added songs sit at the end of the list until this sorts them in.
  SortSongList();
}

}  // namespace tally
