// The menu bar with its pull-downs and the pop-up menus, driven through
// the event wait on the headless screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/headless_kit.h"
#include "ui/resources/help_screen.h"
#include "ui/terminal/display.h"
#include "ui/terminal/event_codes.h"
#include "ui/events/event_internals.h"
#include "ui/events/events.h"
#include "ui/terminal/headless_screen.h"
#include "ui/terminal/key_codes.h"
#include "ui/menus/menu_slots.h"
#include "ui/menus/menus.h"
#include "ui/windows/mouse_regions.h"
#include "ui/windows/window_internals.h"

namespace tally {
namespace {

using testing::AttrAt;
using testing::CharAt;
using testing::Present;
using testing::TextAt;

// Colour words, each different so that a cell tells which one painted it.
constexpr std::int16_t kBar = 0x70, kBarOpen = 0x1F, kBarHot = 0x74, kPull = 0x30,
                       kPullLit = 0x4F, kPullHot = 0x34, kPullSep = 0x38, kPullPointer = 0x3E,
                       kPop = 0x20, kPopLit = 0x5F, kPopHot = 0x2E, kPopSep = 0x28,
                       kPopPointer = 0x2C;

// The table is positional. Counting from 0, the pull-down's border style is word 13 and the
// pop-up's is word 15; the colours fill words 0 to 12 and the remaining words stay zero.
std::vector<std::int16_t> Colours(int pullBorder, int popBorder) {
  return {kBar,   kBarOpen, kBarHot,       kPull, kPullLit,    kPullHot,
          kPullSep, kPullPointer, kPop, kPopLit, kPopHot, kPopSep,
          kPopPointer, static_cast<std::int16_t>(pullBorder), 0,
          static_cast<std::int16_t>(popBorder), 0, 0, 0, 0, 0, 0, 0};
}

// State and help screen have defaults, so an item given just a text and a letter is selectable and
// has help screen 0.
MenuItem Item(const std::string& text, char hot, int state = itemstate::Selectable, int help = 0) {
  MenuItem it;
  it.text = text;
  it.hotLetter = hot;
  it.state = state;
  it.helpScreen = help;
  return it;
}

// Writes straight into the slot and draws nothing. Entry 0 takes the title and the items follow
// from 1, so an item's index is also the number used in its menu value. The slot is reset first,
// which keeps a longer earlier menu from leaving items behind. The width is that of the longest
// item; the title does not count.
void SetMenu(int slot, const MenuItem& title, const std::vector<MenuItem>& items) {
  Menu& m = MenuSlot(slot);
  m = Menu{};
  m.itemCount = static_cast<int>(items.size());
  m.items[0] = title;
  for (std::size_t i = 0; i < items.size(); ++i) {
    m.items[i + 1] = items[i];
    m.width = std::max(m.width, static_cast<int>(items[i].text.size()));
  }
}

// Holds what a test compares for one reported event. For codes other than 14 and 18 the value
// stays 0, so {1, 0} says just that an event with code 1 came back.
struct Seen {
  int code = 0;
  int value = 0;  // the menu value for 14, the help screen for 18
  bool operator==(const Seen&) const = default;
};

// Lets a failed comparison print the events as pairs such as {14, 101} instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "{" << s.code << ", " << s.value << "}";
}

// Plays the inputs and collects every event the wait reports until the script ends.
std::vector<Seen> Play(const std::vector<InputEvent>& inputs) {
  // The whole script is queued before the wait begins. Menu state is not reset here, so a second
  // call carries on from where the first one left the bar or pop-up.
  for (const InputEvent& in : inputs) HeadlessPush(in);
  std::vector<Seen> seen;
  try {
    // The loop has no exit of its own: it ends when the wait throws because the script has run
    // out.
    for (;;) {
      const Event ev = NextEvent();
      int value = 0;
      if (ev.code == event::MenuChoice) value = ev.value;
      // The help screen is read as soon as the event arrives, because later inputs may move the
      // highlight and change it.
      if (ev.code == event::F1) value = CurrentHelpScreen();
      seen.push_back({ev.code, value});
    }
  } catch (const HeadlessScriptEnded&) {
  }
  // Puts the final state on the screen, so that cell checks made right after a call see the result
  // of the last input.
  Present();
  return seen;
}

InputEvent K(std::uint16_t k) { return KeyInput(k); }
InputEvent Alt(char letter) { return KeyInput(AltLetterKey(letter)); }
InputEvent Press(int row, int col) { return MouseInput(MouseAction::Press, row, col); }
InputEvent Drag(int row, int col) { return MouseInput(MouseAction::Drag, row, col); }
InputEvent Release(int row, int col) { return MouseInput(MouseAction::Release, row, col); }

class MenuKitTest : public testing::HeadlessKit {
 protected:
  void SetUp() override {
    HeadlessKit::SetUp();
    HeadlessSetIdleLimit(200);
    // Style 1 gives pull-downs single lines and style 2 gives pop-ups double ones, so the border
    // characters also tell which kind of menu was drawn.
    UseColours(1, 2);
  }
  static void UseColours(int pullBorder, int popBorder) {
    SetMenuColours(Colours(pullBorder, popBorder).data());
  }
};

// File (3) Edit (9) Dead (15) Help (21): four titles from column 3, two blanks between.
class MenuBarTest : public MenuKitTest {
 protected:
  void SetUp() override {
    MenuKitTest::SetUp();
    Build();
  }
  // The four menus differ on purpose: File mixes a checked item and a separator with plain ones,
  // Edit starts with an unselectable item, Dead has nothing to select, and Help has no items, so
  // its title is itself a choice. The bar is enabled last, once the titles and their count are in
  // place.
  void Build() {
    SetMenu(1, Item("File", 'F', itemstate::Selectable, 100),
            {Item("Open", 'O', itemstate::Selectable, 101),
             Item("Save", 'S', itemstate::Checked, 102), Item("", ' ', itemstate::Separator),
             Item("Quit", 'Q', itemstate::Selectable, 104)});
    SetMenu(2, Item("Edit", 'E'),
            {Item("Cut", 'T', itemstate::Disabled, 201), Item("Paste", 'P', itemstate::Selectable, 202)});
    SetMenu(3, Item("Dead", 'D'),
            {Item("Gone", 'G', itemstate::Disabled), Item("", ' ', itemstate::Blank)});
    SetMenu(4, Item("Help", 'H'), {});
    SetBarMenuCount(4);
    SetMenuOptions(0, 0);
    EnableMenuBar();
  }
  // Between the cases of a table: the bar idle on its first menu again.
  void ResetMenuState() { SetUp(); }
};

TEST_F(MenuBarTest, IdleBarIsRowOneInBarColourWithTitlesFromColumnThree) {
  // The test writes the hint itself. It uses the bar's colour so that the check of all 80 columns
  // holds across the text too.
  WriteText(1, 46, kBar, MenuHintText());
  Present();
  EXPECT_EQ(TextAt(1, 1, 26), "  File  Edit  Dead  Help  ");
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(AttrAt(1, col), kBar) << "column " << col;
  EXPECT_EQ(TextAt(1, 46, 34), MenuHintText());
  EXPECT_EQ(MenuBarState(), 1);
}

TEST_F(MenuBarTest, TheHintBesideTheTitlesSurvivesLaterRedrawsUntilANewBarSet) {
  // The colour differs from the bar's, so a redraw that repainted these cells would show even if
  // the text were kept.
  WriteText(1, 46, 0x1E, MenuHintText());
  DisableMenuBar();
  EnableMenuBar();
  // The first F10 activates the bar and the second idles it, which covers the redraws of both
  // changes.
  Play({K(key::F10), K(key::F10)});
  EXPECT_EQ(TextAt(1, 46, 34), MenuHintText());
  EXPECT_EQ(AttrAt(1, 46), 0x1E);
  // Setting the count starts a new bar, even with the same number of menus, and the next enabling
  // blanks the hint's columns.
  SetBarMenuCount(4);
  EnableMenuBar();
  Present();
  EXPECT_EQ(TextAt(1, 46, 34), std::string(34, ' '));
  EXPECT_EQ(AttrAt(1, 46), kBar);
}

// Neighbouring areas touch without overlapping. File stands in columns 3 to 6 and reacts from 2 to
// 7; Edit stands in 9 to 12 and reacts from 8 to 13. Columns 1 and 26 lie just outside the row of
// titles.
TEST_F(MenuBarTest, EachTitleAndOneColumnEachSideIsAMouseArea) {
  struct Case {
    int col, menu;
  } cases[] = {{1, 0}, {2, 1}, {3, 1}, {7, 1}, {8, 2}, {13, 2}, {14, 3}, {20, 4}, {25, 4}, {26, 0}};
  for (const Case& c : cases) {
    const MouseRegion* r = FindMouseRegion(1, c.col);
    if (c.menu == 0) {
      // Another kind of region may cover the column, so the test rules out a title's region rather
      // than demanding none at all.
      EXPECT_TRUE(r == nullptr || r->owner != region::MenuTitle) << "column " << c.col;
      continue;
    }
    ASSERT_NE(r, nullptr) << "column " << c.col;
    EXPECT_EQ(r->owner, region::MenuTitle);
    EXPECT_EQ(r->id, c.menu) << "column " << c.col;
  }
}

TEST_F(MenuBarTest, ActiveBarShowsHotLettersAndTheHighlightedTitle) {
  Play({K(key::F10)});
  EXPECT_EQ(MenuBarState(), 2);
  // The highlight takes in the blank on either side of File and also its hot letter, which loses
  // its own colour while the title is lit.
  for (int col = 2; col <= 7; ++col) EXPECT_EQ(AttrAt(1, col), kBarOpen) << "column " << col;
  EXPECT_EQ(AttrAt(1, 9), kBarHot);   // E of Edit
  EXPECT_EQ(AttrAt(1, 10), kBar);
  EXPECT_EQ(AttrAt(1, 15), kBarHot);  // D of Dead
  EXPECT_EQ(AttrAt(1, 21), kBarHot);  // H of Help
  Play({K(key::F10)});
  EXPECT_EQ(MenuBarState(), 1);
  EXPECT_EQ(AttrAt(1, 3), kBar);
  EXPECT_EQ(AttrAt(1, 9), kBar);
}

TEST_F(MenuBarTest, BareAltTogglesLikeF10) {
  Play({K(key::AltTap)});
  EXPECT_EQ(MenuBarState(), 2);
  Play({K(key::AltTap)});
  EXPECT_EQ(MenuBarState(), 1);
}

TEST_F(MenuBarTest, PullDownIsDrawnUnderItsTitle) {
  Play({Alt('F')});
  ASSERT_EQ(MenuBarState(), 3);
  // 4 items + 2 rows, width 4 + 4 columns, from row 2 at column 2.
  EXPECT_EQ(CharAt(2, 2), 218);
  EXPECT_EQ(CharAt(2, 9), 191);
  // The window has six rows from row 2, ending at row 7, and eight columns from column 2, ending
  // at column 9.
  EXPECT_EQ(CharAt(7, 2), 192);
  EXPECT_EQ(CharAt(7, 9), 217);
  EXPECT_EQ(AttrAt(2, 2), kPull);
  // Item 1 highlighted across the inside, its hot letter too.
  EXPECT_EQ(TextAt(3, 3, 6), " Open ");
  for (int col = 3; col <= 8; ++col) EXPECT_EQ(AttrAt(3, col), kPullLit) << "column " << col;
  EXPECT_EQ(CharAt(3, 2), 179);  // side lines: no pointer
  // Save: check mark at the left, hot letter in its colour.
  EXPECT_EQ(CharAt(4, 3), 251);
  EXPECT_EQ(AttrAt(4, 3), kPull);
  EXPECT_EQ(TextAt(4, 4, 4), "Save");
  EXPECT_EQ(AttrAt(4, 4), kPullHot);
  EXPECT_EQ(AttrAt(4, 5), kPull);
  // The separator runs across the border.
  EXPECT_EQ(CharAt(5, 2), 195);
  // The line fills the six inside columns, and joining characters replace the side lines at
  // columns 2 and 9.
  for (int col = 3; col <= 8; ++col) EXPECT_EQ(CharAt(5, col), 196);
  EXPECT_EQ(CharAt(5, 9), 180);
  EXPECT_EQ(TextAt(6, 4, 4), "Quit");
  // The open title is in its colour, the others show hot letters.
  EXPECT_EQ(AttrAt(1, 3), kBarOpen);
  EXPECT_EQ(AttrAt(1, 9), kBarHot);
}

// With no side lines, the left border column is free to hold the pointer beside the highlighted
// item, and the separator has nothing to join, so it stays within columns 3 to 8.
TEST_F(MenuBarTest, StyleWithoutSideLinesKeepsSeparatorsInsideAndShowsThePointer) {
  for (int style : {0, 9}) {
    SCOPED_TRACE(style);
    UseColours(style, 2);
    Play({Alt('F')});
    EXPECT_EQ(CharAt(3, 2), 16);
    EXPECT_EQ(AttrAt(3, 2), kPullPointer);
    EXPECT_EQ(CharAt(4, 2), ' ');  // not highlighted: no pointer
    EXPECT_NE(CharAt(5, 2), 195);
    for (int col = 3; col <= 8; ++col) {
      EXPECT_EQ(CharAt(5, col), 196);
      EXPECT_EQ(AttrAt(5, col), kPullSep);
    }
    // The first Esc closes the pull-down and the second idles the bar, so the next style is tried
    // on a menu opened afresh.
    Play({K(key::Esc), K(key::Esc)});
  }
}

// A menu value is slot times 100 plus item number, and separators count as items: Quit is the
// fourth entry of slot 1, hence 104. A title without items gives item 0, so Help in slot 4 gives
// 400. Events with codes other than 14 and 18 are keys the menus left to the program, such as
// Enter once the bar is idle.
TEST_F(MenuBarTest, KeysChooseMenuValues) {
  struct Case {
    const char* what;
    std::vector<InputEvent> keys;
    std::vector<Seen> seen;
  } cases[] = {
      {"Alt letter opens at its first item", {Alt('F'), K(key::Enter)}, {{14, 101}}},
      {"lower-case Alt letter", {KeyInput('f', mods::Alt), K(key::Enter)}, {{14, 101}}},
      {"Down to a checked item", {Alt('F'), K(key::Down), K(key::Enter)}, {{14, 102}}},
      {"Down skips the separator", {Alt('F'), K(key::Down), K(key::Down), K(key::Enter)}, {{14, 104}}},
      {"Down wraps to the first", {Alt('F'), K(key::Down), K(key::Down), K(key::Down), K(key::Enter)},
       {{14, 101}}},
      {"Up wraps to the last", {Alt('F'), K(key::Up), K(key::Enter)}, {{14, 104}}},
      {"state 128 is passed over on opening", {Alt('E'), K(key::Enter)}, {{14, 202}}},
      {"state 128 is passed over by Down and Up", {Alt('E'), K(key::Down), K(key::Up), K(key::Enter)},
       {{14, 202}}},
      {"all unselectable: nothing to choose", {Alt('D'), K(key::Down), K(key::Up), K(key::Enter)}, {}},
      {"Alt letter of a title without items chooses it", {Alt('H')}, {{14, 400}}},
      {"F10 then Enter opens, Enter chooses", {K(key::F10), K(key::Enter), K(key::Enter)}, {{14, 101}}},
      {"F10 then Down opens", {K(key::F10), K(key::Down), K(key::Enter)}, {{14, 101}}},
      {"Left on the first title goes to the last", {K(key::F10), K(key::Left), K(key::Enter)},
       {{14, 400}}},
      {"Right on the last title goes to the first",
       {K(key::F10), K(key::Left), K(key::Right), K(key::Enter), K(key::Enter)}, {{14, 101}}},
      {"Enter on a title without items", {K(key::F10), K(key::Left), K(key::Enter)}, {{14, 400}}},
      {"Right in an open menu opens the next", {Alt('F'), K(key::Right), K(key::Enter)}, {{14, 202}}},
      {"Left from the first open menu reaches the last", {Alt('F'), K(key::Left), K(key::Enter)},
       {{14, 400}}},
      {"a letter on the active bar opens its menu", {K(key::F10), K('e'), K(key::Enter)}, {{14, 202}}},
      {"a letter in an open menu only highlights", {Alt('F'), K('q'), K(key::Enter)}, {{14, 104}}},
      {"a letter of an unselectable item does nothing", {Alt('E'), K('t'), K(key::Enter)}, {{14, 202}}},
      {"F1 on an item reports its help", {Alt('F'), K(key::Down), K(key::F1)}, {{18, 102}}},
      {"F1 on the active bar", {K(key::F10), K(key::F1)}, {{18, 100}}},
      {"Alt letter without a menu goes on", {Alt('X')}, {{1, 0}}},
      {"Esc closes the menu, Esc again idles", {Alt('F'), K(key::Esc), K(key::Esc), K(key::Enter)},
       {{15, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The current menu and item outlast a choice, and some cases end with a menu still open, so
    // the bar is rebuilt before each case.
    ResetMenuState();
    EXPECT_EQ(Play(c.keys), c.seen);
  }
}

// The first option makes a letter act as a choice: S in the open File menu gives 102 with no
// Enter, and H on the active bar gives 400. With the option off, H gives no event and the bar
// stays active, since Help has no pull-down to open.
TEST_F(MenuBarTest, LettersChooseWhenTheOptionIsSet) {
  SetMenuOptions(1, 0);
  EXPECT_EQ(Play({Alt('F'), K('s')}), (std::vector<Seen>{{14, 102}}));
  EXPECT_EQ(Play({K(key::F10), K('h')}), (std::vector<Seen>{{14, 400}}));
  SetMenuOptions(0, 0);
  EXPECT_EQ(Play({K(key::F10), K('h')}), std::vector<Seen>{});
  EXPECT_EQ(MenuBarState(), 2);
}

TEST_F(MenuBarTest, AChoiceClosesTheMenuAndIdlesTheBarUnlessStayOpen) {
  EXPECT_EQ(Play({Alt('F'), K(key::Enter)}), (std::vector<Seen>{{14, 101}}));
  EXPECT_EQ(MenuBarState(), 1);
  EXPECT_TRUE(ShownWindows().empty());
  EXPECT_EQ(AttrAt(1, 3), kBar);

  // The second option keeps the pull-down up after a choice, so Down moves on from Open to Save
  // and the next Enter gives 102. No second window appears.
  SetMenuOptions(0, 1);
  EXPECT_EQ(Play({Alt('F'), K(key::Enter), K(key::Down), K(key::Enter)}),
            (std::vector<Seen>{{14, 101}, {14, 102}}));
  EXPECT_EQ(MenuBarState(), 3);
  EXPECT_EQ(ShownWindows().size(), 1u);
}

TEST_F(MenuBarTest, TheCurrentMenuAndItemPersistBetweenActivations) {
  EXPECT_EQ(Play({Alt('F'), K(key::Down), K(key::Enter)}), (std::vector<Seen>{{14, 102}}));
  // F10 returns to File, the first Enter opens it with Save still highlighted, and the second
  // chooses Save again.
  EXPECT_EQ(Play({K(key::F10), K(key::Enter), K(key::Enter)}), (std::vector<Seen>{{14, 102}}));
  EXPECT_EQ(Play({Alt('E'), K(key::Esc), K(key::Esc)}), std::vector<Seen>{});
  Play({K(key::F10)});
  EXPECT_EQ(AttrAt(1, 9), kBarOpen);  // Edit is the current title now
}

TEST_F(MenuBarTest, HelpScreenFollowsTheHighlightAndComesBackWhenIdle) {
  // Screen 7 stands for the program's own help setting. The menus replace it while they are active
  // and must hand it back when the bar idles.
  SetCurrentHelpScreen(7);
  Play({Alt('F')});
  EXPECT_EQ(CurrentHelpScreen(), 101);
  // The menu is still open from the previous call, so Up wraps from Open to Quit, whose help
  // screen is 104.
  Play({K(key::Up)});
  EXPECT_EQ(CurrentHelpScreen(), 104);
  Play({K(key::Esc), K(key::Esc)});
  EXPECT_EQ(CurrentHelpScreen(), 7);
}

TEST_F(MenuBarTest, DisabledBarAndModalWindowsDoNotReact) {
  DisableMenuBar();
  EXPECT_EQ(MenuBarState(), 0);
  // A disabled bar does not swallow its keys: both come back to the program as ordinary events.
  EXPECT_EQ(Play({K(key::F10), Alt('F')}), (std::vector<Seen>{{1, 0}, {1, 0}}));
  EXPECT_TRUE(ShownWindows().empty());
  EnableMenuBar();
  EXPECT_EQ(MenuBarState(), 1);

  const int h = NextFreeWindow();
  CreateWindow(h, 5, 20, 0x07, 1, 0, 0, 0);
  ShowWindow(h, 10, 10, 5, 20);
  SetWindowModal(h, true);
  // Four inputs give two events: the keys go on to the program, while the press and release on the
  // File title report nothing and open nothing.
  EXPECT_EQ(Play({K(key::F10), Alt('F'), Press(1, 3), Release(1, 3)}), (std::vector<Seen>{{1, 0}, {1, 0}}));
  EXPECT_EQ(MenuBarState(), 1);
}

TEST_F(MenuBarTest, DisablingAnActiveBarClosesItsMenuAndRedrawsItPlain) {
  // Disabling while a pull-down is open has to undo everything at once: remove the window, repaint
  // the titles without highlight or hot letters, and put back help screen 5.
  SetCurrentHelpScreen(5);
  Play({Alt('F')});
  DisableMenuBar();
  Present();
  EXPECT_EQ(MenuBarState(), 0);
  EXPECT_TRUE(ShownWindows().empty());
  EXPECT_EQ(AttrAt(1, 3), kBar);
  EXPECT_EQ(AttrAt(1, 9), kBar);
  EXPECT_EQ(CurrentHelpScreen(), 5);
}

TEST_F(MenuBarTest, AFullWindowStackKeepsTheMenuClosedInsteadOfStopping) {
  // Uses up the limit on shown windows, so the pull-down has no place left. The bar then stays
  // active in state 2 instead of reaching state 3, and further tries to open the menu report no
  // event.
  for (int i = 0; i < kMaxShownWindows; ++i) {
    const int h = NextFreeWindow();
    CreateWindow(h, 3, 10, 0x07, 1, 0, 0, 0);
    ShowWindow(h, 10 + i, 10, 3, 10);
  }
  EXPECT_EQ(Play({Alt('F'), K(key::Enter), K(key::Down), K(key::Enter)}), std::vector<Seen>{});
  EXPECT_EQ(MenuBarState(), 2);
  EXPECT_EQ(static_cast<int>(ShownWindows().size()), kMaxShownWindows);
}

// Item n lies on row n + 2, so row 6 is Quit, row 5 the separator and, under Edit, row 4 is Paste
// and row 3 the unselectable Cut. The last column of a case is the bar's state afterwards: 3 with
// a pull-down open, 1 when idle.
TEST_F(MenuBarTest, MouseOnTitlesAndItems) {
  struct Case {
    const char* what;
    std::vector<InputEvent> inputs;
    std::vector<Seen> seen;
    int state;
  } cases[] = {
      {"click on a title opens it", {Press(1, 10), Release(1, 10)}, {}, 3},
      {"click on an item chooses it", {Press(1, 10), Release(1, 10), Press(4, 11), Release(4, 11)},
       {{14, 202}}, 1},
      {"click on the open title closes it", {Press(1, 4), Release(1, 4), Press(1, 4), Release(1, 4)}, {},
       1},
      {"drag from a title to an item", {Press(1, 4), Drag(3, 5), Drag(6, 5), Release(6, 5)}, {{14, 104}},
       1},
      {"release on the separator closes", {Press(1, 4), Drag(5, 5), Release(5, 5)}, {}, 1},
      {"release on an unselectable item closes", {Press(1, 10), Drag(3, 11), Release(3, 11)}, {}, 1},
      {"release elsewhere closes", {Press(1, 4), Release(20, 40)}, {}, 1},
      {"click on a title without items chooses it", {Press(1, 22), Release(1, 22)}, {{14, 400}}, 1},
      {"drag across titles opens the one released on", {Press(1, 4), Drag(1, 10), Release(1, 10)}, {}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetMenuState();
    EXPECT_EQ(Play(c.inputs), c.seen);
    EXPECT_EQ(MenuBarState(), c.state);
  }
}

TEST_F(MenuBarTest, ClickOnATitleHighlightsItemOneOrTheFirstSelectable) {
  // Column 10 holds the first letter of both items. P is the hot letter of Paste, and the
  // highlight covers it; C is not that of Cut, whose hot letter is T, so it shows the plain
  // colour.
  Play({Press(1, 10), Release(1, 10)});
  EXPECT_EQ(AttrAt(4, 10), kPullLit);  // Paste: Cut is not selectable
  EXPECT_EQ(AttrAt(3, 10), kPull);
}

TEST_F(MenuBarTest, ClearMenusEmptiesTheBar) {
  // Zero stands for the bar as a whole: its count, state, slots and mouse areas go together. A
  // slot number, as with 11 below, empties that slot.
  ClearMenus(0);
  EXPECT_EQ(BarMenuCount(), 0);
  EXPECT_EQ(MenuBarState(), 0);
  EXPECT_EQ(MenuSlot(1).itemCount, 0);
  EXPECT_EQ(FindMouseRegion(1, 3), nullptr);
  SetMenu(11, Item("X", 'X'), {Item("One", 'O')});
  ClearMenus(11);
  EXPECT_EQ(MenuSlot(11).itemCount, 0);
}

// Runs without the fixture, so it opens and resets the headless display itself.
TEST(MenuHint, NamesTheKeyTheTerminalCanReport) {
  OpenDisplay(DisplayKind::Headless);
  HeadlessReset();
  HeadlessSetBareAlt(true);
  EXPECT_EQ(MenuHintText(), "Press <Alt> key to activate menus.");
  HeadlessSetBareAlt(false);
  EXPECT_EQ(MenuHintText(), "Press <F10> key to activate menus.");
  // Both wordings are 34 characters long, so either one fills the same columns, 46 to 79, beside
  // the titles.
  EXPECT_EQ(MenuHintText().size(), std::string("Press <Alt> key to activate menus.").size());
}

// Alpha, a separator, Beta (not selectable), Gamma: 6 rows x 9 columns, centred at 10, 36.
class PopUpTest : public MenuKitTest {
 protected:
  // The help screens 11, 13 and 14 differ from the menu values 1001, 1003 and 1004, so a test
  // cannot mistake one for the other.
  void SetUp() override {
    MenuKitTest::SetUp();
    SetMenu(10, Item("", ' '),
            {Item("Alpha", 'A', itemstate::Selectable, 11), Item("", ' ', itemstate::Separator),
             Item("Beta", 'B', itemstate::Disabled, 13), Item("Gamma", 'G', itemstate::Selectable, 14)});
  }
};

TEST_F(PopUpTest, IsDrawnCentredWithItsOwnColoursAndItemOneHighlighted) {
  // Row and column 0 ask for centring. Across 80 columns, a box 9 wide (the longest text, 5, plus
  // 4) leaves 35 on the left and so starts at column 36.
  PopUpMenu(10, 0, 0, 0, 0, 0);
  Present();
  EXPECT_EQ(CharAt(10, 36), 201);  // border word 15: double
  EXPECT_EQ(CharAt(15, 44), 188);
  EXPECT_EQ(AttrAt(10, 36), kPop);
  EXPECT_EQ(TextAt(11, 37, 6), " Alpha");
  EXPECT_EQ(AttrAt(11, 37), kPopLit);
  EXPECT_EQ(AttrAt(11, 38), kPopLit);
  EXPECT_EQ(CharAt(12, 36), 199);  // separator across the double side lines
  EXPECT_EQ(CharAt(12, 44), 182);
  EXPECT_EQ(TextAt(13, 38, 4), "Beta");
  EXPECT_EQ(AttrAt(13, 38), kPopHot);  // drawn like a selectable item
  EXPECT_EQ(AttrAt(14, 38), kPopHot);  // G of Gamma
  EXPECT_EQ(AttrAt(14, 39), kPop);
  EXPECT_EQ(CurrentHelpScreen(), 11);
}

TEST_F(PopUpTest, PointerStyleMarksTheHighlightedItem) {
  // Style 10 puts the pointer in the window's left border column. With the window placed at row 5,
  // column 5, item 1 is on row 6 and the separator on row 7.
  UseColours(1, 10);
  PopUpMenu(10, 5, 5, 0, 0, 0);
  Present();
  EXPECT_EQ(CharAt(6, 5), 16);
  EXPECT_EQ(AttrAt(6, 5), kPopPointer);
  EXPECT_EQ(AttrAt(7, 7), kPopSep);
}

// Gamma is the fourth entry of slot 10, giving 10 * 100 + 4 = 1004. Unlike a pull-down, which
// swallows the letter of an unselectable item, the pop-up passes it on to the program, and Esc
// goes there as well instead of closing the menu.
TEST_F(PopUpTest, KeysChooseValuesOfSlotTimesHundredPlusItem) {
  struct Case {
    const char* what;
    int lettersChoose;
    std::vector<InputEvent> keys;
    std::vector<Seen> seen;
  } cases[] = {
      {"Enter on item 1", 0, {K(key::Enter)}, {{14, 1001}}},
      {"Down skips separator and state 128", 0, {K(key::Down), K(key::Enter)}, {{14, 1004}}},
      {"Down past the last goes to item 1", 0, {K(key::Down), K(key::Down), K(key::Enter)}, {{14, 1001}}},
      {"Up from the first", 0, {K(key::Up), K(key::Enter)}, {{14, 1004}}},
      {"a letter only highlights", 0, {K('g')}, {}},
      {"a letter then Enter", 0, {K('g'), K(key::Enter)}, {{14, 1004}}},
      {"lettersChoose chooses at once", 1, {K('G')}, {{14, 1004}}},
      {"a letter of state 128 is not the pop-up's", 1, {K('b'), K(key::Enter)}, {{1, 0}, {14, 1001}}},
      {"the pop-up stays open after a choice", 0, {K(key::Enter), K(key::Down), K(key::Enter)},
       {{14, 1001}, {14, 1004}}},
      {"Esc is the program's", 0, {K(key::Esc)}, {{16, 0}}},
      {"F1 gives the highlighted item's help", 0, {K(key::Down), K(key::F1)}, {{18, 14}}},
      {"a click chooses", 0, {Press(14, 40), Release(14, 40)}, {{14, 1004}}},
      {"a click on state 128 does nothing", 0, {Press(13, 40), Release(13, 40)}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PopUpMenu(10, 0, 0, 0, c.lettersChoose, 0);
    EXPECT_EQ(Play(c.keys), c.seen);
    EXPECT_EQ(ShownWindows().size(), 1u);
    // A choice leaves the pop-up on the screen, so it is closed here; otherwise the next case
    // would not start from a newly opened one.
    ClosePopUpMenu();
  }
}

TEST_F(PopUpTest, FirstSelectableIsHighlightedWhenItemOneIsNot) {
  // The slot is changed before the pop-up opens, because the item to highlight is picked on
  // opening.
  MenuSlot(10).items[1].state = itemstate::Disabled;
  PopUpMenu(10, 0, 0, 0, 0, 0);
  EXPECT_EQ(Play({K(key::Enter)}), (std::vector<Seen>{{14, 1004}}));
  // The pop-up is still open on Gamma, now the sole selectable item, so Down goes round the menu
  // and arrives at Gamma again.
  EXPECT_EQ(Play({K(key::Down), K(key::Enter)}), (std::vector<Seen>{{14, 1004}}));
}

TEST_F(PopUpTest, ClosingRestoresTheScreen) {
  // The text covers columns 30 to 55 of row 12 and so runs under the pop-up's columns 36 to 44,
  // giving the close something visible to restore.
  WriteText(12, 30, 0x1E, "underneath the pop-up menu");
  Present();
  const ScreenImage before = HeadlessFrame();
  PopUpMenu(10, 0, 0, 0, 0, 0);
  Present();
  // Checks first that the pop-up really changed the frame; without this, the comparison after
  // closing would also pass if nothing had been drawn.
  EXPECT_NE(HeadlessFrame().cells, before.cells);
  ClosePopUpMenu();
  Present();
  EXPECT_EQ(HeadlessFrame().cells, before.cells);
  EXPECT_TRUE(ShownWindows().empty());
}

}  // namespace
}  // namespace tally
