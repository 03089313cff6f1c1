#pragma once
// One song of AudioFile: 42 bytes, the same in memory, in the song form's
// buffer and in AUDIOSNG.TLD.
#include <cstddef>
#include <cstdint>

namespace tally {

#pragma pack(push, 1)
struct SongRecord {
  std::int16_t side;  // side (tapes, records) or disc (compact discs), from 1
  std::int16_t track;
  char songTitle[29];
  char time[5];               // "MM:SS"
  std::int16_t formStatus;    // the song form's status word (song_status); no meaning on disk
  std::int16_t albumNumber;   // the album the song belongs to
};
#pragma pack(pop)

namespace song_status {
inline constexpr int Editing = 1;
inline constexpr int Store = -1;  // OK: store the song
inline constexpr int Stored = 0;  // what a song in the list holds
}  // namespace song_status

// The song form's objects that the code moves to or switches off.
namespace song_object {
inline constexpr int Side = 1;
inline constexpr int Track = 2;
inline constexpr int Title = 3;
inline constexpr int AlbumNumber = 6;  // shown, never edited
}  // namespace song_object

static_assert(sizeof(SongRecord) == 42);
static_assert(offsetof(SongRecord, side) == 0);
static_assert(offsetof(SongRecord, track) == 2);
static_assert(offsetof(SongRecord, songTitle) == 4);
static_assert(offsetof(SongRecord, time) == 33);
static_assert(offsetof(SongRecord, formStatus) == 38);
static_assert(offsetof(SongRecord, albumNumber) == 40);

}  // namespace tally
