#pragma once
// One album of AudioFile: 128 bytes, the same in memory, in the album form's
// buffer and in AUDIOFLE.TLD. Texts are blank-padded code page 437; integers
// are 16-bit little-endian.
#include <cstddef>
#include <cstdint>

namespace tally {

#pragma pack(push, 1)
struct AudioRecord {
  char title[30];  // an album with a blank title is never stored
  char artist[30];
  char producer[30];
  char year[4];
  char memo[20];
  std::int16_t discs;      // 1 Single, 2 Double, 3 Multiple; 0 none chosen
  std::int16_t condition;  // 1 Excellent .. 5 Poor
  std::int16_t rating;     // 1 "4 Star" .. 5 "0 Star"
  std::int16_t format;     // 2 Compact Disc: divided into discs, else sides
  std::int16_t category;   // 1 Blues .. 12 Other
  std::int16_t formStatus;   // the album form's status word (album_status); no meaning on disk
  std::int16_t albumNumber;  // links the album to its songs; 0 none
};
#pragma pack(pop)

namespace album_status {
inline constexpr int Editing = 1;
inline constexpr int EditSongs = -1;  // the album's songs: the editor, or entry for a new album
inline constexpr int ListSongs = -2;
}  // namespace album_status

static_assert(sizeof(AudioRecord) == 128);
static_assert(offsetof(AudioRecord, title) == 0);
static_assert(offsetof(AudioRecord, artist) == 30);
static_assert(offsetof(AudioRecord, producer) == 60);
static_assert(offsetof(AudioRecord, year) == 90);
static_assert(offsetof(AudioRecord, memo) == 94);
static_assert(offsetof(AudioRecord, discs) == 114);
static_assert(offsetof(AudioRecord, condition) == 116);
static_assert(offsetof(AudioRecord, rating) == 118);
static_assert(offsetof(AudioRecord, format) == 120);
static_assert(offsetof(AudioRecord, category) == 122);
static_assert(offsetof(AudioRecord, formStatus) == 124);
static_assert(offsetof(AudioRecord, albumNumber) == 126);

}  // namespace tally
