// The options menu's date and time dialogs on the program's own clock.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "platform/dos_clock.h"
#include "shell/date_time_dialogs.h"
#include "shell/main_screen.h"
#include "shell/services/shell_state.h"
#include "tests/support/headless_kit.h"
#include "tests/support/local_time.h"
#include "tests/support/staged_install.h"
#include "ui/forms/form_engine.h"
#include "ui/forms/form_slots.h"
#include "ui/terminal/headless_screen.h"
#include "ui/terminal/key_codes.h"

namespace tally {
namespace {

// Runs the date and time dialogs on a host clock pinned by each test, then reads the program's
// clock back to see what was kept. Keystrokes are queued first, because the dialog called next
// takes its input from that queue. An accepted entry moves the program's clock away from the
// host's by an offset that outlasts a dialog, so set-up and tear-down both clear it.
class ClockDialogs : public testing::HeadlessKit {
 protected:
  void SetUp() override {
    HeadlessKit::SetUp();
    Shell() = ShellState{};
    std::memset(Shell().helpControl.path, ' ', sizeof Shell().helpControl.path);
    // The masks supply the separators, so tests type digits alone: 122526 fills the date as
    // 12/25/26.
    SetMask(18, "99/99/99");
    SetMask(21, "99:99");
    ResetClockOffsetForTesting();
  }
  void TearDown() override {
    SetHostClockForTesting(std::nullopt);
    ResetClockOffsetForTesting();
    HeadlessKit::TearDown();
  }
  // Types the digits over the field, then Tab to OK and Enter.
  static void TypeAndAccept(const char* digits) {
    HeadlessPushText(digits);
    HeadlessPushKey(key::Tab);
    HeadlessPushKey(key::Enter);
  }
  testing::StagedInstall install;
};

TEST_F(ClockDialogs, DatesTheSystemRejectsChangeNothing) {
  struct Case {
    int year;
    const char* typed;
    int expectYear, expectMonth, expectDay;
  };
  // The accepted date must stay last, since the weekday check after the loop starts from
  // 12/25/2026, a Friday.
  for (const Case c : {Case{1993, "023093", 1993, 6, 15},   // 02/30/93 is no date
                       Case{1999, "010105", 1999, 6, 15},   // asks for 1905
                       Case{2026, "122526", 2026, 12, 25}}) {
    SetHostClockForTesting(testing::LocalMicros(c.year, 6, 15, 12, 0, 0, 250000));
    ResetClockOffsetForTesting();
    HeadlessReset();
    TypeAndAccept(c.typed);
    SetDateDialog();
    const DosDate d = GetDate();
    EXPECT_EQ(d.year, c.expectYear) << c.typed;
    EXPECT_EQ(d.month, c.expectMonth) << c.typed;
    EXPECT_EQ(d.day, c.expectDay) << c.typed;
  }
  // The weekday the main menu shows follows the date the system kept.
  ShowStatusDate(true);
  testing::Present();
  EXPECT_EQ(testing::TextAt(25, 49, 9), "   Friday");
  TypeAndAccept("122726");
  SetDateDialog();
  testing::Present();
  // ShowStatusDate is not called again, so the new weekday must appear through the dialog's own
  // change.
  EXPECT_EQ(testing::TextAt(25, 49, 9), "   Sunday");
}

TEST_F(ClockDialogs, EscCancelsTheDate) {
  SetHostClockForTesting(testing::LocalMicros(2026, 12, 20, 9, 0, 0, 250000));
  // Four of six digits are typed, with no Tab or Enter, so Esc meets a half-filled field.
  HeadlessPushText("0101");
  HeadlessPushKey(key::Esc);
  SetDateDialog();
  EXPECT_EQ(GetDate().day, 20);
  EXPECT_EQ(GetDate().month, 12);
}

TEST_F(ClockDialogs, TimesKeepTheSecondsOrAreRefused) {
  SetHostClockForTesting(testing::LocalMicros(2026, 12, 20, 9, 15, 42, 250000));
  // Hour 25 is out of range, so the clock stays at 9:15.
  TypeAndAccept("2500");
  SetTimeDialog();
  EXPECT_EQ(GetTime().hour, 9);
  EXPECT_EQ(GetTime().minute, 15);

  TypeAndAccept("1030");
  SetTimeDialog();
  const DosTime t = GetTime();
  EXPECT_EQ(t.hour, 10);
  EXPECT_EQ(t.minute, 30);
  // The mask has no seconds, so 42 carries over from 9:15:42.
  EXPECT_EQ(t.second, 42);
}

}  // namespace
}  // namespace tally
