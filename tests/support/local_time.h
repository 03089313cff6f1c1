#pragma once
// A local date and time as microseconds since the epoch, for fixing the
// host clock in tests.
#include <cstdint>
#include <ctime>

namespace tally::testing {

inline std::int64_t LocalMicros(int year, int month, int day, int hour, int minute, int second,
                                int micros = 0) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&local)) * 1'000'000 + micros;
}

}  // namespace tally::testing
