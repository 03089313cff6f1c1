#pragma once
// AudioFile's two lists while the collection is open: albums in 1-based
// positions (0 the blank record), songs kept in album-number, side and track
// order, and the numbers that link them.
#include <unordered_map>

#include "audio/audio_record.h"
#include "audio/song_record.h"
#include "collection/record_table.h"

namespace tally {

inline constexpr int kAlbumCapacity = 200;
inline constexpr int kSongCapacity = 3000;
inline constexpr int kHighestAlbumNumber = 32767;

struct AudioListsState {
  // Slots 1..200, count and current (the album the form shows), and the
  // album form's buffer.
  RecordTable albums = CreateRecordTable(sizeof(AudioRecord), kAlbumCapacity);
  // Slots 1..3000 and count; its form buffer is unused (the song forms
  // edit their own records).
  RecordTable songs = CreateRecordTable(sizeof(SongRecord), kSongCapacity);
  // Lasts the whole run, across visits: numbers of deleted albums are not
  // given again while the program runs.
  int highestAlbumNumber = 0;
};

AudioListsState& AudioLists();
AudioRecord& AlbumAt(int position);
AudioRecord& AlbumForm();
int AlbumCount();
SongRecord& SongAt(int position);
int SongCount();

// Empties both lists; the highest album number stays.
void ClearAudioLists();

// A song with blank-padded texts and no album, side or track, as the song
// form starts one.
SongRecord BlankSong();

// Gives the album at `position` (and `form`, its copy in the form) the next
// number; false when the numbers are used up.
bool AssignAlbumNumber(AudioRecord& form, int position);
// Takes the number back when song entry stored no song.
void TakeBackAlbumNumber(AudioRecord& form, int position);

// Removes the album at the current position and its songs; on the blank
// new-album position nothing changes.
void DeleteCurrentAlbum();

// Exchange-sort order of the song list: album number, side, track.
void SortSongList();
bool SongSortsBefore(const SongRecord& a, const SongRecord& b);

// Song-list positions of an album's songs: [first, first + count).
struct SongRange {
  int first = 0;
  int count = 0;
};
SongRange SongsOfAlbum(int albumNumber);

// The first album position holding `albumNumber`, 0 when none does.
int FindAlbumByNumber(int albumNumber);
// The same for every number at once, for a pass over the whole song list.
std::unordered_map<int, int> AlbumPositionsByNumber();

}  // namespace tally
