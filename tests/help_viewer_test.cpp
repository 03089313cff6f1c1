// The help viewer on pages loaded from a hand-made screen library.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/byte_writer.h"
#include "tests/support/headless_kit.h"
#include "tests/support/temp_dir.h"
#include "ui/events/event_internals.h"
#include "ui/events/events.h"
#include "ui/terminal/headless_screen.h"
#include "ui/dialogs/help_viewer.h"
#include "ui/terminal/key_codes.h"
#include "ui/menus/menu_slots.h"
#include "ui/menus/menus.h"
#include "ui/resources/screen_library.h"
#include "ui/windows/window_internals.h"

namespace tally {
namespace {

using testing::EncodePlane;
using testing::ScreenLibrary;
using testing::ScreenRecordBytes;
using testing::ScreenSpec;
using testing::TempDir;

// The page: 30 rows of 60 columns, each reading "r<n>" at the left and "E<n>"
// at the right end; shown at row 3, column 5, 12 rows by 42 columns with its
// frame. Inside: rows 4..13, columns 6..45; the status line takes rows 12
// and 13, so the page shows on rows 4..11, 8 rows at a time.
constexpr int kTop = 3, kLeft = 5, kRows = 30, kCols = 60, kShownRows = 12, kShownCols = 42;
constexpr int kLineRow = kTop + kShownRows - 3;  // 12
constexpr int kOkRow = kLineRow + 1;             // 13
constexpr int kHintCol = kLeft + kShownCols - 18;  // 29
constexpr int kPageRows = 8;
constexpr int kTallRows = 22;

const std::string kFirstHint = std::string(9, ' ') + "\x19, PgDn";
const std::string kMiddleHint = "\x18, \x19, PgUp, PgDn";
const std::string kLastHint = std::string(9, ' ') + "\x18, PgUp";

ScreenSpec Page(int rows, int cols, int shownRows, int shownCols, bool helpBit, int flags) {
  ScreenSpec s;
  s.style = 1 | (helpBit ? 0x4000 : 0);
  s.attr = 0x71;
  s.row = kTop;
  s.col = kLeft;
  s.rows = rows;
  s.cols = cols;
  s.visibleRows = shownRows;
  s.visibleCols = shownCols;
  s.flags = flags;
  std::string chars;
  for (int r = 1; r <= rows; ++r) {
    std::string line = "r" + std::to_string(r);
    const std::string end = "E" + std::to_string(r);
    line.resize(static_cast<std::size_t>(cols) - end.size(), ' ');
    chars += line + end;
  }
  s.charPlane = EncodePlane(chars, 28);
  s.attrPlane = EncodePlane(std::string(chars.size(), '\x71'), 136);
  return s;
}

class HelpViewing : public testing::HeadlessKit {
 protected:
  TempDir dir;
  HelpControl control;  // mode 2
  int below = 0;        // a dialog window under the help page, current before it

  void SetUp() override {
    testing::HeadlessKit::SetUp();
    HeadlessSetIdleLimit(200);
    dir.write("TALLY.HLP",
              ScreenLibrary({ScreenRecordBytes(Page(kRows, kCols, kShownRows, kShownCols, true,
                                                    wflag::HelpStatusLine | wflag::CloseBox)),
                             ScreenRecordBytes(Page(kRows, kCols, kShownRows, kShownCols, false,
                                                    wflag::HelpStatusLine)),
                             ScreenRecordBytes(Page(6, 20, 0, 0, true, 0)),
                             ScreenRecordBytes(Page(kRows, kCols, kShownRows, kShownCols, true, 0)),
                             // 4: as tall and wide as the inside, so it fits
                             ScreenRecordBytes(Page(kShownRows - 2, kShownCols - 2, kShownRows,
                                                    kShownCols, true, wflag::HelpStatusLine)),
                             // 5: the same page in a taller window, 18 rows at a time
                             ScreenRecordBytes(Page(kRows, kCols, kTallRows, kShownCols, true,
                                                    wflag::HelpStatusLine))}));
    below = NextFreeWindow();
    CreateWindow(below, 20, 70, 0x1F, 1, 0, 0, 0);
    ShowWindow(below, 2, 2, 0, 0);
  }
  int Open(int screen = 0) {
    EXPECT_EQ(LoadScreen(screen, control), 1);
    return LastLoadedScreenWindow();
  }
  // Runs the viewer over the keys and reads the screen it waits on afterwards.
  void ViewUntilScriptEnds(const std::vector<std::uint16_t>& keys) {
    Open();
    for (std::uint16_t k : keys) HeadlessPushKey(k);
    EXPECT_THROW(RunHelpViewer(), HeadlessScriptEnded);
  }
  static std::string FirstShownRow() { return testing::TextAt(kTop + 1, kLeft + 1, 4); }
  static std::string Hint() { return testing::TextAt(kOkRow, kHintCol, 16); }
};

TEST_F(HelpViewing, StatusLineAtTheFirstRow) {
  ViewUntilScriptEnds({});
  EXPECT_EQ(testing::TextAt(kLineRow, kLeft + 1, 40), std::string(40, '\xC4'));
  // The line meets the frame in tees.
  EXPECT_EQ(testing::CharAt(kLineRow, kLeft), 195);
  EXPECT_EQ(testing::CharAt(kLineRow, kLeft + kShownCols - 1), 180);
  EXPECT_EQ(testing::CharAt(kOkRow, kLeft), 179);
  EXPECT_EQ(testing::TextAt(kOkRow, kLeft + 1, 6), " < Ok ");
  EXPECT_EQ(testing::TextAt(kOkRow, kLeft + 2, 6), "< Ok >");
  EXPECT_EQ(Hint(), kFirstHint);
  EXPECT_EQ(testing::TextAt(kOkRow, kLeft + 8, kHintCol - kLeft - 8), std::string(kHintCol - kLeft - 8, ' '));
  EXPECT_EQ(FirstShownRow(), "r1  ");
  EXPECT_EQ(testing::TextAt(kLineRow - 1, kLeft + 1, 3), "r8 ");
}

TEST_F(HelpViewing, APageThatFitsShowsOkCentredAndDoesNotScroll) {
  Open(4);
  for (std::uint16_t k : {key::Down, key::PgDn, key::CtrlEnd}) HeadlessPushKey(k);
  EXPECT_THROW(RunHelpViewer(), HeadlessScriptEnded);
  const int okCol = kLeft + 1 + (kShownCols - 2 - 6) / 2;
  EXPECT_EQ(testing::TextAt(kOkRow, okCol, 6), "< Ok >");
  EXPECT_EQ(testing::TextAt(kOkRow, kHintCol, 16), std::string(16, ' '));
  EXPECT_EQ(FirstShownRow(), "r1  ");
  EXPECT_EQ(testing::TextAt(kLineRow - 1, kLeft + 1, 3), "r8 ");
}

// The scroll bar on the right frame: its thumb runs from the top of its
// track at the first page to the bottom at the last, and a page that fits
// has none.
TEST_F(HelpViewing, TheThumbSpansItsTrackAndAPageThatFitsHasNoBar) {
  const int bar = kLeft + kShownCols - 1;
  const int up = kTop + 1, down = kTop + kTallRows - 4;  // the arrows, above the status line
  const auto thumbRow = [&] {
    int found = 0;
    for (int r = up + 1; r < down; ++r)
      if (testing::CharAt(r, bar) == 178) found = found == 0 ? r : -1;
    return found;  // -1: more than one
  };
  for (const auto& [keys, row] : std::vector<std::pair<std::vector<std::uint16_t>, int>>{
           {{}, up + 1}, {{key::CtrlEnd}, down - 1}, {{key::CtrlEnd, key::Up}, down - 2}}) {
    Open(5);
    for (std::uint16_t k : keys) HeadlessPushKey(k);
    EXPECT_THROW(RunHelpViewer(), HeadlessScriptEnded);
    EXPECT_EQ(testing::CharAt(up, bar), 24);
    EXPECT_EQ(testing::CharAt(down, bar), 25);
    EXPECT_EQ(thumbRow(), row) << keys.size() << " keys";
  }
  Open(4);
  EXPECT_THROW(RunHelpViewer(), HeadlessScriptEnded);
  for (int r = kTop + 1; r < kLineRow; ++r)
    EXPECT_EQ(testing::CharAt(r, bar), 179) << "row " << r << ": the plain frame";
}

TEST_F(HelpViewing, ScrollingAtTheFirstRowChangesNothing) {
  ViewUntilScriptEnds({});
  std::vector<std::string> before;
  for (int r = kTop; r < kTop + kShownRows; ++r) before.push_back(testing::RowText(r));
  ViewUntilScriptEnds({key::Up, key::PgUp, key::CtrlHome, key::Left, key::Home});
  for (int r = kTop; r < kTop + kShownRows; ++r)
    EXPECT_EQ(testing::RowText(r), before[static_cast<std::size_t>(r - kTop)]) << "row " << r;
}

TEST_F(HelpViewing, KeysMoveTheViewWithinThePage) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> keys;
    std::string firstRow;
    std::string hint;
  };
  const Case cases[] = {
      {"down", {key::Down}, "r2  ", kMiddleHint},
      {"down and up", {key::Down, key::Down, key::Up}, "r2  ", kMiddleHint},
      {"page down", {key::PgDn}, "r9  ", kMiddleHint},
      {"page down twice, page up", {key::PgDn, key::PgDn, key::PgUp}, "r9  ", kMiddleHint},
      {"ctrl-end", {key::CtrlEnd}, "r21 ", kLastHint},
      {"down past the end", {key::CtrlEnd, key::Down, key::PgDn}, "r21 ", kLastHint},
      {"page down to the end", {key::PgDn, key::PgDn, key::PgDn}, "r21 ", kLastHint},
      {"one above the end", {key::CtrlEnd, key::Up}, "r20 ", kMiddleHint},
      {"ctrl-home", {key::PgDn, key::Down, key::CtrlHome}, "r1  ", kFirstHint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewUntilScriptEnds(c.keys);
    EXPECT_EQ(FirstShownRow(), c.firstRow);
    EXPECT_EQ(Hint(), c.hint);
  }
  // At the end the page's last two rows lie under the line, as pages are
  // authored (they end with two blank rows).
  ViewUntilScriptEnds({key::CtrlEnd});
  EXPECT_EQ(testing::TextAt(kLineRow - 1, kLeft + 1, 3), "r28");
}

TEST_F(HelpViewing, SidewaysWithinThePageWidth) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> keys;
    std::string left;  // the first four inside columns of the top row
  };
  const Case cases[] = {
      {"right", {key::Right}, "1   "},
      {"end", {key::End}, "    "},
      {"end then right", {key::End, key::Right}, "    "},
      {"end then home", {key::End, key::Home}, "r1  "},
      {"left at the first column", {key::Left}, "r1  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewUntilScriptEnds(c.keys);
    EXPECT_EQ(FirstShownRow(), c.left);
    // The status line does not move sideways with the page.
    EXPECT_EQ(testing::TextAt(kOkRow, kLeft + 2, 6), "< Ok >");
  }
  ViewUntilScriptEnds({key::End});
  EXPECT_EQ(testing::TextAt(kTop + 1, kLeft + kShownCols - 3, 2), "E1");
}

TEST_F(HelpViewing, ScrollBarClicksMoveTheViewLikeTheKeys) {
  const int bar = kLeft + kShownCols - 1;
  Open();
  HeadlessPushClick(kLineRow - 1, bar);  // the down arrow above the status line
  HeadlessPushClick(kLineRow - 1, bar);
  EXPECT_THROW(RunHelpViewer(), HeadlessScriptEnded);
  EXPECT_EQ(FirstShownRow(), "r3  ");
  Open();
  HeadlessPushKey(key::PgDn);
  HeadlessPushKey(key::PgDn);
  HeadlessPushClick(kTop + 1, bar);  // the up arrow
  EXPECT_THROW(RunHelpViewer(), HeadlessScriptEnded);
  EXPECT_EQ(FirstShownRow(), "r16 ");
}

TEST_F(HelpViewing, EndingKeysAndClicksCloseThePage) {
  struct Case {
    const char* name;
    InputEvent press, release;  // release None for keys
    std::size_t left;             // inputs still queued: the close box answers the press
  };
  const InputEvent none;
  const Case cases[] = {
      {"Esc", KeyInput(key::Esc), none, 0},
      {"Enter", KeyInput(key::Enter), none, 0},
      {"F1", KeyInput(key::F1), none, 0},
      {"close box", MouseInput(MouseAction::Press, kTop, kLeft + 2),
       MouseInput(MouseAction::Release, kTop, kLeft + 2), 1},
      {"< Ok >", MouseInput(MouseAction::Press, kOkRow, kLeft + 4),
       MouseInput(MouseAction::Release, kOkRow, kLeft + 4), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnableMenuBar();
    const int page = Open();
    ASSERT_NE(page, 0);
    ASSERT_EQ(CurrentWindow(), below);
    HeadlessPushKey(key::Down);
    HeadlessPush(c.press);
    if (c.release.kind != InputKind::None) HeadlessPush(c.release);
    ASSERT_NO_THROW(RunHelpViewer());
    EXPECT_EQ(FindWindow(page), nullptr);
    EXPECT_EQ(CurrentWindow(), below);
    EXPECT_EQ(TopWindow(), below);
    EXPECT_EQ(MenuBarState(), 1);
    EXPECT_EQ(HeadlessPending(), c.left);  // a release left over goes to the next case
  }
}

TEST_F(HelpViewing, PressingOkWithoutReleasingKeepsThePageOpen) {
  Open();
  HeadlessPush(MouseInput(MouseAction::Press, kOkRow, kLeft + 4));
  EXPECT_THROW(RunHelpViewer(), HeadlessScriptEnded);
}

TEST_F(HelpViewing, ClosingLeavesTheMenuBarOffWhenItWasOff) {
  DisableMenuBar();
  Open();
  HeadlessPushKey(key::Esc);
  RunHelpViewer();
  EXPECT_EQ(MenuBarState(), 0);
}

TEST_F(HelpViewing, PageWithoutTheHelpBitIsLeftAlone) {
  const int page = Open(1);
  ASSERT_NE(page, 0);
  HeadlessPushKey(key::Esc);
  RunHelpViewer();  // returns at once
  EXPECT_EQ(HeadlessPending(), 1u);
  ASSERT_NE(FindWindow(page), nullptr);
  EXPECT_TRUE(WindowAt(page).shown);
  EXPECT_EQ(TopWindow(), page);
  testing::Present();
  EXPECT_EQ(FirstShownRow(), "r1  ");
  EXPECT_NE(testing::TextAt(kLineRow, kLeft + 1, 4), std::string(4, '\xC4'));
}

TEST_F(HelpViewing, WithoutTheStatusLineTheWholeInsideIsPage) {
  // Screen 2: 6 rows, 20 columns, all shown: nothing to scroll, nothing over it.
  Open(2);
  HeadlessPushKey(key::Down);
  HeadlessPushKey(key::PgDn);
  EXPECT_THROW(RunHelpViewer(), HeadlessScriptEnded);
  EXPECT_EQ(FirstShownRow(), "r1  ");
  EXPECT_EQ(testing::TextAt(kTop + 6, kLeft + 1, 3), "r6 ");
  // Screen 3: the tall page without the line pages by the visible height less 2.
  Open(3);
  HeadlessPushKey(key::PgDn);
  EXPECT_THROW(RunHelpViewer(), HeadlessScriptEnded);
  EXPECT_EQ(FirstShownRow(), "r11 ");
  EXPECT_EQ(testing::TextAt(kOkRow, kLeft + 1, 3), "r20");
  Open(3);
  HeadlessPushKey(key::CtrlEnd);
  EXPECT_THROW(RunHelpViewer(), HeadlessScriptEnded);
  EXPECT_EQ(FirstShownRow(), "r21 ");
}

TEST_F(HelpViewing, WindowsTooSmallForTheStatusLineStillView) {
  // Shown sizes smaller than the frame itself: the viewer draws what fits and ends on Esc.
  const struct {
    int rows, cols;
  } sizes[] = {{12, 1}, {12, 2}, {3, 42}, {4, 42}, {1, 1}};
  std::vector<std::string> records;
  for (const auto& size : sizes)
    records.push_back(ScreenRecordBytes(
        Page(kRows, kCols, size.rows, size.cols, true, wflag::HelpStatusLine)));
  dir.write("TALLY.HLP", ScreenLibrary(records));
  for (int screen = 0; screen < static_cast<int>(std::size(sizes)); ++screen) {
    SCOPED_TRACE(screen);
    const int page = Open(screen);
    ASSERT_NE(page, 0);
    for (std::uint16_t k : {key::PgDn, key::End, key::Down, key::Esc}) HeadlessPushKey(k);
    ASSERT_NO_THROW(RunHelpViewer());
    EXPECT_EQ(FindWindow(page), nullptr);
  }
}

TEST_F(HelpViewing, APageOpenedOverAKeepOnTopWindowIsViewedAboveIt) {
  const int list = NextFreeWindow();
  CreateWindow(list, 24, 80, 0x70, 1, 0, 0, wflag::KeepOnTop);
  ShowWindow(list, 1, 1, 24, 80);
  const int page = Open();
  EXPECT_EQ(TopWindow(), page);
  HeadlessPushKey(key::PgDn);
  EXPECT_THROW(RunHelpViewer(), HeadlessScriptEnded);
  EXPECT_EQ(FirstShownRow(), "r9  ");
}

TEST_F(HelpViewing, TopWindowThatIsNoHelpPageIsLeftAlone) {
  HeadlessPushKey(key::Esc);
  RunHelpViewer();
  EXPECT_EQ(HeadlessPending(), 1u);
  EXPECT_NE(FindWindow(below), nullptr);
}

}  // namespace
}  // namespace tally
