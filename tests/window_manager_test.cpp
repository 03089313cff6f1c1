/*
 * Drives the window manager on a simulated screen and checks the character cells that result. A
 * test usually creates a window under a handle, prints into its image, shows it, calls Present to
 * compose the frame, and then reads characters or attributes back at screen rows and columns
 * counted from 1. PrintAt writes to the current window, the one created or selected last, and may
 * come before or after showing. Handles are shared state within a test, so loops close handle 1
 * before they create it again.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/support/headless_kit.h"
#include "ui/terminal/display.h"
#include "ui/events/event_internals.h"
#include "ui/events/events.h"
#include "ui/terminal/headless_screen.h"
#include "ui/terminal/kit_fatal.h"
#include "ui/windows/mouse_regions.h"
#include "ui/windows/window_internals.h"

namespace tally {
namespace {

using testing::AttrAt;
using testing::CharAt;
using testing::Present;
using testing::RowText;
using testing::TextAt;

class WindowManagerTest : public testing::HeadlessKit {};

// Shows a window's image from its row `row` on (1-based), no further than
// its last rows fill the view.
void ViewFrom(int handle, int row) {
  Window& w = WindowAt(handle);
  // viewRow counts from 0 and row from 1. With 40 image rows and 8 in view, row 1000 gives 32. The
  // inner max keeps the upper bound from going below 0, which std::clamp does not allow, when the
  // view is taller than the image.
  w.viewRow = std::clamp(row - 1, 0, std::max(0, w.imageRows - ViewRows(w)));
}

// Takes a plain function pointer, so the lambdas passed in cannot capture. If nothing is thrown,
// the fallback text comes back and fails the comparison.
std::string FatalOf(void (*fn)()) {
  try {
    fn();
  } catch (const KitFatalError& e) {
    return e.message;
  }
  return "(no fatal message)";
}

ScreenImage Snapshot() {
  Present();
  return HeadlessFrame();
}

// A recognisable base layer: every row carries its own letters and colour.
void PaintBase() {
  // Rows 1 to 25 get the letters B to Z, no two alike, so a cell restored from the wrong row
  // shows; the colours repeat every seven rows.
  for (int r = 1; r <= kScreenRows; ++r)
    WriteText(r, 1, 0x10 + (r % 7), std::string(kScreenCols, static_cast<char>('A' + r % 26)));
}

// The foreground's low four bits go to the low half, the background to the bits above, and a
// foreground of 16 or more sets 0x80. For (20, 1): 4 + 0x10 + 0x80 = 0x94.
TEST(MakeAttrTest, FollowsTheAttributeFormula) {
  struct Case {
    int fg, bg, attr;
  };
  const std::vector<Case> cases = {
      {7, 0, 0x07},  {0, 7, 0x70},   {15, 1, 0x1F},  {14, 4, 0x4E},
      {16, 7, 0xF0}, {31, 0, 0x8F},  {0, 0, 0x00},   {16, 2, 0xA0},
      {20, 1, 0x94}, {12, 7, 0x7C},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MakeAttr(c.fg, c.bg), c.attr) << "fg " << c.fg << " bg " << c.bg;
}

TEST_F(WindowManagerTest, ShowHideAndCloseRestoreWhatWasUnder) {
  PaintBase();
  const ScreenImage bare = Snapshot();

  CreateWindow(1, 10, 30, 0x1F, 1, 2, 0, 0);
  ShowWindow(1, 3, 5, 10, 30);
  PrintAt(2, 2, 0x1E, "first window");
  const ScreenImage withFirst = Snapshot();
  // Image cells start one inside the frame: row 2, column 2 of a window at 3, 5 lands at 5, 7.
  EXPECT_EQ(TextAt(5, 7, 12), "first window");

  CreateWindow(2, 8, 30, 0x4F, 2, 2, 0, 0);
  ShowWindow(2, 6, 20, 8, 30);
  PrintAt(1, 1, 0x4F, "second");
  Present();
  EXPECT_EQ(TextAt(7, 21, 6), "second");
  EXPECT_NE(HeadlessFrame().cells, withFirst.cells);

  HideWindow(2);
  EXPECT_EQ(Snapshot().cells, withFirst.cells);
  ShowWindow(2, 6, 20, 8, 30);
  CloseWindow(2);
  EXPECT_EQ(Snapshot().cells, withFirst.cells);
  CloseWindow(1);
  EXPECT_EQ(Snapshot().cells, bare.cells);
}

TEST_F(WindowManagerTest, ClosingTheLowerWindowKeepsTheUpperOne) {
  PaintBase();
  CreateWindow(1, 6, 20, 0x1F, 1, 0, 0, 0);
  ShowWindow(1, 2, 2, 6, 20);
  CreateWindow(2, 6, 20, 0x2F, 1, 0, 0, 0);
  PrintAt(1, 1, 0x2F, "upper");
  ShowWindow(2, 4, 10, 6, 20);
  CloseWindow(1);
  Present();
  EXPECT_EQ(TextAt(5, 11, 5), "upper");
  EXPECT_EQ(CharAt(2, 2), 'A' + 2);  // the lower window's corner shows the base again
  EXPECT_EQ(CurrentWindow(), 2);
}

TEST_F(WindowManagerTest, ZeroPositionCentresTheWindow) {
  struct Case {
    int rows, cols, height, width, row, col;
  };
  // A position of 0 gives (25 - height) / 2 + 1 and (80 - width) / 2 + 1 with the fraction
  // dropped: 10 rows give 15 / 2 + 1 = 8. The size is clamped first: height 4 of a 3-row window
  // centres as 3, at row 12 and not 11.
  const std::vector<Case> cases = {
      {5, 20, 5, 20, 11, 31},  {7, 40, 7, 40, 10, 21}, {24, 80, 24, 80, 1, 1},
      {25, 80, 25, 80, 1, 1},  {10, 40, 10, 40, 8, 21}, {3, 25, 4, 25, 12, 28},
      {22, 72, 22, 72, 2, 5},  {40, 100, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    CreateWindow(1, c.rows, c.cols, 0x70, 1, 0, 0, 0);
    ShowWindow(1, 0, 0, c.height, c.width);
    const Window& w = WindowAt(1);
    EXPECT_EQ(w.row, c.row) << c.rows << "x" << c.cols;
    EXPECT_EQ(w.col, c.col) << c.rows << "x" << c.cols;
    Present();
    EXPECT_EQ(CharAt(c.row, c.col), 218) << c.rows << "x" << c.cols;
    CloseWindow(1);
  }
}

TEST_F(WindowManagerTest, ShownSizeIsClampedToTheCreatedSize) {
  CreateWindow(1, 3, 25, 0x70, 9, 2, 0, 0);
  ShowWindow(1, 6, 0, 4, 25);
  EXPECT_EQ(WindowAt(1).visibleRows, 3);
  EXPECT_EQ(WindowAt(1).visibleCols, 25);
  ShowWindow(1, 6, 0, 2, 10);
  EXPECT_EQ(WindowAt(1).visibleRows, 2);
  EXPECT_EQ(WindowAt(1).visibleCols, 10);
}

TEST_F(WindowManagerTest, TitlePanelTextLandsInsideTheFrame) {
  CreateWindow(1, 5, 20, 0x1E, 9, 2, 0, 0);
  PrintAt(1, 6, 0x1F, "Keepwell");
  PrintAt(2, 4, 0x1F, "Heirloomery");
  PrintAt(3, 3, 0x1F, "Module  v1.02");
  ShowWindow(1, 6, 0, 5, 20);
  Present();
  // Style 9 draws no sides but still keeps their columns: image column 6 lands at screen column 31
  // + 6 = 37, as with a full frame.
  EXPECT_EQ(TextAt(7, 31, 20), std::string(" ") + "     Keepwell     " + " ");
  EXPECT_EQ(TextAt(8, 35, 11), "Heirloomery");
  EXPECT_EQ(TextAt(9, 34, 13), "Module  v1.02");
  EXPECT_EQ(AttrAt(7, 37), 0x1F);
  EXPECT_EQ(AttrAt(7, 32), 0x1E);
  // Style 9 draws lines above and below only.
  EXPECT_EQ(CharAt(6, 40), 196);
  EXPECT_EQ(CharAt(10, 40), 196);
  EXPECT_EQ(CharAt(8, 31), ' ');
  EXPECT_EQ(CharAt(8, 50), ' ');
}

TEST_F(WindowManagerTest, BorderStylesDrawTheirCornersAndSides) {
  struct Case {
    int style;
    std::uint8_t tl, top, tr, left, right, bl, bottom, br;
  };
  // These are codes of code page 437. Styles 3 and 4 mix double and single lines, 5 is solid block
  // throughout, and 10 has no sides, its corners being part of the horizontal lines.
  const std::vector<Case> cases = {
      {1, 218, 196, 191, 179, 179, 192, 196, 217},
      {2, 201, 205, 187, 186, 186, 200, 205, 188},
      {3, 213, 205, 184, 179, 179, 212, 205, 190},
      {4, 214, 196, 183, 186, 186, 211, 196, 189},
      {5, 219, 219, 219, 219, 219, 219, 219, 219},
      {10, 205, 205, 205, ' ', ' ', 205, 205, 205},
  };
  for (const Case& c : cases) {
    CreateWindow(1, 5, 10, 0x07, c.style, 0, 0, 0);
    ShowWindow(1, 2, 3, 5, 10);
    Present();
    const std::vector<std::uint8_t> got = {CharAt(2, 3), CharAt(2, 5),  CharAt(2, 12),
                                           CharAt(4, 3), CharAt(4, 12), CharAt(6, 3),
                                           CharAt(6, 5), CharAt(6, 12)};
    const std::vector<std::uint8_t> want = {c.tl, c.top, c.tr, c.left, c.right, c.bl, c.bottom, c.br};
    EXPECT_EQ(got, want) << "style " << c.style;
    EXPECT_EQ(WindowAt(1).imageRows, 3);
    EXPECT_EQ(WindowAt(1).imageCols, 8);
    CloseWindow(1);
  }
  for (int style = 0; style <= 31; ++style) {
    CreateWindow(1, 4, 6, 0x07, style, 0, 0, 0);
    ShowWindow(1, 1, 1, 4, 6);
    Present();  // every style draws without touching anything out of bounds
    CloseWindow(1);
  }
}

TEST_F(WindowManagerTest, WindowWithoutFrameShowsItsImageToTheEdge) {
  // Style 0 has no frame, so the image is the full 25 x 80 and image positions are screen
  // positions; the second text ends exactly in column 80.
  CreateWindow(1, 25, 80, 0x70, 0, 0, 0, 0);
  ShowWindow(1, 1, 1, 25, 80);
  PrintAt(1, 1, 0x70, "top left");
  PrintAt(25, 73, 0x70, "corner!!");
  Present();
  EXPECT_EQ(TextAt(1, 1, 8), "top left");
  EXPECT_EQ(TextAt(25, 73, 8), "corner!!");
}

TEST_F(WindowManagerTest, TitlesGoToTheSixPositions) {
  struct Case {
    int position, row, col;
  };
  // A 6 x 20 window at row 3, column 11: the frame runs from column 11 to 30.
  const std::vector<Case> cases = {{1, 3, 12}, {2, 3, 17}, {3, 3, 23},
                                   {4, 8, 12}, {5, 8, 17}, {6, 8, 23}};
  // Positions 1 to 3 are left, centre and right on the top line, 4 to 6 the same on the bottom. Of
  // the 18 columns between the corners, seven of title leave 11: the centre starts at 12 + 11 / 2
  // = 17, the right at 12 + 11 = 23.
  for (const Case& c : cases) {
    CreateWindow(1, 6, 20, 0x1F, 1, 0, 0, 0);
    SetWindowTitle(1, c.position, " Title ");
    ShowWindow(1, 3, 11, 6, 20);
    Present();
    EXPECT_EQ(TextAt(c.row, c.col, 7), " Title ") << "position " << c.position;
    CloseWindow(1);
  }
  CreateWindow(1, 6, 8, 0x1F, 1, 0, 0, 0);
  SetWindowTitle(1, 2, "A title far wider than the window");
  ShowWindow(1, 3, 11, 6, 8);
  Present();
  EXPECT_EQ(CharAt(3, 11), 218);
  EXPECT_EQ(CharAt(3, 18), 191);
  EXPECT_EQ(TextAt(3, 12, 6), "A titl");
}

TEST_F(WindowManagerTest, ShadowDarkensTheCellsBesideAndBelowKeepingThem) {
  struct Case {
    int side;
    std::vector<std::pair<int, int>> dark;    // row, col
    std::vector<std::pair<int, int>> bright;  // untouched neighbours
  };
  // Window at row 5, column 10, 4 rows by 10 columns: rows 5-8, columns 10-19.
  const std::vector<Case> cases = {
      {2, {{6, 20}, {6, 21}, {9, 21}, {9, 12}, {9, 19}}, {{5, 20}, {9, 11}, {6, 22}, {4, 12}}},
      {1, {{6, 8}, {6, 9}, {9, 8}, {9, 10}, {9, 17}}, {{5, 9}, {9, 18}, {6, 7}}},
      {3, {{4, 12}, {4, 19}, {4, 20}, {7, 21}}, {{8, 20}, {9, 12}, {4, 11}}},
  };
  // The shadow is the window's shape moved two columns aside and one row down, or up for side 3.
  // Side 2 thus covers rows 6-9 and columns 12-21, less the window, which is why 9,11 stays bright
  // and 9,12 does not.
  for (const Case& c : cases) {
    ClearScreen(0x1E);
    WriteText(6, 20, 0x1E, "xy");
    CreateWindow(1, 4, 10, 0x70, 1, c.side, 0, 0);
    ShowWindow(1, 5, 10, 4, 10);
    Present();
    for (auto [r, col] : c.dark) EXPECT_EQ(AttrAt(r, col), 0x08) << "side " << c.side << " " << r << "," << col;
    for (auto [r, col] : c.bright) EXPECT_EQ(AttrAt(r, col), 0x1E) << "side " << c.side << " " << r << "," << col;
    if (c.side == 2) {
      EXPECT_EQ(TextAt(6, 20, 2), "xy");
    }
    CloseWindow(1);
  }
  SetWindowOptions(1, 0, 0);
  ClearScreen(0x1E);
  CreateWindow(1, 4, 10, 0x70, 1, 2, 0, 0);
  ShowWindow(1, 5, 10, 4, 10);
  Present();
  EXPECT_EQ(AttrAt(6, 20), 0x1E);
}

TEST_F(WindowManagerTest, MonoMappingLeavesOnlyFourLooks) {
  for (int a = 0; a < 256; ++a) {
    const int m = MonoAttr(a) & 0x7F;
    EXPECT_TRUE(m == 0x00 || m == 0x07 || m == 0x0F || m == 0x70) << a;
    EXPECT_EQ(MonoAttr(a) & 0x80, a & 0x80) << a;
  }
  struct Case {
    int attr, mono;
  };
  const std::vector<Case> cases = {{0x07, 0x07}, {0x0F, 0x0F}, {0x70, 0x70}, {0x7F, 0x0F},
                                   {0x1F, 0x07}, {0x17, 0x07}, {0x10, 0x70}, {0x00, 0x00},
                                   {0x08, 0x07}, {0xF0, 0xF0}, {0x4E, 0x70}, {0x71, 0x70},
                                   {0x74, 0x0F}, {0x1E, 0x0F}, {0x4F, 0x70}, {0x3F, 0x07}};
  for (const Case& c : cases) EXPECT_EQ(MonoAttr(c.attr), c.mono) << std::hex << c.attr;
  // The plain, highlighted and hot looks of each colour set stay apart.
  for (const auto& [plain, highlighted, hot] :
       std::vector<std::tuple<int, int, int>>{{0x1F, 0x4F, 0x1E},    // pop-up menu
                                              {0x71, 0x1F, 0x74},    // pull-down menu
                                              {0x71, 0x17, 0x74},    // the bar, open, hot
                                              {0x70, 0x7F, 0x7F},    // dialog, default, hot
                                              {0x1F, 0x1E, 0x1E}}) {  // field, focused
    // Two looks that mapped to the same attribute could not be told apart in mono. 0x1F maps to
    // 0x07, 0x4F to 0x70 and 0x1E to 0x0F, so the first row keeps all three distinct.
    EXPECT_NE(MonoAttr(plain), MonoAttr(highlighted)) << std::hex << plain;
    EXPECT_NE(MonoAttr(plain), MonoAttr(hot)) << std::hex << plain;
  }

  WriteText(1, 1, 0x1E, "base");
  CreateWindow(1, 5, 20, 0x4F, 1, 2, 0, 0);
  ShowWindow(1, 3, 3, 5, 20);
  // Mapping is applied when the frame is composed, not to the stored cells, so switching it off
  // brings 0x1E and 0x4F back without printing again.
  SetMonoMapping(1);
  Present();
  EXPECT_EQ(AttrAt(1, 1), 0x0F);
  EXPECT_EQ(AttrAt(4, 4), 0x70);
  SetMonoMapping(0);
  Present();
  EXPECT_EQ(AttrAt(1, 1), 0x1E);
  EXPECT_EQ(AttrAt(4, 4), 0x4F);
}

TEST_F(WindowManagerTest, PrintingIsClippedToTheImage) {
  PaintBase();
  CreateWindow(1, 5, 12, 0x70, 1, 0, 0, 0);  // image 3 x 10
  ShowWindow(1, 2, 2, 5, 12);
  // Only columns 8 to 10 exist from here on, so three characters remain. From column -3 the first
  // four characters fall to the left of column 1 and e lands in it.
  PrintAt(1, 8, 0x70, "overflowing text");
  PrintAt(2, -3, 0x70, "abcdefgh");
  PrintAt(0, 1, 0x70, "row zero");
  PrintAt(4, 1, 0x70, "row four");
  PrintAt(3, 2147483647, 0x70, "far right");
  PrintAt(3, -2147483647, 0x70, "far left");
  PrintCentered(3, 0x70, "a text longer than the image");
  Present();
  EXPECT_EQ(TextAt(3, 3, 10), "       ove");
  EXPECT_EQ(CharAt(3, 13), 179);  // the frame is untouched
  EXPECT_EQ(TextAt(4, 3, 10), "efgh      ");
  EXPECT_EQ(TextAt(5, 3, 10), "a text lon");
  EXPECT_EQ(CharAt(2, 2), 218);
  EXPECT_EQ(CharAt(6, 2), 192);
  EXPECT_EQ(CharAt(7, 2), 'A' + 7);  // nothing spilt below the window
  CloseWindow(1);

  // With the window gone the same rule is checked on the base layer: ten characters from column 75
  // keep six, and from column -5 only the last four.
  WriteText(1, 75, 0x07, "0123456789");
  WriteText(0, 1, 0x07, "nowhere");
  WriteText(26, 1, 0x07, "nowhere");
  WriteText(3, -5, 0x07, "0123456789");
  FillBox(24, 78, 5, 10, 0x4F, '#');
  FillBox(-3, -3, 6, 6, 0x4F, '*');
  Present();
  EXPECT_EQ(TextAt(1, 75, 6), "012345");
  EXPECT_EQ(TextAt(3, 1, 4), "6789");
  EXPECT_EQ(TextAt(25, 78, 3), "###");
  EXPECT_EQ(TextAt(24, 77, 1), std::string(1, static_cast<char>('A' + 24 % 26)));
  EXPECT_EQ(TextAt(1, 1, 2), "**");
  EXPECT_EQ(CharAt(2, 1), '*');
  EXPECT_EQ(CharAt(3, 1), '6');
}

TEST_F(WindowManagerTest, OddSizesAndPositionsStayInBounds) {
  struct Case {
    int rows, cols, frame, row, col, height, width;
  };
  const std::vector<Case> cases = {
      {0, 0, 0, 1, 1, 0, 0},        {0, 0, 1, 5, 5, 0, 0},      {-5, -5, 2, 0, 0, -1, -1},
      {1, 1, 1, 25, 80, 1, 1},      {2, 2, 1, 25, 80, 9, 9},    {100000, 100000, 1, 1, 1, 0, 0},
      {3, 3, 0, 99999, 99999, 3, 3}, {5, 10, 1, -2147483647, 3, 5, 10},
  };
  for (const Case& c : cases) {
    // Sizes of zero, below zero and far beyond the screen must still give a usable window, even
    // with a close box and a scroll bar to place. The row and the visible size have to stay within
    // the screen, and the image has to hold exactly rows times columns cells.
    CreateWindow(1, c.rows, c.cols, 0x1F, c.frame, 2, 0, wflag::CloseBox | wflag::VerticalScrollBar);
    SetWindowTitle(1, 2, "title");
    PrintAt(1, 1, 0x1F, "text");
    ShowWindow(1, c.row, c.col, c.height, c.width);
    SetWindowCursor(1, -2147483647 - 1, 2147483647, true, false);
    SetWindowOverlay(1, 2147483647);
    PrintOverlayAt(1, 1, 1, 0x1F, "overlay");
    Present();
    const Window& w = WindowAt(1);
    EXPECT_GE(w.row, 1);
    EXPECT_LE(w.row, kScreenRows);
    EXPECT_LE(w.visibleRows, kScreenRows);
    EXPECT_LE(w.visibleCols, kScreenCols);
    EXPECT_EQ(w.image.size(), static_cast<std::size_t>(w.imageRows) * static_cast<std::size_t>(w.imageCols));
    int r = 0, col = 0;
    EXPECT_FALSE(ScreenToInside(w, -2147483647 - 1, 5, r, col));
    AddMouseRegion(1, -2147483647 - 1, 2147483647, 2147483647, 2147483647, region::FormObject, 1);
    FindMouseRegion(1, 1);
    FindMouseRegion(25, 80);
    CloseWindow(1);
  }
}

TEST_F(WindowManagerTest, WindowHangingOffTheScreenIsClipped) {
  CreateWindow(1, 10, 30, 0x1F, 1, 2, 0, 0);
  // The window is not moved to fit: rows 22 to 31 and columns 70 to 99 are asked for, and the part
  // on the screen is drawn. Image cell 8, 28 would be at 30, 98, so it has no screen position.
  ShowWindow(1, 22, 70, 10, 30);
  PrintAt(1, 1, 0x1F, "visible");
  PrintAt(8, 28, 0x1F, "gone");
  Present();
  EXPECT_EQ(TextAt(23, 71, 7), "visible");
  EXPECT_EQ(CharAt(22, 70), 218);
  int r = 0, c = 0;
  EXPECT_FALSE(InsideToScreen(WindowAt(1), 8, 28, r, c));
}

TEST_F(WindowManagerTest, PrintCenteredAndPrintAtDefault) {
  CreateWindow(1, 5, 22, 0x1F, 1, 0, 0, 0);  // image width 20
  // Seven characters in 20 leave 13: six blanks go before the text and seven after, which puts the
  // S at screen column 8. PrintAtDefault takes no attribute and uses the window's 0x1F.
  PrintCentered(1, 0x1E, "Sorting");
  PrintAtDefault(2, 1, "plain");
  ShowWindow(1, 1, 1, 5, 22);
  Present();
  EXPECT_EQ(TextAt(2, 2, 20), "      Sorting       ");
  EXPECT_EQ(AttrAt(2, 8), 0x1E);
  EXPECT_EQ(AttrAt(3, 2), 0x1F);
}

// A line of the inside that reaches the frame meets it in the matching tee;
// one that stops short leaves the frame alone.
TEST_F(WindowManagerTest, SeparatorLinesMeetTheFrameInTees) {
  struct Case {
    int frame;
    std::uint8_t line, left, right;
  };
  const Case cases[] = {
      {1, 196, 195, 180}, {1, 205, 198, 181},  // single sides: ├ ┤, ╞ ╡
      {2, 196, 199, 182}, {2, 205, 204, 185},  // double sides: ╟ ╢, ╠ ╣
      {9, 196, ' ', ' '},                      // a frame without sides has no tees
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    CreateWindow(1, 6, 12, 0x1F, c.frame, 0, 0, 0);
    SelectWindow(1);
    // The image has ten columns, so this line touches both sides at screen row 7. The next one
    // fills columns 2 to 9 at row 8 and must leave sides equal to those of row 6, where nothing is
    // printed.
    PrintAt(2, 1, 0x1F, std::string(10, static_cast<char>(c.line)));
    PrintAt(3, 2, 0x1F, std::string(8, static_cast<char>(c.line)));  // short of both sides
    ShowWindow(1, 5, 5, 6, 12);
    Present();
    EXPECT_EQ(CharAt(7, 5), c.left);
    EXPECT_EQ(CharAt(7, 16), c.right);
    EXPECT_EQ(CharAt(8, 5), CharAt(6, 5));  // the side as it is
    EXPECT_EQ(CharAt(8, 16), CharAt(6, 16));
    CloseWindow(1);
  }
}

TEST_F(WindowManagerTest, BadHandlesStopWithTheirMessage) {
  struct Case {
    void (*call)();
    const char* message;
  };
  // Handles run from 1 to 20, and none is open while these calls run, so numbers inside and
  // outside the range get the same message. PrintAt names window 0 because there is no current
  // window.
  const std::vector<Case> cases = {
      {[] { WindowAt(7); }, "Window 7 not open"},
      {[] { ShowWindow(3, 0, 0, 0, 0); }, "Window 3 not open"},
      {[] { HideWindow(20); }, "Window 20 not open"},
      {[] { CloseWindow(21); }, "Window 21 not open"},
      {[] { SelectWindow(-1); }, "Window -1 not open"},
      {[] { CreateWindow(0, 5, 5, 7, 1, 0, 0, 0); }, "Window 0 not open"},
      {[] { CreateWindow(21, 5, 5, 7, 1, 0, 0, 0); }, "Window 21 not open"},
      {[] { PrintAt(1, 1, 7, "x"); }, "Window 0 not open"},
      {[] { ClearWindow(100000); }, "Window 100000 not open"},
      {[] { SetWindowTitle(9, 1, "x"); }, "Window 9 not open"},
      {[] { InitWindowManager(-1); }, "Not enough memory for the window kit"},
  };
  for (const Case& c : cases) EXPECT_EQ(FatalOf(c.call), c.message);
  EXPECT_EQ(FindWindow(0), nullptr);
  EXPECT_EQ(FindWindow(21), nullptr);
  CreateWindow(4, 3, 3, 7, 1, 0, 0, 0);
  CloseWindow(4);
  EXPECT_EQ(FatalOf([] { CloseWindow(4); }), "Window 4 not open");
}

TEST_F(WindowManagerTest, EleventhShownWindowIsTooMany) {
  // Eleven windows may exist; the limit of ten is on those shown. Hiding one frees a place, so the
  // second attempt with window 11 succeeds and puts it on top.
  for (int h = 1; h <= 11; ++h) CreateWindow(h, 3, 10, 0x07, 1, 0, 0, 0);
  for (int h = 1; h <= 10; ++h) ShowWindow(h, h, h, 3, 10);
  EXPECT_EQ(ShownWindows().size(), 10u);
  ShowWindow(5, 1, 1, 3, 10);  // showing a shown window again adds nothing
  EXPECT_EQ(FatalOf([] { ShowWindow(11, 1, 1, 3, 10); }), "Too many windows on stack");
  HideWindow(1);
  ShowWindow(11, 1, 1, 3, 10);
  EXPECT_EQ(TopWindow(), 11);
}

TEST_F(WindowManagerTest, HandlesAreHandedOutLowestFirst) {
  EXPECT_EQ(NextFreeWindow(), 1);
  for (int h = 1; h <= kMaxWindowHandles; ++h) CreateWindow(h, 3, 3, 7, 0, 0, 0, 0);
  EXPECT_EQ(NextFreeWindow(), 0);
  CloseWindow(6);
  EXPECT_EQ(NextFreeWindow(), 6);
}

TEST_F(WindowManagerTest, CreateMakesCurrentAndHidden) {
  CreateWindow(3, 5, 10, 0x1F, 1, 0, 0, 0);
  EXPECT_EQ(CurrentWindow(), 3);
  EXPECT_FALSE(WindowAt(3).shown);
  EXPECT_EQ(WindowAtScreen(13, 40), 0);
  CreateWindow(4, 5, 10, 0x1F, 1, 0, 0, 0);
  SelectWindow(3);
  EXPECT_EQ(CurrentWindow(), 3);
  CloseWindow(3);
  // Closing the current window leaves none current; window 4 does not take over.
  EXPECT_EQ(CurrentWindow(), 0);
}

TEST_F(WindowManagerTest, KeepOnTopWindowsStayAboveLaterOnes) {
  CreateWindow(1, 24, 80, 0x70, 1, 0, 0, wflag::KeepOnTop);
  ShowWindow(1, 1, 1, 24, 80);
  CreateWindow(2, 5, 20, 0x1F, 1, 0, 0, 0);
  ShowWindow(2, 0, 0, 5, 20);
  EXPECT_EQ(TopWindow(), 1);
  EXPECT_EQ(WindowAtScreen(12, 40), 1);
  // Being current is independent of stacking: window 2 still takes the printing although window 1
  // covers it.
  EXPECT_EQ(CurrentWindow(), 2);
  CreateWindow(3, 5, 20, 0x1F, 1, 0, 0, wflag::KeepOnTop);
  ShowWindow(3, 0, 0, 5, 20);
  // Listed from bottom to top: window 2 went below 1, and 3, which is also kept on top, went above
  // it.
  EXPECT_EQ(ShownWindows(), (std::vector<int>{2, 1, 3}));
  // A modal window (a help page, a dialog) rises above them all, and stays
  // there when it is shown again.
  SetWindowModal(2, true);
  EXPECT_EQ(ShownWindows(), (std::vector<int>{1, 3, 2}));
  ShowWindow(2, 3, 3, 5, 20);
  EXPECT_EQ(ShownWindows(), (std::vector<int>{1, 3, 2}));
}

TEST_F(WindowManagerTest, ViewOffsetShowsPartOfALargerImage) {
  CreateWindow(1, 42, 60, 0x1F, 1, 0, 0, 0);  // image 40 x 58
  for (int r = 1; r <= 40; ++r) {
    SelectWindow(1);
    PrintAt(r, 1, 0x1F, "line " + std::to_string(r));
  }
  ShowWindow(1, 3, 5, 10, 60);
  Present();
  EXPECT_EQ(TextAt(4, 6, 7), "line 1 ");
  ViewFrom(1, 5);
  Present();
  EXPECT_EQ(TextAt(4, 6, 7), "line 5 ");
  EXPECT_EQ(TextAt(11, 6, 7), "line 12");
  ViewFrom(1, 1000);  // no further than the last rows
  EXPECT_EQ(WindowAt(1).viewRow, 32);
  Present();
  EXPECT_EQ(TextAt(11, 6, 7), "line 40");
  ViewFrom(1, -5);
  EXPECT_EQ(WindowAt(1).viewRow, 0);
  int r = 0, c = 0;
  ViewFrom(1, 5);
  // Rows convert with the offset of 4: 3 + 6 - 4 = 5, and column 5 + 3 = 8. Turning the result
  // back must give 6, 3 again. Image row 4 is the last one hidden above the view.
  ASSERT_TRUE(InsideToScreen(WindowAt(1), 6, 3, r, c));
  EXPECT_EQ(r, 5);
  EXPECT_EQ(c, 8);
  int ir = 0, ic = 0;
  ASSERT_TRUE(ScreenToInside(WindowAt(1), r, c, ir, ic));
  EXPECT_EQ(ir, 6);
  EXPECT_EQ(ic, 3);
  EXPECT_FALSE(InsideToScreen(WindowAt(1), 4, 1, r, c));  // scrolled out above
  EXPECT_FALSE(ScreenToInside(WindowAt(1), 3, 5, ir, ic));  // the frame
}

TEST_F(WindowManagerTest, OverlayRowsStayWhileTheViewScrolls) {
  CreateWindow(1, 30, 40, 0x1F, 1, 0, 0, wflag::HelpPage | wflag::HelpStatusLine);
  for (int r = 1; r <= 28; ++r) {
    SelectWindow(1);
    PrintAt(r, 1, 0x1F, "row " + std::to_string(r));
  }
  ShowWindow(1, 1, 1, 12, 40);
  SetWindowOverlay(1, 2);
  PrintOverlayAt(1, 1, 1, 0x1F, std::string(38, static_cast<char>(196)));
  PrintOverlayAt(1, 2, 1, 0x1F, "< Ok >");
  // Twelve rows less two of frame and two of overlay leave eight for the scrolling image. The
  // overlay takes screen rows 10 and 11, and the largest offset is 28 - 8 = 20.
  EXPECT_EQ(ViewRows(WindowAt(1)), 8);
  Present();
  EXPECT_EQ(TextAt(9, 2, 5), "row 8");
  EXPECT_EQ(CharAt(10, 2), 196);
  EXPECT_EQ(TextAt(11, 2, 6), "< Ok >");
  ViewFrom(1, 100);
  EXPECT_EQ(WindowAt(1).viewRow, 20);
  Present();
  EXPECT_EQ(TextAt(9, 2, 6), "row 28");
  EXPECT_EQ(TextAt(11, 2, 6), "< Ok >");
  int r = 0, c = 0;
  EXPECT_FALSE(ScreenToInside(WindowAt(1), 11, 3, r, c));
}

TEST_F(WindowManagerTest, ScrollBarShowsArrowsTrackAndThumb) {
  CreateWindow(1, 24, 80, 0x70, 1, 0, 0, 8272);
  for (int r = 1; r <= 60; ++r) PrintAt(r, 1, 0x70, "x");  // only 22 rows exist; the rest clip
  ShowWindow(1, 1, 1, 24, 80);
  Present();
  EXPECT_EQ(CharAt(2, 80), 24);
  EXPECT_EQ(CharAt(23, 80), 25);
  EXPECT_EQ(CharAt(3, 80), 178);  // nothing to scroll: the thumb rests at the top
  EXPECT_EQ(CharAt(4, 80), 176);
  CloseWindow(1);

  CreateWindow(1, 50, 40, 0x70, 1, 0, 0, wflag::VerticalScrollBar);
  ShowWindow(1, 1, 1, 12, 40);
  Present();
  EXPECT_EQ(CharAt(3, 40), 178);
  ViewFrom(1, 1000);
  Present();
  EXPECT_EQ(CharAt(10, 40), 178);
  EXPECT_EQ(CharAt(3, 40), 176);
  const Window& w = WindowAt(1);
  // With the view at its end the thumb is at the bottom of the track, row 10, so row 5 lies above
  // it and pages up. The thumb itself and the column beside the bar give 0.
  EXPECT_EQ(WindowFurnitureAt(w, 2, 40), event::WindowScrollUp);
  EXPECT_EQ(WindowFurnitureAt(w, 11, 40), event::WindowScrollDown);
  EXPECT_EQ(WindowFurnitureAt(w, 5, 40), event::WindowScrollPageUp);
  EXPECT_EQ(WindowFurnitureAt(w, 10, 40), 0);  // the thumb itself
  EXPECT_EQ(WindowFurnitureAt(w, 5, 39), 0);
}

TEST_F(WindowManagerTest, CloseBoxIsDrawnOnTheTopBorder) {
  CreateWindow(1, 6, 20, 0x1F, 1, 0, 0, wflag::CloseBox);
  ShowWindow(1, 4, 4, 6, 20);
  Present();
  EXPECT_EQ(TextAt(4, 5, 3), std::string("[") + static_cast<char>(254) + "]");
  // The box takes columns 5 to 7, and its middle answers with Esc; column 8 is plain border.
  EXPECT_EQ(WindowFurnitureAt(WindowAt(1), 4, 6), event::Esc);
  EXPECT_EQ(WindowFurnitureAt(WindowAt(1), 4, 8), 0);
  SetWindowOptions(0, 1, 0);
  Present();
  EXPECT_EQ(CharAt(4, 6), 196);
  EXPECT_EQ(WindowFurnitureAt(WindowAt(1), 4, 6), 0);
}

TEST_F(WindowManagerTest, ClosingAWindowFreesItsMouseRegions) {
  CreateWindow(1, 6, 20, 0x1F, 1, 0, 0, 0);
  ShowWindow(1, 4, 4, 6, 20);
  // Rows and columns count inside the window: 2, 3 with a width of 5 is screen row 6, columns 7 to
  // 11. Window 0 stands for the screen itself, so its region survives the closing of window 1.
  AddMouseRegion(1, 2, 3, 1, 5, region::FormObject, 7);
  AddMouseRegion(0, 1, 1, 1, 10, region::MenuTitle, 1);
  const MouseRegion* hit = FindMouseRegion(6, 7);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->id, 7);
  EXPECT_EQ(FindMouseRegion(6, 12), nullptr);
  CloseWindow(1);
  EXPECT_EQ(FindMouseRegion(6, 7), nullptr);
  ASSERT_NE(FindMouseRegion(1, 5), nullptr);
  EXPECT_EQ(FindMouseRegion(1, 5)->owner, region::MenuTitle);
}

TEST_F(WindowManagerTest, MouseRegionsFollowTheViewUnlessFixed) {
  CreateWindow(1, 40, 30, 0x1F, 1, 0, 0, 0);
  ShowWindow(1, 1, 1, 10, 30);
  AddMouseRegion(1, 5, 1, 1, 4, region::FormObject, 1);
  AddFixedMouseRegion(1, 8, 1, 1, 6, region::HelpOk, 2);
  ASSERT_NE(FindMouseRegion(6, 3), nullptr);
  EXPECT_EQ(FindMouseRegion(6, 3)->id, 1);
  // The view moves two rows, so the first region goes from screen row 6 to 4, while the fixed one
  // remains at row 1 + 8 = 9.
  ViewFrom(1, 3);
  ASSERT_NE(FindMouseRegion(4, 3), nullptr);
  EXPECT_EQ(FindMouseRegion(4, 3)->id, 1);
  EXPECT_EQ(FindMouseRegion(6, 3), nullptr);
  ASSERT_NE(FindMouseRegion(9, 4), nullptr);
  EXPECT_EQ(FindMouseRegion(9, 4)->id, 2);
}

TEST_F(WindowManagerTest, BlitLeavesTheWindowPaintedAfterItCloses) {
  CreateWindow(1, 5, 20, 0x1F, 2, 0, 0, 0);
  PrintAt(1, 1, 0x1F, "painted");
  ShowWindow(1, 2, 2, 5, 20);
  // Copies the shown window, frame included, into the base layer, so closing it uncovers its own
  // picture.
  BlitWindowToBase(1);
  CloseWindow(1);
  Present();
  EXPECT_EQ(TextAt(3, 3, 7), "painted");
  EXPECT_EQ(CharAt(2, 2), 201);
}

TEST_F(WindowManagerTest, CursorOfTheCurrentWindowIsShownOnTheScreen) {
  SetScreenCursor(1, 1, false);
  CreateWindow(1, 10, 30, 0x1F, 1, 0, 0, 0);
  ShowWindow(1, 5, 10, 10, 30);
  SetWindowCursor(1, 2, 3, true, true);
  Present();
  CursorState c = HeadlessCursor();
  EXPECT_TRUE(c.visible);
  EXPECT_TRUE(c.underline);
  EXPECT_EQ(c.row, 7);
  EXPECT_EQ(c.col, 13);
  // Covered by another window, the cursor is not shown through it.
  CreateWindow(2, 10, 30, 0x2F, 1, 0, 0, wflag::KeepOnTop);
  ShowWindow(2, 5, 10, 10, 30);
  // Creating window 2 made it current, so window 1 is selected again; the cursor is then hidden
  // for being covered, not for belonging to another window.
  SelectWindow(1);
  Present();
  EXPECT_FALSE(HeadlessCursor().visible);
}

TEST_F(WindowManagerTest, VideoAdapterAndFadesFollowTheDisplay) {
  EXPECT_EQ(GetVideoAdapter(), 4);
  HeadlessSetColours(false, false);
  EXPECT_NE(GetVideoAdapter(), 4);
  FadeOut();
  EXPECT_EQ(HeadlessFadeLevel(), 100);
  EXPECT_EQ(HeadlessClockMs(), 0u);

  HeadlessSetColours(true, true);
  FadeOut();
  EXPECT_EQ(HeadlessFadeLevel(), 0);
  EXPECT_GE(HeadlessClockMs(), 250u);
  EXPECT_LE(HeadlessClockMs(), 400u);
  FadeIn();
  EXPECT_EQ(HeadlessFadeLevel(), 100);

  // A key ends a fade at once, at its last level, and stays for the program.
  const std::uint64_t before = HeadlessClockMs();
  HeadlessPushDelay(60);
  HeadlessPushKey('a');
  FadeOut();
  EXPECT_EQ(HeadlessFadeLevel(), 0);
  EXPECT_LE(HeadlessClockMs() - before, 90u);
  // The fade leaves the key in the queue. FadeIn therefore finds it at once and adds no time,
  // which is why the clock ends at exactly 60.
  EXPECT_EQ(HeadlessPending(), 1u);
  FadeIn();
  EXPECT_EQ(HeadlessFadeLevel(), 100);
  EXPECT_EQ(HeadlessClockMs() - before, 60u);
}

}  // namespace
}  // namespace tally
