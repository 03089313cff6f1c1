#pragma once
// Playing times: a song's "mm:ss" field, and the totals of a side and of an
// album in hours, minutes and seconds.
#include <cstdint>
#include <string>

#include "audio/song_record.h"

namespace tally {

struct PlayTime {
  std::int32_t hours = 0;
  std::int32_t minutes = 0;
  std::int32_t seconds = 0;
};

// Minutes before the colon, seconds after it, each read as a decimal number
// (leading blanks skipped, reading stops at a non-digit).
PlayTime SongPlayTime(const SongRecord& song);
void AddPlayTime(PlayTime& total, const PlayTime& t);
// Whole minutes in the seconds carry into the minutes, whole hours into the hours.
PlayTime Normalised(PlayTime t);
bool IsZero(const PlayTime& t);
// A number as the display writes it: with one leading blank.
std::string BlankNumber(std::int32_t n);

}  // namespace tally
