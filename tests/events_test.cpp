#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <string>
#include <vector>

#include "platform/dos_clock.h"
#include "tests/support/headless_kit.h"
#include "ui/resources/help_screen.h"
#include "ui/events/events.h"
#include "ui/terminal/headless_screen.h"
#include "ui/terminal/key_codes.h"
#include "ui/windows/window_internals.h"

namespace tally {
namespace {

using testing::Present;
using testing::TextAt;

class EventsTest : public testing::HeadlessKit {
 protected:
  void TearDown() override {
    SetHostClockForTesting(std::nullopt);
    ResetClockOffsetForTesting();
    HeadlessKit::TearDown();
  }
};

TEST_F(EventsTest, KeysMapToTheirEvents) {
  struct Case {
    std::uint16_t key;
    int event;
  };
  const std::vector<Case> cases = {
      {key::Enter, 15},    {key::Esc, 16},   {key::F1, 18},    {key::Left, 101},
      {key::Right, 102},   {key::Up, 103},   {key::Down, 104}, {key::PgUp, 105},
      {key::PgDn, 106},    {key::Home, 107}, {key::End, 108},  {key::Ins, 109},
      {key::Del, 110},     {key::CtrlHome, 111}, {key::CtrlEnd, 112},
      {'a', 1},            {key::F3, 1},     {key::Tab, 1},    {key::CtrlLeft, 1},
      {static_cast<std::uint16_t>(0xE1), 1},
  };
  for (const Case& c : cases) HeadlessPushKey(c.key);
  for (const Case& c : cases) {
    const Event ev = NextEvent();
    EXPECT_EQ(ev.code, c.event) << "key " << c.key;
    EXPECT_EQ(ev.key, c.key);
    EXPECT_EQ(ev.value, c.event == event::OtherKey ? c.key : 0) << "key " << c.key;
  }
}

TEST_F(EventsTest, MouseButtonsAndReleasesMapToTheirEvents) {
  HeadlessPush(MouseInput(MouseAction::Press, 10, 10, MouseButton::Right));
  HeadlessPush(MouseInput(MouseAction::Release, 10, 10, MouseButton::Right));
  HeadlessPushClick(12, 12);  // a left click on nothing reports nothing
  HeadlessPushKey(key::Enter);
  EXPECT_EQ(NextEvent().code, event::RightButton);
  EXPECT_EQ(NextEvent().code, event::Enter);
  EXPECT_EQ(HeadlessPending(), 0u);
}

TEST_F(EventsTest, IdleTimerFiresAfterItsTicksOfVirtualTime) {
  struct Case {
    int ticks;
    std::uint64_t atLeastMs, atMostMs;
  };
  const std::vector<Case> cases = {{1, 54, 56}, {18, 988, 990}, {2, 109, 111}, {182, 9999, 10001}};
  for (const Case& c : cases) {
    HeadlessReset();
    SetIdleTimer(c.ticks);
    EXPECT_EQ(NextEvent().code, event::Idle) << c.ticks;
    EXPECT_GE(HeadlessClockMs(), c.atLeastMs) << c.ticks;
    EXPECT_LE(HeadlessClockMs(), c.atMostMs) << c.ticks;
  }
}

TEST_F(EventsTest, IdleTimerNeverDelaysPendingInput) {
  SetIdleTimer(1);
  HeadlessPushText("ab");
  EXPECT_EQ(NextEvent().code, event::OtherKey);
  EXPECT_EQ(NextEvent().code, event::OtherKey);
  EXPECT_EQ(HeadlessClockMs(), 0u);
  EXPECT_EQ(NextEvent().code, event::Idle);
  // A key that arrives before the tick is over wins over the idle event.
  HeadlessPushDelay(30);
  HeadlessPushKey(key::Enter);
  const std::uint64_t before = HeadlessClockMs();
  EXPECT_EQ(NextEvent().code, event::Enter);
  EXPECT_EQ(HeadlessClockMs() - before, 30u);
  // One that comes later finds the idle event first.
  HeadlessPushDelay(200);
  HeadlessPushKey(key::Enter);
  EXPECT_EQ(NextEvent().code, event::Idle);
  EXPECT_EQ(NextEvent().code, event::Idle);
  EXPECT_EQ(NextEvent().code, event::Idle);
  EXPECT_EQ(NextEvent().code, event::Enter);
}

TEST_F(EventsTest, WithoutIdleTimerTheWaitEndsOnlyWithTheScript) {
  HeadlessSetIdleLimit(5000);
  HeadlessPushDelay(3000);
  HeadlessPushKey('x');
  EXPECT_EQ(NextEvent().code, event::OtherKey);
  EXPECT_EQ(HeadlessClockMs(), 3000u);
  EXPECT_THROW(NextEvent().code, HeadlessScriptEnded);
  EXPECT_GE(HeadlessClockMs(), 8000u);
  SetIdleTimer(0);
  EXPECT_THROW(NextEvent().code, HeadlessScriptEnded);
}

TEST_F(EventsTest, HotKeysReportTheirId) {
  SetHotKey(1, std::string("\0<", 2));  // F2
  SetHotKey(3, "x");
  HeadlessPushKey(key::F2);
  HeadlessPushKey('x');
  HeadlessPushKey('y');
  struct Expected {
    int code, value;
    std::uint16_t key;
  };
  for (const Expected& e : {Expected{event::HotKey, 1, key::F2}, Expected{event::HotKey, 3, 'x'},
                            Expected{event::OtherKey, 'y', 'y'}}) {
    const Event ev = NextEvent();
    EXPECT_EQ(ev.code, e.code);
    EXPECT_EQ(ev.value, e.value);
    EXPECT_EQ(ev.key, e.key);
  }

  SetHotKey(1, "");
  HeadlessPushKey(key::F2);
  EXPECT_EQ(NextEvent().code, event::OtherKey);

  SetHotKey(2, std::string("\0;", 2));  // F1 taken as a hot key before the plain mapping
  HeadlessPushKey(key::F1);
  const Event f1 = NextEvent();
  EXPECT_EQ(f1.code, event::HotKey);
  EXPECT_EQ(f1.value, 2);
  SetHotKey(0, "z");   // ids out of range are ignored
  SetHotKey(99, "z");
  HeadlessPushKey('z');
  EXPECT_EQ(NextEvent().code, event::OtherKey);
}

std::string ExpectedText(std::int64_t seconds, const char* format) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, format, &tm);
  return buf;
}

TEST_F(EventsTest, StatusClockAndDateKeepCurrent) {
  const std::int64_t start = 1700000000;  // a Tuesday in November 2023
  SetHostClockForTesting(start * 1000000);
  ShowDate(0, 25, 60, 0x70, true);
  ShowClock(0, 25, 72, 0x70, true);
  Present();
  EXPECT_EQ(TextAt(25, 60, 10), ExpectedText(start, "%m-%d-%Y"));
  EXPECT_EQ(TextAt(25, 72, 8), ExpectedText(start, "%H:%M:%S"));
  EXPECT_EQ(testing::AttrAt(25, 72), 0x70);

  // The clock is redrawn while the kit waits, without any input.
  SetHostClockForTesting((start + 1) * 1000000);
  SetIdleTimer(18);
  EXPECT_EQ(NextEvent().code, event::Idle);
  EXPECT_EQ(TextAt(25, 72, 8), ExpectedText(start + 1, "%H:%M:%S"));

  // The program's own clock offset shows as well.
  ASSERT_EQ(SetTime(13, 45, 7, 0), 0);
  ASSERT_EQ(SetDate(24, 12, 1999), 0);
  EXPECT_EQ(NextEvent().code, event::Idle);
  EXPECT_EQ(TextAt(25, 72, 8), "13:45:07");
  EXPECT_EQ(TextAt(25, 60, 10), "12-24-1999");

  ShowClock(0, 25, 72, 0x70, false);
  WriteText(25, 72, 0x70, "        ");
  EXPECT_EQ(NextEvent().code, event::Idle);
  EXPECT_EQ(TextAt(25, 72, 8), "        ");
}

// After midnight the weekday follows the date: 12-21-2026 is a Monday.
TEST_F(EventsTest, TheWeekdayIsRedrawnWhenTheDateChanges) {
  SetHostClockForTesting(std::int64_t{1700000000} * 1000000);
  ASSERT_EQ(SetDate(21, 12, 2026), 0);
  ASSERT_EQ(SetTime(23, 59, 59, 0), 0);
  const std::array<std::string, 7> names = {"   Sunday", "   Monday", "  Tuesday", "Wednesday",
                                            " Thursday", "   Friday", " Saturday"};
  ShowWeekday(0, 25, 49, 0x70, names, true);
  ShowDate(0, 25, 60, 0x70, true);
  Present();
  EXPECT_EQ(TextAt(25, 49, 21), "   Monday  12-21-2026");
  // A second later it is Tuesday; the idle wait's next frame shows it.
  SetHostClockForTesting((std::int64_t{1700000000} + 1) * 1000000);
  SetIdleTimer(18);
  EXPECT_EQ(NextEvent().code, event::Idle);
  EXPECT_EQ(TextAt(25, 49, 21), "  Tuesday  12-22-2026");
  // A date the program sets shows its weekday at the next frame.
  ASSERT_EQ(SetDate(24, 12, 2026), 0);
  UpdateScreen();
  EXPECT_EQ(TextAt(25, 49, 21), " Thursday  12-24-2026");
  // Switched off, the name is left alone.
  ShowWeekday(0, 25, 49, 0x70, names, false);
  WriteText(25, 49, 0x70, "         ");
  ASSERT_EQ(SetDate(25, 12, 2026), 0);
  UpdateScreen();
  EXPECT_EQ(TextAt(25, 49, 9), "         ");
}

// The event wait sleeps until the next thing due, never in short slices.
TEST_F(EventsTest, EventWaitSleepsUntilTheNextThingDue) {
  struct Case {
    const char* what;
    bool clock, date;
    int idleTicks;
    int hundredths;  // into the second on the program's clock, 23:59:58
    int expectWaitMs;  // the wait asked for; with an idle timer, when Idle came
  };
  const std::vector<Case> cases = {
      {"nothing due", false, false, 0, 25, -1},
      {"clock shown", true, false, 0, 25, 750},
      {"date only: midnight", false, true, 0, 50, 1500},
      {"clock and an idle second share a wake-up", true, false, 18, 0, 1000},
      {"an idle second after input waits for the clock's second", true, false, 18, 50, 1500},
      {"an idle second without the clock", false, false, 18, 50, 989},
      {"a short idle timer", true, false, 1, 0, 55},
  };
  for (const Case& c : cases) {
    HeadlessReset();
    HeadlessSetIdleLimit(3000);
    SetHostClockForTesting(std::int64_t{1700000000} * 1000000);
    ASSERT_EQ(SetTime(23, 59, 58, c.hundredths), 0);
    ShowClock(0, 25, 72, 0x70, c.clock);
    ShowDate(0, 25, 60, 0x70, c.date);
    SetIdleTimer(c.idleTicks);
    if (c.idleTicks > 0) {
      EXPECT_EQ(NextEvent().code, event::Idle) << c.what;
      EXPECT_EQ(HeadlessClockMs(), static_cast<std::uint64_t>(c.expectWaitMs)) << c.what;
      EXPECT_LE(HeadlessFramesPresented(), 3) << c.what;  // the clock's seconds on the way
      continue;
    }
    // Three seconds of virtual time pass with nothing scripted.
    EXPECT_THROW(
        for (;;) NextEvent(), HeadlessScriptEnded) << c.what;
    EXPECT_EQ(HeadlessLastWaitMs(), c.expectWaitMs) << c.what;
    EXPECT_LE(HeadlessFramesPresented(), 5) << c.what;
  }
}

TEST_F(EventsTest, ClockCanLiveInAWindow) {
  SetHostClockForTesting(std::int64_t{1700000000} * 1000000);
  CreateWindow(2, 5, 20, 0x1F, 1, 0, 0, 0);
  ShowWindow(2, 3, 3, 5, 20);
  CreateWindow(1, 3, 10, 0x1F, 1, 0, 0, 0);  // current, hidden
  ShowClock(2, 1, 2, 0x1E, true);
  Present();
  EXPECT_EQ(TextAt(4, 5, 8), ExpectedText(1700000000, "%H:%M:%S"));
  EXPECT_EQ(CurrentWindow(), 1);
  CloseWindow(2);
  Present();  // a closed window takes its clock along, harmlessly
  EXPECT_EQ(TextAt(4, 5, 8), "        ");
}

TEST_F(EventsTest, CloseBoxClickIsEsc) {
  CreateWindow(1, 8, 30, 0x1F, 1, 0, 0, wflag::CloseBox);
  ShowWindow(1, 5, 10, 8, 30);
  HeadlessPushClick(5, 12);
  HeadlessPushKey('a');
  EXPECT_EQ(NextEvent().code, event::Esc);
  EXPECT_EQ(NextEvent().code, event::OtherKey);  // the release went nowhere
  // Without the flag the same cell is only the border.
  CreateWindow(1, 8, 30, 0x1F, 1, 0, 0, 0);
  ShowWindow(1, 5, 10, 8, 30);
  HeadlessPushClick(5, 12);
  HeadlessPushKey('b');
  const Event b = NextEvent();
  EXPECT_EQ(b.code, event::OtherKey);
  EXPECT_EQ(b.key, 'b');
}

TEST_F(EventsTest, ALostReleaseDoesNotSwallowTheNextClick) {
  CreateWindow(1, 8, 30, 0x1F, 1, 0, 0, wflag::CloseBox);
  ShowWindow(1, 5, 10, 8, 30);
  HeadlessPush(MouseInput(MouseAction::Press, 5, 12));  // its release never arrives
  HeadlessPushClick(5, 12);
  EXPECT_EQ(NextEvent().code, event::Esc);
  EXPECT_EQ(NextEvent().code, event::Esc);
  EXPECT_EQ(HeadlessPending(), 1u);  // the second release is left for the next wait
  HeadlessPushKey('k');
  EXPECT_EQ(NextEvent().code, event::OtherKey);
  EXPECT_EQ(HeadlessPending(), 0u);
}

TEST_F(EventsTest, ScrollBarClicksReportWindowScrollEvents) {
  CreateWindow(1, 60, 80, 0x70, 1, 0, 0, 8272);
  ShowWindow(1, 1, 1, 24, 80);
  WindowAt(1).viewRow = 9;
  Present();
  int thumb = 0;
  for (int r = 3; r <= 22; ++r)
    if (testing::CharAt(r, 80) == 178) thumb = r;
  ASSERT_GT(thumb, 3);
  ASSERT_LT(thumb, 22);
  struct Case {
    int row, col, event;
  };
  const std::vector<Case> cases = {{2, 80, 7}, {23, 80, 8}, {3, 80, 9}, {22, 80, 10}};
  for (const Case& c : cases) {
    HeadlessPushClick(c.row, c.col);
    EXPECT_EQ(NextEvent().code, c.event) << c.row;
  }
  HeadlessPushClick(thumb, 80);  // the thumb gives nothing
  HeadlessPushClick(10, 40);     // the inside is a click on its row
  HeadlessPushKey(key::Esc);
  const Event inside = NextEvent();
  EXPECT_EQ(inside.code, event::WindowClick);
  EXPECT_EQ(inside.value, 18);  // the 9th row inside, the view starting at image row 10
  EXPECT_EQ(NextEvent().code, event::Esc);
}

TEST_F(EventsTest, ModalWindowRefusesClicksElsewhere) {
  CreateWindow(1, 10, 40, 0x1F, 1, 0, 0, wflag::CloseBox | wflag::ClickToFront);
  ShowWindow(1, 2, 2, 10, 40);
  CreateWindow(2, 7, 30, 0x70, 1, 1, 0, 0);
  ShowWindow(2, 0, 0, 7, 30);
  SetWindowModal(2, true);
  HeadlessPushClick(2, 4);  // the lower window's close box
  HeadlessPush(MouseInput(MouseAction::Press, 24, 70, MouseButton::Right));
  HeadlessPushKey(key::Enter);
  EXPECT_EQ(NextEvent().code, event::Enter);
  EXPECT_EQ(TopWindow(), 2);
  SetWindowModal(2, false);
  HeadlessPushClick(2, 4);
  EXPECT_EQ(NextEvent().code, event::Esc);
  EXPECT_EQ(TopWindow(), 1);  // click to front brought it up first
}

TEST_F(EventsTest, ClickBringsAClickToFrontWindowForward) {
  CreateWindow(1, 10, 30, 0x1F, 1, 0, 0, wflag::ClickToFront);
  ShowWindow(1, 2, 2, 10, 30);
  CreateWindow(2, 10, 30, 0x2F, 1, 0, 0, 0);
  ShowWindow(2, 6, 20, 10, 30);
  HeadlessPushClick(3, 3);
  HeadlessPushKey('q');
  const Event click = NextEvent();  // now on top, it takes the press itself
  EXPECT_EQ(click.code, event::WindowClick);
  EXPECT_EQ(click.value, 1);
  EXPECT_EQ(NextEvent().code, event::OtherKey);
  EXPECT_EQ(TopWindow(), 1);
  EXPECT_EQ(CurrentWindow(), 1);
  HeadlessPushClick(14, 40);  // window 2 does not come forward by itself
  HeadlessPushKey('q');
  NextEvent();
  EXPECT_EQ(TopWindow(), 1);
}

TEST_F(EventsTest, PressesInsideTheTopWindowAreClicksAndQuickRepeatsDoubleClicks) {
  CreateWindow(1, 10, 30, 0x1F, 1, 0, 0, 0);
  ShowWindow(1, 2, 2, 10, 30);  // inside: rows 3..10 of the screen
  struct Step {
    int delayMs, row, col;
    int code, value;
  };
  const Step steps[] = {
      {0, 5, 10, event::WindowClick, 3},
      {300, 5, 20, event::WindowDoubleClick, 3},  // the same row, in time
      {100, 5, 20, event::WindowClick, 3},        // a third press starts over
      {600, 5, 20, event::WindowClick, 3},        // too late for a double click
      {100, 6, 20, event::WindowClick, 4},        // another row
      {100, 2, 20, event::None, 0},               // the frame
      {100, 6, 20, event::WindowClick, 4},        // the press before was not this row's
      {100, 20, 60, event::None, 0},              // outside any window
      {100, 6, 20, event::WindowClick, 4},
  };
  for (const Step& s : steps) {
    HeadlessPushDelay(s.delayMs);
    HeadlessPushClick(s.row, s.col);
    HeadlessPushKey('k');
    const Event ev = NextEvent();
    if (s.code == event::None) {
      EXPECT_EQ(ev.code, event::OtherKey) << s.row << "," << s.col;
      continue;
    }
    EXPECT_EQ(ev.code, s.code) << s.row << "," << s.col;
    EXPECT_EQ(ev.value, s.value);
    EXPECT_EQ(NextEvent().code, event::OtherKey);
  }
}

TEST_F(EventsTest, MovableWindowFollowsADragOfItsTopBorder) {
  CreateWindow(1, 6, 20, 0x1F, 1, 0, 0, wflag::Movable);
  ShowWindow(1, 5, 10, 6, 20);
  HeadlessPush(MouseInput(MouseAction::Press, 5, 15));
  HeadlessPush(MouseInput(MouseAction::Drag, 8, 30));
  HeadlessPush(MouseInput(MouseAction::Release, 8, 30));
  HeadlessPushKey(key::Enter);
  EXPECT_EQ(NextEvent().code, event::Enter);
  EXPECT_EQ(WindowAt(1).row, 8);
  EXPECT_EQ(WindowAt(1).col, 25);
}

TEST_F(EventsTest, KeyPendingPeeksAndDiscardTakes) {
  std::uint16_t k = 0;
  EXPECT_FALSE(KeyPending(k));
  HeadlessPushKey('a');
  HeadlessPushKey('b');
  ASSERT_TRUE(KeyPending(k));
  EXPECT_EQ(k, 'a');
  ASSERT_TRUE(KeyPending(k));  // still the same key
  EXPECT_EQ(k, 'a');
  DiscardPendingKey();
  ASSERT_TRUE(KeyPending(k));
  EXPECT_EQ(k, 'b');
  const Event b = NextEvent();
  EXPECT_EQ(b.code, event::OtherKey);  // the peeked key is not lost
  EXPECT_EQ(b.key, 'b');
  DiscardPendingKey();  // nothing pending: harmless
  EXPECT_EQ(HeadlessClockMs(), 0u);
}

TEST_F(EventsTest, WaitForKeyStopsAtTheKeyOrTheTimeout) {
  EXPECT_FALSE(WaitForKey(2000));
  EXPECT_EQ(HeadlessClockMs(), 2000u);
  HeadlessPushDelay(500);
  HeadlessPushKey(key::Esc);
  EXPECT_TRUE(WaitForKey(2000));
  EXPECT_EQ(HeadlessClockMs(), 2500u);
  EXPECT_EQ(HeadlessPending(), 0u);  // the key was taken
}

TEST_F(EventsTest, TheWaitPresentsTheFrame) {
  WriteText(10, 10, 0x4F, "drawn");
  HeadlessPushKey('a');
  EXPECT_EQ(testing::TextAt(10, 10, 5), "     ");
  NextEvent();
  EXPECT_EQ(testing::TextAt(10, 10, 5), "drawn");
  EXPECT_GE(HeadlessFramesPresented(), 1);
}

}  // namespace
}  // namespace tally
