// F1 on a highlighted menu item shows that item's help page and goes back to
// the menu as it was: a pull-down of the delivered menu bars opens again on
// the same item, a pop-up stays up.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "tests/support/headless_kit.h"
#include "tests/support/temp_dir.h"
#include "ui/kit.h"
#include "ui/terminal/headless_screen.h"

namespace tally {
namespace {

class MenuHelp : public testing::HeadlessKit {
 protected:
  void SetUp() override {
    HeadlessKit::SetUp();
    HeadlessSetIdleLimit(200);
    testing::CopyStagedResources(dir_);
    ASSERT_EQ(LoadMenuColours("TALLY.API", kStandardMenuColours), 1);
  }
  // A screen's wait on the keys: F1 shows the current help page, as the
  // collection screens and the shell's menus do. The menu value chosen, or
  // nullopt when the script ends first.
  std::optional<int> Wait(const std::vector<std::uint16_t>& keys) {
    for (std::uint16_t k : keys) HeadlessPushKey(k);
    try {
      for (;;) {
        const Event ev = NextEvent();
        if (ev.code == event::F1) ShowHelpPage(CurrentHelpScreen(), library_);
        if (ev.code == event::MenuChoice) return ev.value;
      }
    } catch (const HeadlessScriptEnded&) {
      return std::nullopt;
    }
  }

  testing::TempDir dir_;
  HelpControl library_;
};

TEST_F(MenuHelp, APullDownOpensAgainOnTheItemWhoseHelpWasShown) {
  ASSERT_EQ(LoadMenu("TALLY.API", kVideoMenuBar, 0), 1);
  EnableMenuBar();
  // F10 activates the bar, Down opens Search, Down highlights Repeat Search;
  // the script ends on its help page.
  EXPECT_EQ(Wait({key::F10, key::Down, key::Down, key::F1}), std::nullopt);
  EXPECT_TRUE(testing::LastFrameShows("Shows the next recording, after the one found last")) << testing::LastFrameText();
  EXPECT_FALSE(testing::LastFrameShows("Search for Text..."));  // the pull-down is out of the page's way
  // Esc closes the page, not the menu.
  EXPECT_EQ(Wait({key::F1, key::Esc}), std::nullopt);
  EXPECT_EQ(MenuBarState(), 3);
  EXPECT_TRUE(testing::LastFrameShows("Search for Text..."));
  EXPECT_FALSE(testing::LastFrameShows("Shows the next recording"));
  // Enter chooses the item that was highlighted before.
  EXPECT_EQ(Wait({key::Enter}), video_command::SearchAgain);
}

TEST_F(MenuHelp, APopUpStaysOpenOnItsItem) {
  ASSERT_EQ(LoadMenu("TALLY.API", kMainMenu, 10), 1);
  PopUpMenu(10, 10, 0, 0, 1, 0);
  EXPECT_EQ(Wait({key::Down, key::F1}), std::nullopt);
  EXPECT_TRUE(testing::LastFrameShows("Opens AudioFile, your audio albums")) << testing::LastFrameText();
  EXPECT_EQ(Wait({key::F1, key::Esc, key::Enter}), 10 * 100 + main_menu_item::Audio);
}

}  // namespace
}  // namespace tally
