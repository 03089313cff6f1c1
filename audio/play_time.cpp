#include "audio/play_time.h"

#include <string_view>

#include "fields/field_text.h"

namespace tally {

PlayTime SongPlayTime(const SongRecord& song) {
  const std::string_view time(song.time, sizeof song.time);
  const std::size_t colon = time.find(':');
  PlayTime t;
  if (colon == std::string_view::npos) {
    // No colon typed: the first two places are minutes, the last two seconds.
    t.minutes = ReadDecimal(time.substr(0, 2));
    t.seconds = ReadDecimal(time.substr(3, 2));
  } else {
    t.minutes = ReadDecimal(time.substr(0, colon));
    t.seconds = ReadDecimal(time.substr(colon + 1));
  }
  return t;
}

void AddPlayTime(PlayTime& total, const PlayTime& t) {
  // Each addend is at most 99999 (five characters); the totals are kept
  // normalised, so the sums stay far from the 32-bit limit.
  total.hours += t.hours;
  total.minutes += t.minutes;
  total.seconds += t.seconds;
  total = Normalised(total);
}

PlayTime Normalised(PlayTime t) {
  t.minutes += t.seconds / 60;
  t.seconds %= 60;
  t.hours += t.minutes / 60;
  t.minutes %= 60;
  return t;
}

bool IsZero(const PlayTime& t) { return t.hours == 0 && t.minutes == 0 && t.seconds == 0; }

std::string BlankNumber(std::int32_t n) { return n < 0 ? std::to_string(n) : " " + std::to_string(n); }

}  // namespace tally
