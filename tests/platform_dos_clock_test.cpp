/*
 * Checks a clock that a program can set without touching the host's: reads give host time plus an
 * offset, and SetDate and SetTime only move that offset. The fixture fixes the host clock at a
 * chosen moment and time zone, so the expected values are exact. The zone must be chosen before
 * the host time is fixed, because local dates are turned into microseconds in the current zone.
 * The last two tests check the plain range functions, which need no clock.
 */
#include <stdlib.h>

#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/local_time.h"
#include "platform/dos_clock.h"

namespace tally {
namespace {

// A fixed host clock in a chosen zone; the offset starts at zero.
class DosClock : public ::testing::Test {
 protected:
  // With UTC as the local zone, host time 0 reads as midnight on 1 January 1970.
  void SetUp() override { UseZone("UTC0"); }
  // Clock, offset and TZ belong to the whole process, so all three are put back for the tests that
  // follow.
  void TearDown() override {
    SetHostClockForTesting(std::nullopt);
    ResetClockOffsetForTesting();
    if (oldZone_)
      ::setenv("TZ", oldZone_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }
  // Only the first call saves TZ. A later one, such as EST5 after SetUp's UTC0, would otherwise
  // record the test's own zone as the old one.
  void UseZone(const char* zone) {
    if (!saved_) {
      if (const char* old = std::getenv("TZ")) oldZone_ = old;
      // A flag of its own, since an empty oldZone_ also means that TZ was not set.
      saved_ = true;
    }
    ::setenv("TZ", zone, 1);
    ::tzset();
    // A zone change also drops the offset, so call this before SetDate or SetTime.
    ResetClockOffsetForTesting();
  }
  // The host clock at a local date and time.
  static void FixHostAt(int year, int month, int day, int hour, int minute, int second,
                        int micros = 0) {
    SetHostClockForTesting(testing::LocalMicros(year, month, day, hour, minute, second, micros));
  }
  static void ExpectDate(int day, int month, int year, int weekday) {
    const DosDate date = GetDate();
    EXPECT_EQ(date.day, day);
    EXPECT_EQ(date.month, month);
    EXPECT_EQ(date.year, year);
    EXPECT_EQ(date.weekday, weekday);
  }
  static void ExpectTime(int hour, int minute, int second, int hundredths) {
    const DosTime time = GetTime();
    EXPECT_EQ(time.hour, hour);
    EXPECT_EQ(time.minute, minute);
    EXPECT_EQ(time.second, second);
    EXPECT_EQ(time.hundredths, hundredths);
  }

 private:
  bool saved_ = false;
  std::optional<std::string> oldZone_;
};

TEST_F(DosClock, ReadsTheHostClockInLocalTime) {
  SetHostClockForTesting(0);
  ExpectDate(1, 1, 1970, 4);  // a Thursday
  ExpectTime(0, 0, 0, 0);
  // EST5 is five hours behind UTC, so the same instant is 19:00 on the day before, a Wednesday;
  // weekdays count from Sunday as 0.
  UseZone("EST5");
  ExpectDate(31, 12, 1969, 3);
  ExpectTime(19, 0, 0, 0);
  // 678,900 microseconds are 67.89 hundredths and read as 67: cut off, not rounded.
  FixHostAt(2024, 2, 29, 13, 45, 30, 678'900);
  ExpectDate(29, 2, 2024, 4);
  ExpectTime(13, 45, 30, 67);
}

TEST_F(DosClock, SetDateMovesTheOffsetAndKeepsTheTimeOfDay) {
  FixHostAt(2024, 3, 15, 10, 30, 20, 500'000);
  EXPECT_EQ(SetDate(1, 1, 1999), 0);
  ExpectDate(1, 1, 1999, 5);
  ExpectTime(10, 30, 20, 50);
  // The offset belongs to the program: the host clock runs on beneath it.
  FixHostAt(2024, 3, 16, 11, 0, 0);
  // One host day after the setting, the program's date is one day on as well.
  ExpectDate(2, 1, 1999, 6);
  ExpectTime(11, 0, 0, 0);
  ResetClockOffsetForTesting();
  ExpectDate(16, 3, 2024, 6);
}

TEST_F(DosClock, SetTimeMovesTheOffsetAndKeepsTheDate) {
  FixHostAt(2024, 3, 15, 23, 59, 0);
  // From 23:59 to 0:05 the clock goes back within the 15th, not on to the 16th.
  EXPECT_EQ(SetTime(0, 5, 7, 42), 0);
  ExpectDate(15, 3, 2024, 5);
  ExpectTime(0, 5, 7, 42);
  EXPECT_EQ(SetTime(23, 0, 0, 0), 0);
  ExpectDate(15, 3, 2024, 5);
  ExpectTime(23, 0, 0, 0);
  // Date and time set one after the other both hold.
  EXPECT_EQ(SetDate(28, 2, 2000), 0);
  ExpectDate(28, 2, 2000, 1);
  ExpectTime(23, 0, 0, 0);
}

TEST_F(DosClock, AcrossSummerTimeTheWallClockTimeIsKept) {
  // Summer time from the second Sunday in March to the first in November. Moving by whole days of
  // 24 hours would turn 10:30 in January into 11:30 in July, so the offset has to take up the
  // hour.
  UseZone("EST5EDT,M3.2.0,M11.1.0");
  FixHostAt(2024, 1, 10, 10, 30, 0);
  EXPECT_EQ(SetDate(10, 7, 2024), 0);
  ExpectDate(10, 7, 2024, 3);
  ExpectTime(10, 30, 0, 0);
  EXPECT_EQ(SetDate(10, 1, 2024), 0);
  ExpectTime(10, 30, 0, 0);
}

// 255 means refused. Date and time are read again at the end to show that no refused call moved
// the offset.
TEST_F(DosClock, ARejectedValueChangesNothing) {
  FixHostAt(2024, 3, 15, 10, 30, 0);
  EXPECT_EQ(SetDate(30, 2, 2024), 255);
  EXPECT_EQ(SetDate(1, 1, 1979), 255);
  EXPECT_EQ(SetDate(1, 1, 2100), 255);
  EXPECT_EQ(SetTime(24, 0, 0, 0), 255);
  EXPECT_EQ(SetTime(12, 60, 0, 0), 255);
  ExpectDate(15, 3, 2024, 5);
  ExpectTime(10, 30, 0, 0);
}

struct DateCase {
  int day, month, year;
  int answer;
};

// 2000 is a leap year although it ends a century; 2100 is refused for its year whatever the day.
TEST(CheckDate, YearsFrom1980To2099AndRealCalendarDays) {
  const DateCase cases[] = {
      {1, 1, 1980, 0},    {31, 12, 2099, 0},  {31, 12, 1979, 255}, {1, 1, 2100, 255},
      {29, 2, 2024, 0},   {29, 2, 2023, 255}, {29, 2, 2000, 0},    {29, 2, 2100, 255},
      {28, 2, 2023, 0},   {31, 4, 2024, 255}, {30, 4, 2024, 0},    {31, 1, 2024, 0},
      {32, 1, 2024, 255}, {0, 1, 2024, 255},  {1, 0, 2024, 255},   {1, 13, 2024, 255},
      {-1, 5, 2024, 255}, {31, 6, 2024, 255}, {31, 8, 2024, 0},    {31, 11, 2024, 255},
  };
  for (const DateCase& c : cases)
    EXPECT_EQ(CheckDate(c.day, c.month, c.year), c.answer) << c.day << "." << c.month << "." << c.year;
}

struct TimeCase {
  int hour, minute, second, hundredths;
  int answer;
};

TEST(CheckTime, HoursMinutesSecondsAndHundredthsInRange) {
  const TimeCase cases[] = {
      {0, 0, 0, 0, 0},     {23, 59, 59, 99, 0},   {24, 0, 0, 0, 255},  {0, 60, 0, 0, 255},
      {0, 0, 60, 0, 255},  {0, 0, 0, 100, 255},   {-1, 0, 0, 0, 255},  {0, -1, 0, 0, 255},
      {0, 0, -1, 0, 255},  {0, 0, 0, -1, 255},    {12, 30, 45, 50, 0},
  };
  for (const TimeCase& c : cases)
    EXPECT_EQ(CheckTime(c.hour, c.minute, c.second, c.hundredths), c.answer)
        << c.hour << ":" << c.minute << ":" << c.second << "." << c.hundredths;
  // The hundredths may be left out.
  EXPECT_EQ(CheckTime(23, 59, 59), 0);
}

}  // namespace
}  // namespace tally
