// Forms, menus and dialogs in a real terminal (a pseudo-terminal read through
// libvterm), with the forms demo: the ZevavOdor record form typed into and
// tabbed through, read back from the screen and from the record it edited;
// the ZevavOdor menu bar driven by Alt and a letter, by F10 and arrows, by
// hot letters and by the mouse; the dialog answered in every way it offers;
// the menu hint that fits what the terminal can report; and help pages
// scrolled and closed.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/terminal/support/pty_harness.h"

namespace tally::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kLogRow = 25;
constexpr int kWaitMs = 5000;  // generous: the sanitized build starts slower

// Where the demo shows things: the bar's titles from column 3; form 11's
// window (21 x 74, centred) has its frame at row 3, column 4, so an object at
// (r, c) inside it is on screen row r + 3, column c + 4.
constexpr int kTitleRow = 5, kStar1Row = 7, kFieldCol = 18;
constexpr int kEditCol = 11, kViewCol = 17;
constexpr int kHintCol = 46;
// Menu colour set 1 as the terminal shows it (PC colours to ANSI).
constexpr int kAnsiBlue = 4, kAnsiGrey = 7, kAnsiRed = 1, kAnsiCyan = 6, kAnsiWhite = 15;

class DemoDir {
 public:
  DemoDir() {
    char pattern[] = "/tmp/tally-forms-XXXXXX";
    if (mkdtemp(pattern) != nullptr) path_ = pattern;
  }
  ~DemoDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  DemoDir(const DemoDir&) = delete;
  DemoDir& operator=(const DemoDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

class FormsTerminal : public ::testing::Test {
 protected:
  void Start(bool kitty = false, const std::vector<std::string>& env = {}) {
    ASSERT_FALSE(dir.path().empty());
    for (const char* name : {"TALLY.API", "TALLY.HLP"})
      fs::copy_file(fs::path(TALLY_STAGE_DIR) / name, dir.path() / name);
    const fs::path demo = BuiltProgram("forms_demo");
    ASSERT_TRUE(fs::exists(demo)) << demo;
    t.answerKittyQuery = kitty;
    ASSERT_TRUE(StartInPty(t, {demo.string()}, dir.path(), 25, 80, env));
    ASSERT_TRUE(WaitForRowText(t, kLogRow, "n=0 ready", kWaitMs)) << ScreenText(t);
    ASSERT_TRUE(WaitForQuiet(t));
  }

  // The log line once the n-th event has been shown.
  ::testing::AssertionResult LogShows(int n, const std::string& what) {
    const std::string want = "n=" + std::to_string(n) + " " + what + " ";
    if (WaitForRowText(t, kLogRow, want, kWaitMs) && RowText(t, kLogRow).rfind(want, 0) == 0)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "wanted \"" << want << "\", log is \""
                                         << RowText(t, kLogRow) << "\"\n"
                                         << ScreenText(t);
  }

  // Reads the program's output until done() holds or the time is up.
  template <class Done>
  bool WaitUntil(Done done, int timeoutMs = kWaitMs) {
    return testing::WaitUntil(t, done, timeoutMs) && WaitForQuiet(t);
  }
  bool WaitForColour(int row, int col, int fg, int bg) {
    return WaitUntil([&] { return Coloured(row, col, fg, bg); });
  }
  bool WaitForCursor(int row, int col) {
    return WaitUntil([&] {
      int r = 0, c = 0;
      Cursor(r, c);
      return r == row && c == col;
    });
  }

  std::string Cells(int row, int col, int count) const {
    std::string s;
    for (int c = col; c < col + count && c <= t.cols; ++c) s += CellAt(t, row, c).text;
    return s;
  }

  // The 1-based row of the first screen row holding the text, 0 when none does.
  int RowOf(const std::string& text) const {
    for (int row = 1; row <= t.rows; ++row)
      if (RowText(t, row).find(text) != std::string::npos) return row;
    return 0;
  }

  // The 1-based column where the text (UTF-8, one character a cell) starts in the row, 0 when nowhere.
  int ColumnOf(int row, const std::string& text) const {
    int count = 0;
    for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    for (int col = 1; col + count - 1 <= t.cols; ++col)
      if (Cells(row, col, count) == text) return col;
    return 0;
  }

  bool Coloured(int row, int col, int fg, int bg) const {
    const PtyCell c = CellAt(t, row, col);
    return c.fg == fg && c.bg == bg;
  }

  void Cursor(int& row, int& col) const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(t.vt), &pos);
    row = pos.row + 1;
    col = pos.col + 1;
  }

  std::string RecordFile() const {
    std::ifstream in(dir.path() / "record.bin", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  void EndByCtrlQ() {
    TypeChar(t, 'q', VTERM_MOD_CTRL);
    ASSERT_TRUE(WaitForExit(t, kWaitMs));
    ASSERT_TRUE(WIFEXITED(t.status)) << t.status;
    EXPECT_EQ(WEXITSTATUS(t.status), 0);
    EXPECT_EQ(TerminalLeftRestored(t), "");
  }

  DemoDir dir;
  PtyTerminal t;
};

std::string Padded(const std::string& text, std::size_t width) {
  std::string s = text;
  s.resize(width, ' ');
  return s;
}

// The form's separator lines (window rows 13 and 19) meet its double frame
// (columns 4 and 77) in tees: as UTF-8 glyphs, and without UTF-8 through
// the terminal's line-drawing set, which has single lines only.
TEST_F(FormsTerminal, SeparatorsMeetTheFrameInTeesInUtf8) {
  ASSERT_NO_FATAL_FAILURE(Start(false, {"LANG=C.UTF-8"}));
  for (int row : {13, 19}) {
    EXPECT_EQ(CellAt(t, row, 4).text, "\u255F") << RowText(t, row);
    EXPECT_EQ(CellAt(t, row, 5).text, "\u2500");
    EXPECT_EQ(CellAt(t, row, 77).text, "\u2562") << RowText(t, row);
    EXPECT_EQ(CellAt(t, row - 1, 4).text, "\u2551");  // the side above goes on
  }
}

TEST_F(FormsTerminal, SeparatorsMeetTheFrameInTeesWithoutUtf8) {
  ASSERT_NO_FATAL_FAILURE(Start(false, {"LANG=C"}));
  for (int row : {13, 19}) {
    EXPECT_EQ(CellAt(t, row, 4).text, "\u251C") << RowText(t, row);
    EXPECT_EQ(CellAt(t, row, 5).text, "\u2500");
    EXPECT_EQ(CellAt(t, row, 77).text, "\u2524") << RowText(t, row);
  }
  EXPECT_EQ(t.output.find("\xE2"), std::string::npos) << "UTF-8 reached a terminal without it";
}

TEST_F(FormsTerminal, TypedAndTabbedFormReachesTheRecordAndTheScreen) {
  Start();
  int row = 0, col = 0;
  Cursor(row, col);
  EXPECT_EQ(row, kTitleRow);
  EXPECT_EQ(col, kFieldCol);
  EXPECT_TRUE(t.cursorVisible);

  TypeText(t, "Casablanca");
  ASSERT_TRUE(WaitForRowText(t, kTitleRow, "Casablanca")) << ScreenText(t);
  ASSERT_TRUE(WaitForQuiet(t));
  EXPECT_EQ(Cells(kTitleRow, kFieldCol, 25), Padded("Casablanca", 25));
  EXPECT_TRUE(Coloured(kTitleRow, kFieldCol, kAnsiWhite, kAnsiCyan));  // focused: 0x3F
  Cursor(row, col);
  EXPECT_EQ(row, kTitleRow);
  EXPECT_EQ(col, kFieldCol + 10);

  TypeKey(t, VTERM_KEY_TAB);
  ASSERT_TRUE(LogShows(1, "ev=13 detail=2"));
  EXPECT_TRUE(Coloured(kTitleRow, kFieldCol, 0, kAnsiGrey));  // left: 0x70
  TypeText(t, "Bogart");
  ASSERT_TRUE(WaitForRowText(t, kStar1Row, "Bogart")) << ScreenText(t);
  ASSERT_TRUE(WaitForQuiet(t));
  EXPECT_EQ(Cells(kStar1Row, kFieldCol, 20), Padded("Bogart", 20));
  EXPECT_EQ(Cells(kTitleRow, kFieldCol, 25), Padded("Casablanca", 25));
  Cursor(row, col);
  EXPECT_EQ(row, kStar1Row);
  EXPECT_EQ(col, kFieldCol + 6);

  // A number by its hot letter; unfocused, it is shown right-aligned.
  TypeChar(t, 'y', VTERM_MOD_ALT);
  ASSERT_TRUE(LogShows(2, "ev=13 detail=11"));
  TypeText(t, "1942");
  TypeKey(t, VTERM_KEY_TAB);
  ASSERT_TRUE(LogShows(3, "ev=13 detail=12"));
  EXPECT_EQ(Cells(kTitleRow, 55, 4), "1942");

  // Alt-L is no menu's letter: it reaches the form, whose check box has it.
  TypeChar(t, 'l', VTERM_MOD_ALT);
  ASSERT_TRUE(LogShows(4, "ev=12 detail=23"));
  EXPECT_EQ(Cells(16, 18, 3), "[X]");
  // A click on a radio button: the focus on the press, the choice on the release.
  const int vhsRow = 17, vhsCol = ColumnOf(17, "( ) VHS");
  ASSERT_GT(vhsCol, 0) << ScreenText(t);
  ClickAt(t, vhsRow, vhsCol);
  ASSERT_TRUE(LogShows(6, "ev=12 detail=27"));
  EXPECT_EQ(Cells(vhsRow, vhsCol, 3), "(\xE2\x80\xA2)");  // code page 437 7, a bullet

  // The buffer holds what a field shows after every key, not only once the
  // focus leaves it: a menu command right after typing finds it there.
  TypeChar(t, 'c', VTERM_MOD_ALT);
  ASSERT_TRUE(LogShows(7, "ev=13 detail=10"));
  TypeText(t, "Warner");
  ASSERT_TRUE(WaitForRowText(t, 9, "Warner")) << ScreenText(t);

  // Leaving by the Exit menu writes the record the form edited.
  TypeChar(t, 'x', VTERM_MOD_ALT);
  ASSERT_TRUE(WaitForText(t, "Save and Return")) << ScreenText(t);
  TypeKey(t, VTERM_KEY_ENTER);
  ASSERT_TRUE(WaitForExit(t, kWaitMs));
  ASSERT_TRUE(WIFEXITED(t.status)) << t.status;
  EXPECT_EQ(WEXITSTATUS(t.status), 0);
  EXPECT_EQ(TerminalLeftRestored(t), "");

  const std::string record = RecordFile();
  ASSERT_EQ(record.size(), 251u);
  std::string want(251, '\0');
  want.replace(0, 25, Padded("Casablanca", 25));  // title
  want.replace(25, 20, Padded("Bogart", 20));     // star1
  want[205] = static_cast<char>(1942 & 0xFF);     // year, little-endian
  want[206] = static_cast<char>(1942 >> 8);
  want.replace(185, 20, Padded("Warner", 20));    // company
  want[230] = 1;                                  // closedCaption
  want[236] = 2;                                  // format: VHS
  for (std::size_t i = 0; i < want.size(); ++i)
    ASSERT_EQ(static_cast<int>(static_cast<unsigned char>(record[i])),
              static_cast<int>(static_cast<unsigned char>(want[i])))
        << "record byte " << i;
}

TEST_F(FormsTerminal, PullDownMenusOpenByAltLetterF10AndMouse) {
  Start();
  // Alt-E opens Edit with its first item highlighted; its items are on screen.
  TypeChar(t, 'e', VTERM_MOD_ALT);
  ASSERT_TRUE(WaitForText(t, "Sort Records...")) << ScreenText(t);
  ASSERT_TRUE(WaitForQuiet(t));
  const int addRow = RowOf("Add Record");
  ASSERT_EQ(addRow, 3) << ScreenText(t);
  const int itemCol = ColumnOf(addRow, "Add Record");
  ASSERT_GT(itemCol, kEditCol - 2);
  EXPECT_EQ(Cells(4, itemCol, 13), "Delete Record");
  EXPECT_EQ(Cells(5, itemCol, 3), "\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80");  // the separator
  EXPECT_EQ(Cells(6, itemCol, 15), "Sort Records...");
  EXPECT_TRUE(Coloured(1, kEditCol, kAnsiGrey, kAnsiBlue));    // the open title
  EXPECT_TRUE(Coloured(3, itemCol + 1, kAnsiWhite, kAnsiBlue));  // highlighted item
  EXPECT_TRUE(Coloured(4, itemCol, kAnsiRed, kAnsiGrey));      // hot letter D
  EXPECT_TRUE(Coloured(4, itemCol + 1, kAnsiBlue, kAnsiGrey));  // item text

  TypeKey(t, VTERM_KEY_ENTER);
  ASSERT_TRUE(WaitForText(t, "Chose 201")) << ScreenText(t);
  ASSERT_TRUE(LogShows(1, "ev=14 detail=201"));
  EXPECT_EQ(RowOf("Add Record"), 0) << "the pull-down stays open\n" << ScreenText(t);
  TypeKey(t, VTERM_KEY_ENTER);
  ASSERT_TRUE(LogShows(1, "ev=14 detail=201 dialog 1"));
  // The bar came back after the dialog with the hint still beside it.
  EXPECT_EQ(Cells(1, kHintCol, 34), "Press <F10> key to activate menus.");

  // F10 makes the bar active on the menu used last, without opening it.
  TypeKey(t, static_cast<VTermKey>(VTERM_KEY_FUNCTION(10)));
  ASSERT_TRUE(WaitForColour(1, kEditCol, kAnsiGrey, kAnsiBlue)) << ScreenText(t);
  EXPECT_EQ(RowOf("Add Record"), 0);
  TypeKey(t, VTERM_KEY_RIGHT);
  ASSERT_TRUE(WaitForColour(1, kViewCol, kAnsiGrey, kAnsiBlue));
  // While the bar is in use the other titles show their hot letters.
  EXPECT_TRUE(Coloured(1, kEditCol, kAnsiRed, kAnsiGrey));
  EXPECT_TRUE(Coloured(1, kEditCol + 1, kAnsiBlue, kAnsiGrey));
  TypeKey(t, VTERM_KEY_DOWN);  // opens View
  ASSERT_TRUE(WaitForText(t, "Report on Screen")) << ScreenText(t);
  TypeKey(t, VTERM_KEY_DOWN);
  TypeKey(t, VTERM_KEY_ENTER);
  ASSERT_TRUE(WaitForText(t, "Chose 302")) << ScreenText(t);
  TypeKey(t, VTERM_KEY_ENTER);
  ASSERT_TRUE(LogShows(2, "ev=14 detail=302 dialog 1"));

  // With lettersChoose set, an item's letter in an open menu chooses it at once.
  TypeChar(t, 'e', VTERM_MOD_ALT);
  ASSERT_TRUE(WaitForText(t, "Sort Records..."));
  TypeText(t, "s");
  ASSERT_TRUE(WaitForText(t, "Chose 204")) << ScreenText(t);
  TypeKey(t, VTERM_KEY_ENTER);
  ASSERT_TRUE(LogShows(3, "ev=14 detail=204 dialog 1"));

  // By mouse: a click on a title opens its menu, a click on an item chooses it.
  ClickAt(t, 1, kViewCol + 1);
  ASSERT_TRUE(WaitForText(t, "Browse List")) << ScreenText(t);
  const int browseRow = RowOf("Browse List");
  ClickAt(t, browseRow, ColumnOf(browseRow, "Browse List") + 2);
  ASSERT_TRUE(WaitForText(t, "Chose 301")) << ScreenText(t);
  TypeKey(t, VTERM_KEY_ENTER);
  ASSERT_TRUE(LogShows(4, "ev=14 detail=301 dialog 1"));

  EndByCtrlQ();
}

struct Answer {
  const char* name;
  enum { Keys, ClickYes, ClickNo, ClickCloseBox } how;
  std::string keys;  // as a terminal sends them
  int result;
};

TEST_F(FormsTerminal, DialogAnsweredByLetterKeysAndClicks) {
  const Answer answers[] = {
      {"hot letter while the other button has the focus", Answer::Keys, "y", 1},
      {"hot letter in upper case", Answer::Keys, "N", 2},
      {"hot letter with Alt", Answer::Keys, "\x1bn", 2},
      {"Tab then Enter", Answer::Keys, "\t\r", 2},
      {"Right then Space", Answer::Keys, "\x1b[C ", 2},
      {"Enter on the default", Answer::Keys, "\r", 1},
      {"Esc", Answer::Keys, "\x1b", 0},
      {"click on Yes", Answer::ClickYes, "", 1},
      {"click on No", Answer::ClickNo, "", 2},
      {"click on the close box", Answer::ClickCloseBox, "", 0},
  };
  Start();
  const std::string formRow = RowText(t, kTitleRow);
  int n = 0;
  for (const Answer& a : answers) {
    SCOPED_TRACE(a.name);
    TypeChar(t, 'e', VTERM_MOD_ALT);
    ASSERT_TRUE(WaitForText(t, "Sort Records..."));
    TypeKey(t, VTERM_KEY_ENTER);
    ASSERT_TRUE(WaitForText(t, "< Yes >  < No >")) << ScreenText(t);
    ASSERT_TRUE(LogShows(++n, "ev=14 detail=201"));
    const int buttons = RowOf("< Yes >");
    ASSERT_EQ(RowOf("Chose 201"), buttons - 3);
    const int yesCol = ColumnOf(buttons, "< Yes >"), noCol = ColumnOf(buttons, "< No >");
    ASSERT_TRUE(WaitForCursor(buttons, yesCol + 2)) << "the focus on button 1";
    if (n == 1) {
      // Modal: the bar does not react and the form under the box refuses
      // clicks; the Tab behind them shows when they have been dealt with.
      TypeChar(t, 'x', VTERM_MOD_ALT);
      ClickAt(t, 1, kEditCol + 1);
      ClickAt(t, kStar1Row, kFieldCol);
      TypeKey(t, VTERM_KEY_TAB);
      ASSERT_TRUE(WaitForCursor(buttons, noCol + 2));
      EXPECT_EQ(RowOf("Save and Return"), 0) << ScreenText(t);
      EXPECT_EQ(RowOf("Add Record"), 0) << ScreenText(t);
      EXPECT_NE(RowOf("< Yes >  < No >"), 0);
      ASSERT_TRUE(LogShows(n, "ev=14 detail=201"));
    }
    switch (a.how) {
      case Answer::Keys: TypeBytes(t, a.keys); break;
      case Answer::ClickYes: ClickAt(t, buttons, yesCol + 2); break;
      case Answer::ClickNo: ClickAt(t, buttons, noCol + 3); break;
      case Answer::ClickCloseBox: {
        // "[" and "]" of the close box at the top left of the frame.
        const int top = buttons - 5;
        const int left = ColumnOf(top, "\xE2\x94\x8C");
        ASSERT_GT(left, 0) << ScreenText(t);
        ClickAt(t, top, left + 2);
        break;
      }
    }
    ASSERT_TRUE(LogShows(n, "ev=14 detail=201 dialog " + std::to_string(a.result)));
    // The box is gone, the form it covered is whole again and its cursor is
    // back in the field that has the focus, before any key is pressed.
    EXPECT_TRUE(WaitUntil([&] { return RowOf("Chose 201") == 0; })) << ScreenText(t);
    EXPECT_TRUE(WaitUntil([&] { return RowText(t, kTitleRow) == formRow; })) << ScreenText(t);
    EXPECT_TRUE(WaitForCursor(kTitleRow, kFieldCol));
    EXPECT_TRUE(t.cursorVisible);
    EXPECT_TRUE(Coloured(kTitleRow, kFieldCol, kAnsiWhite, kAnsiCyan));
  }
  EndByCtrlQ();
}

// libvterm does not know the kitty keyboard query; the harness answers it
// only when asked to behave like kitty.
TEST_F(FormsTerminal, HintWithoutBareAltNamesF10) {
  Start(false);
  EXPECT_EQ(Cells(1, kHintCol, 35), "Press <F10> key to activate menus. ");
  EXPECT_TRUE(Coloured(1, kHintCol, kAnsiBlue, kAnsiGrey));  // bar colour
  EXPECT_EQ(KittyFlagsPushed(t), 0);
  EndByCtrlQ();
}

TEST_F(FormsTerminal, HintWithBareAltNamesAltAndAloneAltActivatesTheBar) {
  Start(true);
  EXPECT_EQ(KittyFlagsPushed(t), 1);
  EXPECT_EQ(Cells(1, kHintCol, 35), "Press <Alt> key to activate menus. ");
  const char kAltTap[] = "\x1b[57443;3u\x1b[57443;1:3u";
  TypeBytes(t, kAltTap);
  ASSERT_TRUE(WaitForColour(1, 3, kAnsiGrey, kAnsiBlue)) << "Search highlighted";
  EXPECT_TRUE(Coloured(1, kEditCol, kAnsiRed, kAnsiGrey));
  TypeBytes(t, kAltTap);
  ASSERT_TRUE(WaitForColour(1, 3, kAnsiBlue, kAnsiGrey)) << "the bar idle again";
  EXPECT_TRUE(Coloured(1, kEditCol, kAnsiBlue, kAnsiGrey));
  // Alt with a letter in the protocol's own form still opens that menu.
  TypeBytes(t, "\x1b[101;3u\x1b[101;3:3u");
  ASSERT_TRUE(WaitForText(t, "Sort Records...")) << ScreenText(t);
  // Esc closes the menu and leaves the bar active; a second Esc makes it idle.
  TypeKey(t, VTERM_KEY_ESCAPE);
  ASSERT_TRUE(WaitUntil([&] { return RowOf("Sort Records...") == 0; })) << ScreenText(t);
  EXPECT_TRUE(Coloured(1, kEditCol, kAnsiGrey, kAnsiBlue));
  TypeKey(t, VTERM_KEY_ESCAPE);
  ASSERT_TRUE(WaitForColour(1, kEditCol + 1, kAnsiBlue, kAnsiGrey));
  EndByCtrlQ();
}

// The help viewer in a real terminal: F2 shows the list of keys (screen 16),
// which is longer than its window, with the scroll hints of the first, a
// middle and the last row; F1 shows the focused field's page; Esc, Enter
// and a click on "< Ok >" each close it and give the form back.
TEST_F(FormsTerminal, HelpPagesScrollWithHintsAndCloseThreeWays) {
  Start();
  std::string formScreen;  // rows 1..24: all but the log line
  for (int row = 1; row < kLogRow; ++row) formScreen += RowText(t, row) + "\n";
  const std::string first = std::string(9, ' ') + "\u2193, PgDn";
  const std::string middle = "\u2191, \u2193, PgUp, PgDn";
  const std::string last = std::string(9, ' ') + "\u2191, PgUp";

  TypeKey(t, static_cast<VTermKey>(VTERM_KEY_FUNCTION(2)));
  ASSERT_TRUE(WaitForText(t, "Tallyhold Keys", kWaitMs)) << ScreenText(t);
  ASSERT_TRUE(WaitForQuiet(t));
  const int okRow = RowOf("< Ok >");
  ASSERT_GT(okRow, 0) << ScreenText(t);
  const int okCol = ColumnOf(okRow, "< Ok >");
  // The hint is 16 characters at the window's column plus its width less 18.
  const int hintCol = ColumnOf(okRow, first);
  ASSERT_GT(hintCol, okCol) << RowText(t, okRow);
  EXPECT_NE(RowText(t, okRow - 1).find("\u2500\u2500\u2500\u2500"), std::string::npos);
  const std::string top = RowText(t, okRow - 16);

  TypeKey(t, VTERM_KEY_PAGEDOWN);
  ASSERT_TRUE(WaitUntil([&] { return Cells(okRow, hintCol, 16) == middle; })) << RowText(t, okRow);
  EXPECT_NE(RowText(t, okRow - 16), top);  // the page moved
  TypeKey(t, VTERM_KEY_END, VTERM_MOD_CTRL);
  ASSERT_TRUE(WaitUntil([&] { return Cells(okRow, hintCol, 16) == last; })) << RowText(t, okRow);
  TypeKey(t, VTERM_KEY_DOWN);  // nothing below the last row
  ASSERT_TRUE(WaitForQuiet(t));
  EXPECT_EQ(Cells(okRow, hintCol, 16), last);
  TypeKey(t, VTERM_KEY_HOME, VTERM_MOD_CTRL);
  ASSERT_TRUE(WaitUntil([&] { return Cells(okRow, hintCol, 16) == first; }));
  EXPECT_EQ(RowText(t, okRow - 16), top);

  TypeKey(t, VTERM_KEY_ESCAPE);
  ASSERT_TRUE(WaitUntil([&] { return RowText(t, kLogRow).find("help closed") != std::string::npos; }))
      << ScreenText(t);
  EXPECT_EQ(RowOf("Tallyhold Keys"), 0);

  // F1 on the title field: its own page, closed with Enter.
  TypeKey(t, static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)));
  ASSERT_TRUE(WaitUntil([&] { return RowOf("< Ok >") != 0; })) << ScreenText(t);
  EXPECT_EQ(RowOf("Tallyhold Keys"), 0);
  TypeKey(t, VTERM_KEY_ENTER);
  ASSERT_TRUE(WaitUntil([&] { return RowOf("< Ok >") == 0; })) << ScreenText(t);

  // F2 again, closed by a click on "< Ok >".
  TypeKey(t, static_cast<VTermKey>(VTERM_KEY_FUNCTION(2)));
  ASSERT_TRUE(WaitForText(t, "Tallyhold Keys", kWaitMs));
  ASSERT_TRUE(WaitForQuiet(t));
  ClickAt(t, okRow, okCol + 2);
  ASSERT_TRUE(WaitUntil([&] { return RowOf("Tallyhold Keys") == 0; })) << ScreenText(t);
  const auto formNow = [&] {
    std::string after;
    for (int row = 1; row < kLogRow; ++row) after += RowText(t, row) + "\n";
    return after;
  };
  EXPECT_TRUE(WaitUntil([&] { return formNow() == formScreen; })) << formNow();  // the form is whole again
  EndByCtrlQ();
}

}  // namespace
}  // namespace tally::testing
