// Two programs in one folder, each in its own terminal: while one has a
// collection open the other is told so and stays in its menu; each may
// hold a different collection; once the first leaves, the second gets in.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/terminal/support/first_start.h"

namespace tally::testing {
namespace {

constexpr int kWaitMs = 8000;  // the sanitized build starts slower
const std::string kVideoStatus = "F1=Help  F2=Keys  PgUp/Dn=Next  Esc=Cancel";
const std::string kInventoryStatus = "F1=Help  F2=Keys  PgUp/PgDn=Next";
const std::string kMenuStatus = "=Move   ENTER=Select";
const std::string kHeld = "ZevavOdor is open in another Tallyhold.";

class TwoPrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    exe = StageProgram(dir.path());
    ASSERT_FALSE(exe.empty()) << "the staged tally is missing";
  }
  // The main menu's item `downs` below Home Inventory.
  static void Choose(PtyTerminal& t, int downs) {
    for (int i = 0; i < downs; ++i) TypeKey(t, VTERM_KEY_DOWN);
    TypeKey(t, VTERM_KEY_ENTER);
  }
  static void Leave(PtyTerminal& t) {
    TypeChar(t, 'x', VTERM_MOD_ALT);
    ASSERT_TRUE(WaitForQuiet(t));
    TypeChar(t, 's');
    ASSERT_TRUE(WaitForRowText(t, 25, kMenuStatus, kWaitMs)) << ScreenText(t);
    ASSERT_TRUE(WaitForQuiet(t, 50));
  }
  TempDir dir;
  std::string exe;
};

TEST_F(TwoPrograms, OneAtATimeHoldsACollection) {
  PtyTerminal first, second;
  ASSERT_TRUE(StartAtMainMenu(first, exe, dir.path(), kWaitMs)) << ScreenText(first);
  ASSERT_TRUE(StartAtMainMenu(second, exe, dir.path(), kWaitMs)) << ScreenText(second);
  Choose(first, 2);
  ASSERT_TRUE(WaitForRowText(first, 25, kVideoStatus, kWaitMs)) << ScreenText(first);

  Choose(second, 2);
  ASSERT_TRUE(WaitForText(second, kHeld, kWaitMs)) << ScreenText(second);
  ASSERT_TRUE(WaitForQuiet(second));
  TypeKey(second, VTERM_KEY_ENTER);  // OK
  ASSERT_TRUE(WaitForTextGone(second, kHeld, kWaitMs)) << ScreenText(second);
  ASSERT_TRUE(WaitForRowText(second, 25, kMenuStatus, kWaitMs)) << ScreenText(second);
  ASSERT_TRUE(WaitForQuiet(second, 50));
  // Another collection of the folder is free.
  Choose(second, 0);
  ASSERT_TRUE(WaitForRowText(second, 25, kInventoryStatus, kWaitMs)) << ScreenText(second);
  ASSERT_TRUE(WaitForQuiet(second, 50));
  ASSERT_NO_FATAL_FAILURE(Leave(second));

  ASSERT_NO_FATAL_FAILURE(Leave(first));
  Choose(second, 2);
  ASSERT_TRUE(WaitForRowText(second, 25, kVideoStatus, kWaitMs)) << ScreenText(second);
  EXPECT_EQ(ScreenText(second).find(kHeld), std::string::npos);

  // A program that ends any way at all lets the collection go.
  SignalPty(second, SIGKILL);
  EXPECT_TRUE(WaitForExit(second, kWaitMs));
  Choose(first, 2);
  ASSERT_TRUE(WaitForRowText(first, 25, kVideoStatus, kWaitMs)) << ScreenText(first);
  EXPECT_EQ(ScreenText(first).find(kHeld), std::string::npos);
  SignalPty(first, SIGTERM);
  EXPECT_TRUE(WaitForExit(first, kWaitMs));
}

}  // namespace
}  // namespace tally::testing
