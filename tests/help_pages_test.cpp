// The delivered screen library: the opening screen, the key list and every
// help page, loaded from the staged TALLY.HLP and shown through the kit's
// loader and help viewer on the headless screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "tests/support/headless_kit.h"
#include "tests/support/temp_dir.h"
#include "ui/terminal/headless_screen.h"
#include "ui/dialogs/help_viewer.h"
#include "ui/terminal/key_codes.h"
#include "ui/resources/screen_library.h"
#include "ui/windows/window_internals.h"

namespace tally {
namespace {

using testing::TempDir;

std::string ReadStaged(const char* name) {
  std::ifstream in(testing::StageDir() / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t Dword(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + i])) << (8 * i);
  return v;
}

// One authored screen: its number and the record parsed from the library.
struct Authored {
  int number = 0;
  ScreenRecord record;
  std::string row(int r) const {  // image row r, 0-based
    std::string text;
    const int cols = record.head.imageCols;
    for (int c = 0; c < cols; ++c) text += static_cast<char>(record.cells[static_cast<std::size_t>(r * cols + c)].ch);
    return text;
  }
  bool blank(int r) const { return row(r).find_first_not_of(' ') == std::string::npos; }
};

// Every distinct screen record of the library (screens the compiler left out
// share screen 0's record and are skipped).
std::vector<Authored> AuthoredScreens(const std::string& library) {
  std::vector<Authored> out;
  if (library.size() < 82) return out;
  const int count = static_cast<std::uint8_t>(library[80]) | static_cast<std::uint8_t>(library[81]) << 8;
  std::set<std::uint32_t> seen;
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(library.data()), library.size());
  for (int n = 0; n < count; ++n) {
    const std::size_t slot = 82 + 4 * static_cast<std::size_t>(n);
    if (slot + 4 > library.size()) break;
    if (!seen.insert(Dword(library, slot)).second) continue;
    Authored a;
    a.number = n;
    if (ParseScreen(bytes, n, true, a.record)) out.push_back(std::move(a));
  }
  return out;
}

class DeliveredScreens : public testing::HeadlessKit {
 protected:
  TempDir dir;
  HelpControl control;  // mode 2, "TALLY.HLP"
  std::string library;

  void SetUp() override {
    testing::HeadlessKit::SetUp();
    HeadlessSetIdleLimit(100);
    library = ReadStaged("TALLY.HLP");
    ASSERT_FALSE(library.empty()) << "the build stages TALLY.HLP";
    dir.write("TALLY.HLP", library);
  }

  // Loads and shows a screen; returns its window, still open.
  int Show(int screen) {
    EXPECT_EQ(LoadScreen(screen, control), 1);
    return LastLoadedScreenWindow();
  }
  // Shows a help page, runs the viewer over keys and leaves the last frame readable.
  void View(int screen, const std::vector<std::uint16_t>& keys) {
    Show(screen);
    for (const std::uint16_t k : keys) HeadlessPushKey(k);
    EXPECT_THROW(RunHelpViewer(), HeadlessScriptEnded);
  }
};

TEST_F(DeliveredScreens, OpeningScreenNamesTheProgramAndItsCollections) {
  const int w = Show(1);
  ASSERT_NE(w, 0);
  testing::Present();
  std::string all;
  for (int r = 1; r <= kScreenRows; ++r) all += testing::RowText(r) + "\n";
  for (const char* text : {"Tallyhold", "Home Management System", "ZevavOdor", "AudioFile",
                           "Home Inventory", "Module  v1.02", "Press any key"})
    EXPECT_NE(all.find(text), std::string::npos) << text;
  // It covers the whole screen: the bars on rows 1 and 25 in the bar colours.
  const Window& win = WindowAt(w);
  EXPECT_EQ(win.row, 1);
  EXPECT_EQ(win.visibleRows, kScreenRows);
  EXPECT_EQ(win.visibleCols, kScreenCols);
  EXPECT_EQ(testing::AttrAt(1, 1), 0x71);
  EXPECT_EQ(testing::AttrAt(25, 80), 0x71);
  EXPECT_EQ(testing::AttrAt(12, 3), 0x50);  // the magenta desktop
}

// Every page: marked as help, with the status line, inside rows 2 to 24,
// its text where the window shows it, its last text visible at the end.
TEST_F(DeliveredScreens, EveryHelpPageFitsItsWindowAndScrollsToItsLastLine) {
  const std::vector<Authored> screens = AuthoredScreens(library);
  int pages = 0;
  for (const Authored& a : screens) {
    const ScreenHead& head = a.record.head;
    if (!head.helpPage) continue;
    ++pages;
    SCOPED_TRACE("screen " + std::to_string(a.number) + ": " + a.row(0) + "|" + a.row(1));
    EXPECT_NE(head.flags & wflag::HelpStatusLine, 0);
    ASSERT_NE(head.border, 0);
    ASSERT_GE(head.imageRows, 3);
    // The viewer's status line takes the last two rows inside the frame.
    EXPECT_TRUE(a.blank(head.imageRows - 1) && a.blank(head.imageRows - 2));
    EXPECT_FALSE(a.blank(0) && a.blank(1)) << "a page says something at its top";

    const int handle = Show(a.number);
    ASSERT_NE(handle, 0);
    const Window w = WindowAt(handle);  // a copy: the viewer closes the window
    CloseWindow(handle);
    EXPECT_GE(w.row, 2);
    EXPECT_LE(w.row + w.visibleRows - 1, kScreenRows - 1);
    EXPECT_GE(w.col, 1);
    EXPECT_LE(w.col + w.visibleCols - 1, kScreenCols);
    const int inside = w.visibleRows - 2;
    const int above = inside - 2;  // the rows the status line leaves to the page

    View(a.number, {});
    for (int r = 0; r < std::min(above, head.imageRows); ++r)
      EXPECT_EQ(testing::TextAt(w.row + 1 + r, w.col + 1, head.imageCols), a.row(r)) << "image row " << r;
    EXPECT_EQ(testing::TextAt(w.row + w.visibleRows - 3, w.col + 1, w.visibleCols - 2),
              std::string(static_cast<std::size_t>(w.visibleCols - 2), '\xC4'));

    int last = head.imageRows - 1;
    while (last > 0 && a.blank(last)) --last;
    View(a.number, {key::CtrlEnd});
    bool shown = false;
    for (int r = 0; r < above; ++r)
      shown = shown || testing::TextAt(w.row + 1 + r, w.col + 1, head.imageCols) == a.row(last);
    EXPECT_TRUE(shown) << "last text row " << last << " stays hidden: " << a.row(last);
  }
  EXPECT_GT(pages, 1);
}

TEST_F(DeliveredScreens, KeyListIsAHelpPageThatScrolls) {
  const std::vector<Authored> screens = AuthoredScreens(library);
  const auto keys = std::find_if(screens.begin(), screens.end(), [](const Authored& a) { return a.number == 16; });
  ASSERT_NE(keys, screens.end());
  const ScreenHead& head = keys->record.head;
  EXPECT_TRUE(head.helpPage);
  EXPECT_GT(head.imageRows, head.visibleRows - 2) << "taller than its window";

  const int handle = Show(16);
  const Window w = WindowAt(handle);
  CloseWindow(handle);
  const int hintRow = w.row + w.visibleRows - 2;
  const int hintCol = w.col + w.visibleCols - 18;
  View(16, {});
  EXPECT_EQ(testing::TextAt(hintRow, w.col + 2, 6), "< Ok >");
  EXPECT_EQ(testing::TextAt(hintRow, hintCol, 16), std::string(9, ' ') + "\x19, PgDn");
  View(16, {key::PgDn});
  EXPECT_EQ(testing::TextAt(hintRow, hintCol, 16), "\x18, \x19, PgUp, PgDn");
  View(16, {key::CtrlEnd});
  EXPECT_EQ(testing::TextAt(hintRow, hintCol, 16), std::string(9, ' ') + "\x18, PgUp");
  std::string screen;
  for (int r = w.row; r < w.row + w.visibleRows; ++r) screen += testing::RowText(r);
  EXPECT_NE(screen.find("Ctrl-End"), std::string::npos);
}

}  // namespace
}  // namespace tally
