// DialogBox: its layout, the keys and clicks that press its buttons, and the
// screen it leaves behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/headless_kit.h"
#include "ui/dialogs/dialog_box.h"
#include "ui/events/event_internals.h"
#include "ui/events/events.h"
#include "ui/terminal/headless_screen.h"
#include "ui/terminal/key_codes.h"
#include "ui/kit.h"
#include "ui/menus/menu_slots.h"
#include "ui/menus/menus.h"
#include "ui/windows/window_internals.h"

namespace tally {
namespace {

using testing::AttrAt;
using testing::CharAt;
using testing::Present;
using testing::TextAt;

constexpr int kWindowAttr = 112, kButtonAttr = 127;

struct Buttons {
  std::string b1, h1, b2, h2, b3, h3;
};

const Buttons kYesNo{"Yes", "Y", "No", "N", "", ""};
const Buttons kRetryCancelHelp{"Retry", "R", "Cancel", "C", "Help", "H"};
const Buttons kNone{};

// Plays the inputs into a centred dialog; nullopt when the script ran out
// with the box still open (its last frame is then readable).
std::optional<int> RunDialog(const std::string& message, const Buttons& b,
                       const std::vector<InputEvent>& inputs) {
  for (const InputEvent& in : inputs) HeadlessPush(in);
  try {
    return DialogBox(0, 0, kWindowAttr, kButtonAttr, message, b.b1, b.h1, b.b2, b.h2, b.b3, b.h3);
  } catch (const HeadlessScriptEnded&) {
    return std::nullopt;
  }
}

InputEvent K(std::uint16_t k) { return KeyInput(k); }
InputEvent Alt(char letter) { return KeyInput(AltLetterKey(letter)); }

class DialogBoxTest : public testing::HeadlessKit {
 protected:
  void SetUp() override {
    HeadlessKit::SetUp();
    HeadlessSetIdleLimit(200);
  }
};

TEST_F(DialogBoxTest, LayoutFollowsTheWidthAndGapRules) {
  struct Case {
    const char* what;
    std::string message;
    Buttons buttons;
    int width;
    std::vector<std::pair<std::string, int>> buttonsAt;  // text and column inside the box
  } cases[] = {
      // 2 + (3 + 6) + (2 + 6) = 19 < 30 + 4: width 34; gap (34 - 13) / 3 = 7.
      {"message wider than the buttons", "Are you sure you want to Quit?", kYesNo, 34,
       {{"< Yes >", 7}, {"< No >", 21}}},
      // 2 + 11 + 12 + 10 = 35 < 35 + 4: width 39; gap (39 - 27) / 4 = 3.
      {"three buttons", " Disk error. Check disk and drive. ", kRetryCancelHelp, 39,
       {{"< Retry >", 3}, {"< Cancel >", 15}, {"< Help >", 28}}},
      // 2 + 14 + 9 = 25, the message is shorter; gap (25 - 19) / 3 = 2.
      {"buttons wider than the message", "Go?", {"Continue", "C", "End", "E", "", ""}, 25,
       {{"< Continue >", 2}, {"< End >", 16}}},
      // No buttons: "OK" alone; 2 + 8 = 10 < 17 + 4: width 21; gap (21 - 6) / 2 = 7.
      {"no buttons gives OK", "Database is full.", kNone, 21, {{"< OK >", 7}}},
      // An empty second button drops the third.
      {"empty button 2 drops button 3", "Sure?", {"Yes", "Y", "", "", "Maybe", "M"}, 11,
       {{"< Yes >", 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetKit();
    HeadlessReset();
    HeadlessSetIdleLimit(200);
    ASSERT_EQ(RunDialog(c.message, c.buttons, {}), std::nullopt);
    const int top = (kScreenRows - 7) / 2 + 1;
    const int left = (kScreenCols - c.width) / 2 + 1;
    EXPECT_EQ(CharAt(top, left), 218);                // border style 1
    EXPECT_EQ(CharAt(top + 6, left + c.width - 1), 217);
    EXPECT_EQ(CharAt(top, left + c.width - 1), 191);
    // Row 2: the message centred; row 4: the line across the inside.
    const int inside = c.width - 2;
    const int msgCol = left + 1 + (inside - static_cast<int>(c.message.size())) / 2;
    EXPECT_EQ(TextAt(top + 2, msgCol, static_cast<int>(c.message.size())), c.message);
    for (int col = left + 1; col <= left + inside; ++col) EXPECT_EQ(CharAt(top + 4, col), 196);
    // ... joined to the frame by its tees.
    EXPECT_EQ(CharAt(top + 4, left), 195);
    EXPECT_EQ(CharAt(top + 4, left + c.width - 1), 180);
    EXPECT_EQ(CharAt(top + 3, left), 179);
    for (const auto& [text, col] : c.buttonsAt)
      EXPECT_EQ(TextAt(top + 5, left + col, static_cast<int>(text.size())), text) << text;
    // Button 1 is the default and holds the focus and the cursor: drawn in
    // reverse, its brackets bright; the others are in the window colour.
    EXPECT_EQ(AttrAt(top + 5, left + c.buttonsAt[0].second), 0x0F);
    EXPECT_EQ(AttrAt(top + 5, left + c.buttonsAt[0].second + 1), 0x07);
    EXPECT_EQ(HeadlessCursor().row, top + 5);
    EXPECT_EQ(HeadlessCursor().col, left + c.buttonsAt[0].second + 2);
    if (c.buttonsAt.size() > 1) {
      const auto& [text, col] = c.buttonsAt[1];
      EXPECT_EQ(AttrAt(top + 5, left + col), kWindowAttr);
      EXPECT_EQ(AttrAt(top + 5, left + col + static_cast<int>(text.size()) - 1), kWindowAttr);
    }
    EXPECT_EQ(AttrAt(top + 2, msgCol), kWindowAttr);
  }
}

// The monitor question: as Tab moves the focus, the button Enter will press
// is the reversed one, while the default keeps its bright brackets.
TEST_F(DialogBoxTest, TheFocusShowsWhichButtonEnterPresses) {
  ASSERT_EQ(RunDialog("Select Monitor Type", {"Monochrome", "M", "Color", "C", "", ""}, {K(key::Tab)}),
            std::nullopt);
  const std::string row = testing::RowText(15);
  const int mono = static_cast<int>(row.find("< Monochrome >")) + 1;
  const int colour = static_cast<int>(row.find("< Color >")) + 1;
  ASSERT_GT(mono, 0);
  ASSERT_GT(colour, 0);
  EXPECT_EQ(AttrAt(15, mono), kButtonAttr);      // the default's bracket
  EXPECT_EQ(AttrAt(15, mono + 1), kWindowAttr);  // and its plain body
  EXPECT_EQ(AttrAt(15, colour), 0x07);           // the focused button, reversed
  EXPECT_EQ(AttrAt(15, colour + 2), 0x0F);       // its hot letter bright
  EXPECT_EQ(HeadlessCursor().col, colour + 2);
}

TEST_F(DialogBoxTest, AMessageTooLongForTheScreenIsCutAtTheFrame) {
  const std::string message(90, 'x');
  ASSERT_EQ(RunDialog(message, kYesNo, {}), std::nullopt);
  EXPECT_EQ(CharAt(10, 1), 218);
  EXPECT_EQ(CharAt(10, 80), 191);
  EXPECT_EQ(TextAt(12, 2, 78), std::string(78, 'x'));
}

TEST_F(DialogBoxTest, KeysPressButtons) {
  struct Case {
    const char* what;
    std::vector<InputEvent> inputs;
    int result;
  } cases[] = {
      {"Enter presses the default", {K(key::Enter)}, 1},
      {"Space presses the focused", {K(key::Space)}, 1},
      {"Tab then Enter", {K(key::Tab), K(key::Enter)}, 2},
      {"Tab twice then Space", {K(key::Tab), K(key::Tab), K(key::Space)}, 3},
      {"Shift-Tab wraps to the last", {K(key::ShiftTab), K(key::Enter)}, 3},
      {"Right then Enter", {K(key::Right), K(key::Enter)}, 2},
      {"Right then Left", {K(key::Right), K(key::Left), K(key::Enter)}, 1},
      {"hot letter", {K('c')}, 2},
      {"hot letter in upper case", {K('H')}, 3},
      {"hot letter with Alt", {Alt('h')}, 3},
      {"hot letter of an earlier button from the last", {K(key::ShiftTab), K('r')}, 1},
      {"hot letter while the focus is on another button", {K(key::Tab), K('h')}, 3},
      {"a letter that is no hot letter", {K('x'), K(key::Enter)}, 1},
      {"Esc", {K(key::Esc)}, 0},
      {"F1 is ignored", {K(key::F1), K(key::Enter)}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RunDialog(" Disk error. Check disk and drive. ", kRetryCancelHelp, c.inputs), c.result);
    EXPECT_TRUE(ShownWindows().empty());
  }
}

TEST_F(DialogBoxTest, OkAloneAnswersEnterWithOneAndEscWithZero) {
  EXPECT_EQ(RunDialog("Database is full.", kNone, {K(key::Enter)}), 1);
  EXPECT_EQ(RunDialog("Database is full.", kNone, {K(key::Esc)}), 0);
}

TEST_F(DialogBoxTest, ClicksPressButtonsAndTheCloseBoxGivesZero) {
  // Width 39 at column 21, row 10: buttons at inside columns 3, 15, 28 on row 15.
  const std::string message = " Disk error. Check disk and drive. ";
  EXPECT_EQ(RunDialog(message, kRetryCancelHelp, {MouseInput(MouseAction::Press, 15, 21 + 15 + 2),
                                            MouseInput(MouseAction::Release, 15, 21 + 15 + 2)}),
            2);
  EXPECT_EQ(RunDialog(message, kRetryCancelHelp, {MouseInput(MouseAction::Press, 15, 21 + 28 + 1),
                                            MouseInput(MouseAction::Release, 15, 21 + 28 + 1)}),
            3);
  EXPECT_EQ(RunDialog(message, kRetryCancelHelp, {MouseInput(MouseAction::Press, 10, 23),
                                            MouseInput(MouseAction::Release, 10, 23)}),
            0);
  // A click beside the box is refused; the box still answers the keyboard.
  EXPECT_EQ(RunDialog(message, kRetryCancelHelp, {MouseInput(MouseAction::Press, 3, 3),
                                            MouseInput(MouseAction::Release, 3, 3), K(key::Tab),
                                            K(key::Enter)}),
            2);
}

TEST_F(DialogBoxTest, TheScreenCurrentWindowAndHelpScreenAreRestored) {
  WriteText(12, 20, 0x1E, "text under the dialog box, left as it was");
  const int h = NextFreeWindow();
  CreateWindow(h, 5, 30, 0x17, 1, 0, 0, 0);
  PrintAt(1, 1, 0x17, "a window under it");
  ShowWindow(h, 8, 30, 5, 30);
  SetCurrentHelpScreen(42);
  Present();
  const ScreenImage before = HeadlessFrame();

  EXPECT_EQ(RunDialog("Delete Current Record?", kYesNo, {K(key::Tab), K(key::Enter)}), 2);
  Present();
  EXPECT_EQ(HeadlessFrame().cells, before.cells);
  EXPECT_EQ(CurrentWindow(), h);
  EXPECT_EQ(CurrentHelpScreen(), 42);
  EXPECT_EQ(ShownWindows(), std::vector<int>{h});
}

TEST_F(DialogBoxTest, TheMenuBarDoesNotReactWhileTheBoxIsOpen) {
  Menu& m = MenuSlot(1);
  m = Menu{};
  m.items[0].text = "Cancel";
  m.items[0].hotLetter = 'C';
  SetBarMenuCount(1);
  EnableMenuBar();
  EXPECT_EQ(RunDialog(" Disk error. Check disk and drive. ", kRetryCancelHelp,
                {K(key::F10), Alt('C')}),
            2);
  EXPECT_EQ(MenuBarState(), 1);
}

}  // namespace
}  // namespace tally
