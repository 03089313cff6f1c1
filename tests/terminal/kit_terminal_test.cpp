// The kit in a real terminal (a pseudo-terminal read through libvterm), with
// the kit demo: overlapping windows close cleanly, every key the program
// needs arrives as the right event in the forms terminals send it, a click
// arrives, a terminal of 80 x 24 gets the notice, and the terminal is left
// restored after a normal end and after signals.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/terminal/support/pty_harness.h"
#include "ui/terminal/renderer.h"

namespace tally::testing {
namespace {

constexpr int kLogRow = 24;
const std::string kShade = "\xE2\x96\x91";  // the demo's background, code page 437 0xB0

class KitTerminal : public ::testing::Test {
 protected:
  void Start(const std::vector<std::string>& args = {}, int rows = 25, int cols = 80) {
    std::vector<std::string> argv = {BuiltProgram("kit_demo").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    ASSERT_TRUE(std::filesystem::exists(argv[0])) << argv[0];
    ASSERT_TRUE(StartInPty(t, argv, std::filesystem::temp_directory_path(), rows, cols));
  }
  void StartReady(const std::vector<std::string>& args = {}) {
    Start(args);
    ASSERT_TRUE(WaitForRowText(t, kLogRow, "n=0 ")) << ScreenText(t);
    ASSERT_TRUE(WaitForQuiet(t));
  }
  // The log line after the n-th event.
  ::testing::AssertionResult LogShows(int n, const std::string& what, int timeoutMs = 3000) {
    std::string want = "n=" + std::to_string(n) + " " + what + " ";
    if (WaitForRowText(t, kLogRow, want, timeoutMs)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "wanted \"" << want << "\", log is \""
                                         << RowText(t, kLogRow) << "\"";
  }
  bool IsBackground(int row, int col) {
    PtyCell c = CellAt(t, row, col);
    return c.text == kShade && c.fg == 7 && c.bg == 4;
  }
  PtyTerminal t;
};

TEST_F(KitTerminal, OverlappingWindowsCloseAndRestoreWhatTheyCovered) {
  StartReady({"windows"});
  ASSERT_TRUE(WaitForText(t, "third window"));
  EXPECT_NE(ScreenText(t).find("second window"), std::string::npos);
  // Bright white on blue: PC colour 15 on 1 is ANSI 15 on 4.
  PtyCell letter = CellAt(t, 6, 8);
  EXPECT_EQ(letter.text, "f");
  EXPECT_EQ(letter.fg, 15);
  EXPECT_EQ(letter.bg, 4);
  // The third window (white on red) lies over the second and the first.
  EXPECT_EQ(CellAt(t, 11, 27).bg, 1);
  EXPECT_FALSE(IsBackground(18, 50));

  TypeKey(t, VTERM_KEY_ESCAPE);
  ASSERT_TRUE(LogShows(1, "ev=16"));
  ASSERT_TRUE(WaitForTextGone(t, "third window")) << ScreenText(t);
  EXPECT_EQ(CellAt(t, 11, 27).bg, 2);   // the second window shows again there
  EXPECT_TRUE(IsBackground(18, 50));    // and the screen where nothing else was

  // The second window's close box, by mouse.
  ClickAt(t, 7, 16);
  ASSERT_TRUE(LogShows(2, "ev=16 key=0 mods=0 at=7,16"));
  ASSERT_TRUE(WaitForTextGone(t, "second window")) << ScreenText(t);
  EXPECT_NE(ScreenText(t).find("first window"), std::string::npos);

  TypeKey(t, VTERM_KEY_ESCAPE);
  ASSERT_TRUE(LogShows(3, "ev=16"));
  ASSERT_TRUE(WaitForTextGone(t, "first window")) << ScreenText(t);
  ASSERT_TRUE(WaitUntil(t, [&] { return IsBackground(12, 40); })) << ScreenText(t);
  for (int row = 2; row <= 23; ++row)
    for (int col = 1; col <= 80; ++col)
      ASSERT_TRUE(IsBackground(row, col)) << "cell " << row << "," << col << " "
                                          << CellAt(t, row, col).text;

  // Opened again, the window is drawn as before over the restored screen.
  TypeChar(t, 'o', VTERM_MOD_CTRL);
  ASSERT_TRUE(LogShows(4, "ev=1 key=15"));
  ASSERT_TRUE(WaitForText(t, "first window"));
}

// A terminal that tells its palette gets the PC colours there, and the
// short ANSI codes from then on; it has its own sixteen back at the end. One
// that tells nothing keeps its palette and gets the 256-colour codes.
void PaletteRun(PtyTerminal& t, bool tells) {
  static constexpr int kPcOfAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  t.answerPalette = tells;
  ASSERT_TRUE(StartInPty(t, {BuiltProgram("kit_demo").string(), "windows"}, std::filesystem::temp_directory_path()));
  ASSERT_TRUE(WaitForText(t, "third window"));
  ASSERT_TRUE(WaitForQuiet(t));
  for (int entry = 0; entry < 16; ++entry)
    EXPECT_EQ(t.palette[static_cast<std::size_t>(entry)],
              tells ? PcColourRgb(kPcOfAnsi[entry]) : kXtermPalette[static_cast<std::size_t>(entry)])
        << entry;
  const std::size_t before = t.output.size();
  TypeKey(t, VTERM_KEY_ESCAPE);  // the third window closes: the second shows again
  ASSERT_TRUE(WaitForTextGone(t, "third window")) << ScreenText(t);
  // With the palette only the shades under bright white text (none of the
  // sixteen) take a 256-colour code.
  const std::string drawn = t.output.substr(before);
  bool longCodes = drawn.find("38;5;") != std::string::npos;
  for (std::size_t at = drawn.find("48;5;"); at != std::string::npos; at = drawn.find("48;5;", at + 1)) {
    const int entry = std::atoi(drawn.c_str() + at + 5);
    longCodes = longCodes || !(entry == ShadedBackgroundEntry(0x7F) || entry == ShadedBackgroundEntry(0x3F) ||
                               entry == ShadedBackgroundEntry(0x2F));
  }
  EXPECT_EQ(longCodes, !tells) << drawn;
  EXPECT_EQ(CellAt(t, 11, 27).bg, 2);  // the second window's green, either way
  TypeChar(t, 'x', VTERM_MOD_CTRL);
  ASSERT_TRUE(WaitForExit(t));
  EXPECT_EQ(TerminalLeftRestored(t), "");
}

TEST(KitTerminalPalette, ATerminalThatTellsItsPaletteGetsThePcColoursAndItsOwnBack) {
  PtyTerminal t;
  PaletteRun(t, true);
}

TEST(KitTerminalPalette, ATerminalThatTellsNothingKeepsItsPalette) {
  PtyTerminal t;
  PaletteRun(t, false);
}

// Mode 1036 (Alt as ESC) goes only to xterm, known by its environment or
// its answer: another terminal may complain of a mode it does not know.
TEST(KitTerminalModes, AltAsEscapeIsAskedOnlyOfXterm) {
  for (const bool xterm : {true, false}) {
    PtyTerminal t;
    const std::vector<std::string> env = xterm ? std::vector<std::string>{"XTERM_VERSION=XTerm(379)"}
                                               : std::vector<std::string>{};
    ASSERT_TRUE(StartInPty(t, {BuiltProgram("kit_demo").string()}, std::filesystem::temp_directory_path(), 25, 80, env));
    ASSERT_TRUE(WaitForRowText(t, kLogRow, "n=0 ")) << ScreenText(t);
    TypeChar(t, 'x', VTERM_MOD_CTRL);
    ASSERT_TRUE(WaitForExit(t));
    EXPECT_EQ(t.output.find("\x1b[?1036h") != std::string::npos, xterm) << xterm;
    EXPECT_EQ(t.output.find("\x1b[?1036r") != std::string::npos, xterm) << xterm;
    EXPECT_EQ(TerminalLeftRestored(t), "");
  }
}

// A terminal larger than the screen keeps one colour, its own, outside it.
TEST_F(KitTerminal, ALargerTerminalKeepsItsOwnColourOutsideTheScreen) {
  Start({"windows"}, 30, 100);
  ASSERT_TRUE(WaitForText(t, "third window"));
  ASSERT_TRUE(WaitForQuiet(t));
  TypeKey(t, VTERM_KEY_ESCAPE);  // a change after the first frame: erases stay inside too
  ASSERT_TRUE(WaitForTextGone(t, "third window")) << ScreenText(t);
  for (int row = 1; row <= 30; ++row)
    for (int col = row > 25 ? 1 : 81; col <= 100; ++col) {
      const PtyCell c = CellAt(t, row, col);
      ASSERT_EQ(c.bg, -1) << row << "," << col;
      ASSERT_EQ(c.text, " ") << row << "," << col;
    }
  EXPECT_TRUE(IsBackground(2, 80));
}

struct KeyCase {
  const char* name;
  std::string bytes;  // as a terminal sends them
  const char* log;    // what the demo shows for the event
};

// Keys as xterm (the libvterm encoder), tmux, GNU screen and the Linux
// console send them.
const std::vector<KeyCase>& RawKeyCases() {
  static const std::vector<KeyCase> cases = {
      {"letter", "a", "ev=1 key=97"},
      {"e acute in UTF-8", "\xC3\xA9", "ev=1 key=130"},
      {"enter", "\r", "ev=15 key=13"},
      {"esc alone", "\x1b", "ev=16 key=27"},
      {"tab", "\t", "ev=1 key=9"},
      {"shift-tab", "\x1b[Z", "ev=1 key=271"},
      {"shift-tab Linux console", "\x1b\t", "ev=1 key=271"},
      {"backspace", "\x7f", "ev=1 key=8"},
      {"ctrl-c", "\x03", "ev=1 key=3"},
      {"ctrl-u", "\x15", "ev=1 key=21"},
      {"ctrl-y", "\x19", "ev=1 key=25"},
      {"insert", "\x1b[2~", "ev=109"},
      {"delete", "\x1b[3~", "ev=110"},
      {"left", "\x1b[D", "ev=101"},
      {"right", "\x1b[C", "ev=102"},
      {"up", "\x1bOA", "ev=103"},
      {"down", "\x1b[B", "ev=104"},
      {"page up", "\x1b[5~", "ev=105"},
      {"page down", "\x1b[6~", "ev=106"},
      {"home xterm", "\x1b[H", "ev=107"},
      {"home application mode", "\x1bOH", "ev=107"},
      {"home tmux and screen", "\x1b[1~", "ev=107"},
      {"home rxvt", "\x1b[7~", "ev=107"},
      {"end xterm", "\x1b[F", "ev=108"},
      {"end tmux and screen", "\x1b[4~", "ev=108"},
      {"ctrl-home", "\x1b[1;5H", "ev=111"},
      {"ctrl-end", "\x1b[1;5F", "ev=112"},
      {"ctrl-left", "\x1b[1;5D", "ev=1 key=371"},
      {"ctrl-right", "\x1b[1;5C", "ev=1 key=372"},
      {"F1", "\x1bOP", "ev=18"},
      {"F1 Linux console", "\x1b[[A", "ev=18"},
      {"F1 as 11~", "\x1b[11~", "ev=18"},
      {"F2 is the hot key", "\x1bOQ", "ev=19 key=316 mods=0 at=0,0 id=1"},
      {"alt-x", "\x1bx", "ev=1 key=301"},
      {"alt-f", "\x1b" "f", "ev=1 key=289"},
  };
  return cases;
}

TEST_F(KitTerminal, EveryKeyArrivesAsTheRightEvent) {
  StartReady();
  int n = 0;
  for (const KeyCase& c : RawKeyCases()) {
    TypeBytes(t, c.bytes);
    ASSERT_TRUE(LogShows(++n, c.log)) << c.name;
  }
  // The same keys through libvterm's own keyboard encoder.
  struct {
    VTermKey key;
    VTermModifier mod;
    const char* log;
  } encoded[] = {
      {VTERM_KEY_ENTER, VTERM_MOD_NONE, "ev=15"},       {VTERM_KEY_ESCAPE, VTERM_MOD_NONE, "ev=16"},
      {VTERM_KEY_TAB, VTERM_MOD_SHIFT, "ev=1 key=271"}, {VTERM_KEY_BACKSPACE, VTERM_MOD_NONE, "ev=1 key=8"},
      {VTERM_KEY_HOME, VTERM_MOD_CTRL, "ev=111"},       {VTERM_KEY_END, VTERM_MOD_CTRL, "ev=112"},
      {VTERM_KEY_LEFT, VTERM_MOD_CTRL, "ev=1 key=371"}, {VTERM_KEY_RIGHT, VTERM_MOD_CTRL, "ev=1 key=372"},
      {VTERM_KEY_PAGEDOWN, VTERM_MOD_NONE, "ev=106"},   {static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)), VTERM_MOD_NONE, "ev=18"},
      {static_cast<VTermKey>(VTERM_KEY_FUNCTION(2)), VTERM_MOD_NONE, "ev=19"},
  };
  for (const auto& e : encoded) {
    TypeKey(t, e.key, e.mod);
    ASSERT_TRUE(LogShows(++n, e.log)) << "encoded key " << int{e.key};
  }
  TypeChar(t, 'x', VTERM_MOD_ALT);
  ASSERT_TRUE(LogShows(++n, "ev=1 key=301"));
  TypeChar(t, 0xFC);  // u umlaut
  ASSERT_TRUE(LogShows(++n, "ev=1 key=129"));
  // A character code page 437 cannot hold arrives as near as it has: a
  // letter without its accent, else '?'.
  TypeChar(t, 0x0141);  // L with stroke
  ASSERT_TRUE(LogShows(++n, "ev=1 key=76"));
  TypeChar(t, 0x4E2D);
  ASSERT_TRUE(LogShows(++n, "ev=1 key=63"));
}

// A lone Esc cannot be told from the start of a sequence at once; it must
// still arrive without a delay a person would notice.
// The terminal description decides the colours: a 256-colour one gets the
// PC colours as palette entries the theme cannot change, a 16-colour one the
// ANSI colours. The demo's background is grey on blue.
TEST(KitTerminalColours, PaletteEntriesOnlyWhereTheTerminalHas256) {
  struct Case {
    const char* term;
    int fg, bg;
  };
  for (const Case& c : {Case{"TERM=xterm-256color", 248, 19}, Case{"TERM=xterm", 7, 4}, Case{"TERM=linux", 7, 4}}) {
    PtyTerminal t;
    ASSERT_TRUE(StartInPty(t, {BuiltProgram("kit_demo").string()}, std::filesystem::temp_directory_path(), 25,
                           80, {c.term}));
    ASSERT_TRUE(WaitForRowText(t, kLogRow, "n=0 ")) << c.term;
    ASSERT_TRUE(WaitForQuiet(t));
    const PtyCell cell = CellAt(t, 12, 40);
    EXPECT_EQ(cell.text, kShade) << c.term;
    EXPECT_EQ(cell.fgIndex, c.fg) << c.term;
    EXPECT_EQ(cell.bgIndex, c.bg) << c.term;
    TypeChar(t, 'x', VTERM_MOD_CTRL);
    ASSERT_TRUE(WaitForExit(t)) << c.term;
    EXPECT_EQ(TerminalLeftRestored(t), "") << c.term;
  }
}

TEST_F(KitTerminal, EscAnswersQuickly) {
  StartReady();
  std::vector<double> ms;
  for (int i = 1; i <= 5; ++i) {
    auto start = std::chrono::steady_clock::now();
    TypeBytes(t, "\x1b");
    ASSERT_TRUE(LogShows(i, "ev=16"));
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  EXPECT_LT(ms[2], 100.0) << "median Esc delay in ms";
}

TEST_F(KitTerminal, MouseClicksArrive) {
  StartReady();
  ClickAt(t, 12, 40, 3);
  ASSERT_TRUE(LogShows(1, "ev=200 key=0 mods=0 at=12,40"));
  ClickAt(t, 25, 80, 3);
  ASSERT_TRUE(LogShows(2, "ev=200 key=0 mods=0 at=25,80"));
}

TEST_F(KitTerminal, KittyKeyboardProtocolWhenTheTerminalAnswers) {
  t.answerKittyQuery = true;
  StartReady();
  EXPECT_EQ(KittyFlagsPushed(t), 1);
  TypeBytes(t, "\x1b[120;3u");  // Alt-x
  ASSERT_TRUE(LogShows(1, "ev=1 key=301"));
  TypeBytes(t, "\x1b[13u\x1b[13;1:3u");  // Enter, then its release
  ASSERT_TRUE(LogShows(2, "ev=15 key=13"));
  TypeBytes(t, "\x1b[97;1;97u");
  ASSERT_TRUE(LogShows(3, "ev=1 key=97"));
  TypeChar(t, 'x', VTERM_MOD_CTRL);
  ASSERT_TRUE(WaitForExit(t));
  EXPECT_EQ(TerminalLeftRestored(t), "");
}

TEST_F(KitTerminal, SmallTerminalAsksToGrowThenShowsTheNotice) {
  Start({}, 24, 80);
  ASSERT_TRUE(WaitForText(t, "enlarge the terminal to 80 x 25")) << ScreenText(t);
  EXPECT_GE(t.resizeRequests, 1);
  EXPECT_EQ(t.output.find("\x1b[8;25;80t") != std::string::npos, true);
  // Keys do nothing while the program cannot be seen.
  TypeBytes(t, "a");
  ASSERT_TRUE(WaitForQuiet(t, 80));
  EXPECT_EQ(ScreenText(t).find("kit demo"), std::string::npos);

  ResizePty(t, 25, 80);
  ASSERT_TRUE(WaitForRowText(t, kLogRow, "n=0 ")) << ScreenText(t);
  ASSERT_TRUE(WaitForText(t, "kit demo"));
  EXPECT_TRUE(WaitForTextGone(t, "enlarge")) << ScreenText(t);
  EXPECT_TRUE(WaitUntil(t, [&] { return IsBackground(12, 40); })) << ScreenText(t);
  TypeBytes(t, "b");
  ASSERT_TRUE(LogShows(1, "ev=1 key=98"));

  // Smaller again, and back: the notice, then the whole screen once more.
  ResizePty(t, 20, 70);
  ASSERT_TRUE(WaitForText(t, "enlarge the terminal to 80 x 25"));
  ResizePty(t, 30, 100);
  ASSERT_TRUE(WaitForText(t, "n=1 ev=1 key=98"));
  EXPECT_TRUE(WaitForTextGone(t, "enlarge")) << ScreenText(t);
  EXPECT_TRUE(WaitUntil(t, [&] { return IsBackground(12, 40); })) << ScreenText(t);
}

TEST_F(KitTerminal, TerminalThatFollowsTheResizeRequestNeedsNoNotice) {
  t.honourResizeRequest = true;
  Start({}, 24, 80);
  ASSERT_TRUE(WaitForRowText(t, kLogRow, "n=0 ")) << ScreenText(t);
  EXPECT_EQ(t.rows, 25);
  EXPECT_EQ(ScreenText(t).find("enlarge"), std::string::npos);
}

TEST_F(KitTerminal, RestoredAfterANormalEnd) {
  StartReady({"windows"});
  TypeChar(t, 'x', VTERM_MOD_CTRL);
  ASSERT_TRUE(WaitForExit(t));
  ASSERT_TRUE(WIFEXITED(t.status));
  EXPECT_EQ(WEXITSTATUS(t.status), 0);
  EXPECT_EQ(TerminalLeftRestored(t), "");
  // Printed after the restore: on the normal screen, which libvterm kept.
  EXPECT_NE(ScreenText(t).find("kit demo ended"), std::string::npos);
}

TEST_F(KitTerminal, RestoredAfterTermination) {
  StartReady({"windows"});
  SignalPty(t, SIGTERM);
  ASSERT_TRUE(WaitForExit(t));
  // A termination request: the program unwinds and ends by itself.
  ASSERT_TRUE(WIFEXITED(t.status)) << t.status;
  EXPECT_EQ(WEXITSTATUS(t.status), 0);
  EXPECT_EQ(TerminalLeftRestored(t), "");
}

TEST_F(KitTerminal, RestoredWhenASignalEndsTheProgram) {
  StartReady({"windows"});
  SignalPty(t, SIGQUIT);
  ASSERT_TRUE(WaitForExit(t));
  ASSERT_TRUE(WIFSIGNALED(t.status));
  EXPECT_EQ(WTERMSIG(t.status), SIGQUIT);
  EXPECT_EQ(TerminalLeftRestored(t), "");
}

// A second request ends a program that is slow to end, after restoring the
// terminal; never one that is saving, which ends once its save is done, with
// the first signal's status.
TEST_F(KitTerminal, ASecondHangUpEndsAProgramSlowToEnd) {
  StartReady({"linger"});
  SignalPty(t, SIGHUP);
  ASSERT_TRUE(WaitForQuiet(t, 100));
  SignalPty(t, SIGHUP);
  ASSERT_TRUE(WaitForExit(t, 1000));
  ASSERT_TRUE(WIFSIGNALED(t.status)) << t.status;
  EXPECT_EQ(WTERMSIG(t.status), SIGHUP);
  EXPECT_EQ(TerminalLeftRestored(t), "");
}

TEST_F(KitTerminal, FurtherSignalsWaitForASaveUnderWay) {
  StartReady({"save"});
  SignalPty(t, SIGHUP);
  ReadFor(t, 100);
  SignalPty(t, SIGTERM);
  SignalPty(t, SIGHUP);
  ASSERT_TRUE(WaitForExit(t, 3000));
  ASSERT_TRUE(WIFEXITED(t.status)) << "ended by signal " << WTERMSIG(t.status);
  EXPECT_EQ(WEXITSTATUS(t.status), 128 + SIGHUP);
  EXPECT_EQ(TerminalLeftRestored(t), "");
}

TEST_F(KitTerminal, RestoredAfterAHangUpSignal) {
  StartReady({"windows"});
  SignalPty(t, SIGHUP);
  ASSERT_TRUE(WaitForExit(t));
  ASSERT_TRUE(WIFEXITED(t.status)) << t.status;
  EXPECT_EQ(TerminalLeftRestored(t), "");
}

// The terminal itself goes away: the program notices and ends instead of
// waiting on a dead terminal for ever.
TEST_F(KitTerminal, EndsWhenTheTerminalCloses) {
  StartReady({"windows"});
  close(t.fd);
  t.fd = -1;
  ASSERT_TRUE(WaitForExit(t, 5000));
  EXPECT_TRUE(WIFEXITED(t.status) || WIFSIGNALED(t.status));
}

// Under tmux (Home as ESC[1~, its own key encoding, no kitty protocol).
class UnderTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    char pattern[] = "/tmp/tally-tmux-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    socket = dir + "/socket";
    std::string demo = BuiltProgram("kit_demo").string();
    ASSERT_EQ(Tmux("new-session -d -x 80 -y 25 'LANG=C.UTF-8 " + demo + "'"), 0);
    started = true;
  }
  void TearDown() override {
    if (started) Tmux("kill-server");
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  int Tmux(const std::string& args) {
    std::string cmd = "LANG=C.UTF-8 tmux -S " + socket + " -f /dev/null " + args + " >/dev/null 2>&1";
    return std::system(cmd.c_str());
  }
  std::string Capture() {
    std::string cmd = "tmux -S " + socket + " capture-pane -p";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
      char buf[4096];
      std::size_t n;
      while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
      pclose(p);
    }
    return out;
  }
  bool WaitFor(const std::string& text, int timeoutMs = 3000) {
    for (int waited = 0; waited < timeoutMs; waited += 10) {
      if (Capture().find(text) != std::string::npos) return true;
      usleep(10000);
    }
    return false;
  }
  std::string dir, socket;
  bool started = false;
};

TEST_F(UnderTmux, KeysArriveAsTheRightEvents) {
  ASSERT_TRUE(WaitFor("n=0")) << Capture();
  struct {
    const char* keys;
    const char* log;
  } cases[] = {
      {"a", "ev=1 key=97"},       {"Home", "ev=107"},         {"End", "ev=108"},
      {"F1", "ev=18"},            {"F2", "ev=19"},            {"Escape", "ev=16"},
      {"M-x", "ev=1 key=301"},    {"C-Left", "ev=1 key=371"}, {"BTab", "ev=1 key=271"},
      {"DC", "ev=110"},           {"IC", "ev=109"},           {"PPage", "ev=105"},
      {"C-Home", "ev=111"},       {"Enter", "ev=15"},         {"C-u", "ev=1 key=21"},
  };
  int n = 0;
  for (const auto& c : cases) {
    ASSERT_EQ(Tmux(std::string("send-keys ") + c.keys), 0);
    std::string want = "n=" + std::to_string(++n) + " " + c.log + " ";
    ASSERT_TRUE(WaitFor(want)) << c.keys << ": " << Capture();
  }
}

// The check above has teeth: a program that cannot restore anything is caught.
TEST_F(KitTerminal, AKilledProgramIsSeenToLeaveTheTerminalChanged) {
  StartReady();
  SignalPty(t, SIGKILL);
  ASSERT_TRUE(WaitForExit(t));
  std::string why = TerminalLeftRestored(t);
  EXPECT_NE(why.find("alternate screen"), std::string::npos) << why;
  EXPECT_NE(why.find("mouse"), std::string::npos) << why;
  EXPECT_NE(why.find("line editing off"), std::string::npos) << why;
}

}  // namespace
}  // namespace tally::testing
