// The program's clock: host time (or a test's fixed time) plus an offset the
// program owns. Setting the date or time moves only the offset; the machine's
// clock is never touched.
#include "platform/dos_clock.h"

#include <sys/time.h>

#include <mutex>

namespace tally {
namespace {

constexpr std::int64_t kMicro = 1'000'000;

struct ClockState {
  std::mutex lock;
  std::optional<std::int64_t> fixedHost;  // microseconds since the epoch
  std::int64_t offset = 0;                // microseconds added to the host clock
};

ClockState& Clock() {
  static ClockState state;
  return state;
}

std::int64_t HostMicros() {
  ClockState& c = Clock();
  if (c.fixedHost) return *c.fixedHost;
  timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec) * kMicro + now.tv_nsec / 1000;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// The program's present moment, as local calendar fields and the microseconds past the second.
struct Moment {
  std::tm local {};
  std::int64_t micros = 0;
};

Moment Now() {
  const std::int64_t now = HostMicros() + Clock().offset;
  Moment moment;
  const std::time_t seconds = static_cast<std::time_t>(FloorDiv(now, kMicro));
  moment.micros = now - static_cast<std::int64_t>(seconds) * kMicro;
  localtime_r(&seconds, &moment.local);
  return moment;
}

bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int month, int year) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && LeapYear(year) ? 29 : kDays[month - 1];
}

// Points the offset at the local moment `wanted` plus `micros`.
void MoveTo(std::tm wanted, std::int64_t micros) {
  wanted.tm_isdst = -1;  // let the zone decide for the new day
  const std::time_t seconds = std::mktime(&wanted);
  Clock().offset = static_cast<std::int64_t>(seconds) * kMicro + micros - HostMicros();
}

}  // namespace

DosDate GetDate() {
  std::lock_guard guard(Clock().lock);
  const Moment now = Now();
  return {now.local.tm_mday, now.local.tm_mon + 1, now.local.tm_year + 1900, now.local.tm_wday};
}

DosTime GetTime() {
  std::lock_guard guard(Clock().lock);
  const Moment now = Now();
  return {now.local.tm_hour, now.local.tm_min, now.local.tm_sec,
          static_cast<int>(now.micros / 10'000)};
}

int CheckDate(int day, int month, int year) {
  if (year < 1980 || year > 2099 || month < 1 || month > 12) return 255;
  if (day < 1 || day > DaysInMonth(month, year)) return 255;
  return 0;
}

int CheckTime(int hour, int minute, int second, int hundredths) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return 255;
  if (second < 0 || second > 59 || hundredths < 0 || hundredths > 99) return 255;
  return 0;
}

int SetDate(int day, int month, int year) {
  const int answer = CheckDate(day, month, year);
  if (answer != 0) return answer;
  std::lock_guard guard(Clock().lock);
  const Moment now = Now();
  std::tm wanted = now.local;  // the time of day stays
  wanted.tm_mday = day;
  wanted.tm_mon = month - 1;
  wanted.tm_year = year - 1900;
  MoveTo(wanted, now.micros);
  return 0;
}

int SetTime(int hour, int minute, int second, int hundredths) {
  const int answer = CheckTime(hour, minute, second, hundredths);
  if (answer != 0) return answer;
  std::lock_guard guard(Clock().lock);
  std::tm wanted = Now().local;  // the date stays
  wanted.tm_hour = hour;
  wanted.tm_min = minute;
  wanted.tm_sec = second;
  MoveTo(wanted, static_cast<std::int64_t>(hundredths) * 10'000);
  return 0;
}

void SetHostClockForTesting(std::optional<std::int64_t> microsecondsSinceEpoch) {
  ClockState& c = Clock();
  std::lock_guard guard(c.lock);
  c.fixedHost = microsecondsSinceEpoch;
}

void ResetClockOffsetForTesting() {
  ClockState& c = Clock();
  std::lock_guard guard(c.lock);
  c.offset = 0;
}

}  // namespace tally
