#pragma once
// The program's own clock: the host clock plus an offset that belongs to the
// running program. SetDate and SetTime move the offset only.
#include <cstdint>
#include <ctime>
#include <optional>

namespace tally {

struct DosDate {
  int day = 1, month = 1, year = 1980;
  int weekday = 0;  // 0 Sunday .. 6 Saturday
};
struct DosTime {
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

DosDate GetDate();
DosTime GetTime();
// 0 valid, 255 not, as DOS answered. Years 1980-2099 and real calendar days.
int CheckDate(int day, int month, int year);
int CheckTime(int hour, int minute, int second, int hundredths = 0);
// Both return CheckDate's/CheckTime's answer; a rejected value changes nothing.
int SetDate(int day, int month, int year);
int SetTime(int hour, int minute, int second, int hundredths);

// Tests fix the host clock (seconds and microseconds since the epoch, UTC
// interpreted in local time as the host clock is); nullopt returns to the real one.
void SetHostClockForTesting(std::optional<std::int64_t> microsecondsSinceEpoch);
void ResetClockOffsetForTesting();

}  // namespace tally
