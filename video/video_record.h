#pragma once
// One recording of the ZevavOdor collection: 251 bytes, the same in memory,
// in the form buffer and in VIDEOFLE.TLD. Texts are blank-padded code page
// 437 (zero bytes where never written); integers are 16-bit little-endian.
#include <cstddef>
#include <cstdint>

namespace tally {

#pragma pack(push, 1)
struct VideoRecord {
  char title[25];
  char star1[20];
  char star2[20];
  char star3[20];
  char star4[20];
  char star5[20];
  char star6[20];
  char producer[20];
  char director[20];
  char company[20];
  std::int16_t year;
  std::int16_t minutes;
  char category[15];
  std::int16_t industryRating;  // 1 None, 2 G, 3 PG, 4 R, 5 NC-17; 0 none chosen
  std::int16_t colorMode;       // 1 Color, 2 B/W
  std::int16_t soundMode;       // 1 Mono, 2 Stereo
  std::int16_t closedCaption;   // check boxes: 1 or 0
  std::int16_t noiseReduction;
  std::int16_t surroundSound;
  std::int16_t format;    // 1 Beta, 2 VHS, 3 Disc
  std::int16_t myRating;  // 1 "4 Stars" .. 4 "1 Star "
  std::int16_t tapeNumber;
  char recordingSpeed[5];
  std::int16_t counterStartA;
  std::int16_t counterStartB;  // printed after a colon
};
#pragma pack(pop)

static_assert(sizeof(VideoRecord) == 251);
static_assert(offsetof(VideoRecord, title) == 0);
static_assert(offsetof(VideoRecord, star1) == 25);
static_assert(offsetof(VideoRecord, star2) == 45);
static_assert(offsetof(VideoRecord, star3) == 65);
static_assert(offsetof(VideoRecord, star4) == 85);
static_assert(offsetof(VideoRecord, star5) == 105);
static_assert(offsetof(VideoRecord, star6) == 125);
static_assert(offsetof(VideoRecord, producer) == 145);
static_assert(offsetof(VideoRecord, director) == 165);
static_assert(offsetof(VideoRecord, company) == 185);
static_assert(offsetof(VideoRecord, year) == 205);
static_assert(offsetof(VideoRecord, minutes) == 207);
static_assert(offsetof(VideoRecord, category) == 209);
static_assert(offsetof(VideoRecord, industryRating) == 224);
static_assert(offsetof(VideoRecord, colorMode) == 226);
static_assert(offsetof(VideoRecord, soundMode) == 228);
static_assert(offsetof(VideoRecord, closedCaption) == 230);
static_assert(offsetof(VideoRecord, noiseReduction) == 232);
static_assert(offsetof(VideoRecord, surroundSound) == 234);
static_assert(offsetof(VideoRecord, format) == 236);
static_assert(offsetof(VideoRecord, myRating) == 238);
static_assert(offsetof(VideoRecord, tapeNumber) == 240);
static_assert(offsetof(VideoRecord, recordingSpeed) == 242);
static_assert(offsetof(VideoRecord, counterStartA) == 247);
static_assert(offsetof(VideoRecord, counterStartB) == 249);

}  // namespace tally
