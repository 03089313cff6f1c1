// The staged program in a real terminal (a pseudo-terminal read through
// libvterm), each test in a fresh directory of its own with its own copy of
// tally, so that the settings trailer and the data files are the test's:
// first and second start, the main screen, help, Quit, the missing-file
// messages, a terminal one row short, and termination signals.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "platform/executable.h"
#include "tests/support/temp_dir.h"
#include "tests/terminal/support/pty_harness.h"

namespace tally::testing {
namespace {

namespace fs = std::filesystem;

const std::string kTitle = " Tallyhold Home Management System";
const std::string kOpening = "Press any key to continue";
const std::string kMonitorQuestion = "Select Monitor Type";
const std::string kQuitQuestion = "Are you sure you want to Quit?";
const std::string kMenuStatus = " \xE2\x86\x91\xE2\x86\x93=Move   ENTER=Select";  // code page 437 24, 25
const std::string kNotice = "enlarge the terminal to 80 x 25";
// As delivered: "00000000", reserved "0"s, monitor "0", the stamp blank.
const std::string kDelivered = "00000000" + std::string(14, '0') + "0" + std::string(5, ' ');
constexpr int kWaitMs = 5000;  // generous: the sanitized build starts slower

// The cells of one row from a column on, as text.
std::string Cells(const PtyTerminal& t, int row, int col, int count) {
  std::string s;
  for (int c = col; c < col + count && c <= t.cols; ++c) s += CellAt(t, row, c).text;
  return s;
}

// The whole screen with the ticking date and clock (row 25 from column 60) left out.
std::string ScreenWithoutClock(const PtyTerminal& t) {
  std::string s;
  for (int row = 1; row <= t.rows; ++row) {
    s += Cells(t, row, 1, row == 25 ? 59 : t.cols);
    s += '\n';
  }
  return s;
}

int SecondsOfDay(const std::string& hhmmss) {
  if (hhmmss.size() != 8 || hhmmss[2] != ':' || hhmmss[5] != ':') return -1;
  for (int i : {0, 1, 3, 4, 6, 7})
    if (hhmmss[static_cast<std::size_t>(i)] < '0' || hhmmss[static_cast<std::size_t>(i)] > '9') return -1;
  return std::stoi(hhmmss.substr(0, 2)) * 3600 + std::stoi(hhmmss.substr(3, 2)) * 60 +
         std::stoi(hhmmss.substr(6, 2));
}

std::tm LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm;
}

std::string RightAligned(const std::string& text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

class ShellTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(StageDir() / "tally")) << "the staged tally is missing";
    exe = (dir.path() / "tally").string();
    fs::copy_file(StageDir() / "tally", exe);
  }
  void CopyResource(const char* name) { fs::copy_file(StageDir() / name, dir.path() / name); }
  void CopyResources() {
    CopyResource("TALLY.HLP");
    CopyResource("TALLY.API");
  }
  void Start(const std::vector<std::string>& args = {}, int rows = 25, int cols = 80) {
    std::vector<std::string> argv = {exe};
    argv.insert(argv.end(), args.begin(), args.end());
    ASSERT_TRUE(StartInPty(t, argv, dir.path(), rows, cols));
  }
  std::string TrailerText() const {
    const TrailerBytes b = ReadTrailer(exe);
    return std::string(b.begin(), b.end());
  }
  // The stamp's decimal text, left-aligned in its five positions.
  std::string StampText() const {
    std::string s = std::to_string(DirectoryStamp(dir.path().string()));
    s.resize(5, ' ');
    return s;
  }
  void AnswerMonitorQuestion(char answer = 'c') {
    ASSERT_TRUE(WaitForText(t, kMonitorQuestion, kWaitMs)) << ScreenText(t);
    ASSERT_TRUE(WaitForQuiet(t));
    TypeChar(t, static_cast<unsigned char>(answer));
  }
  // The opening screen, skipped with a key that means nothing in the main menu.
  void PassOpening() {
    ASSERT_TRUE(WaitForText(t, kOpening, kWaitMs)) << ScreenText(t);
    ASSERT_TRUE(WaitForQuiet(t));
    TypeChar(t, 'x');
    ASSERT_NO_FATAL_FAILURE(WaitForMainMenu());
  }
  void WaitForMainMenu() {
    ASSERT_TRUE(WaitForRowText(t, 25, kMenuStatus, kWaitMs)) << ScreenText(t);
    ASSERT_TRUE(WaitForText(t, "Quit", kWaitMs)) << ScreenText(t);
    ASSERT_TRUE(WaitForQuiet(t, 50));
  }
  void ToMainMenuOfAFirstStart() {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(AnswerMonitorQuestion());
    ASSERT_NO_FATAL_FAILURE(PassOpening());
  }
  // The screen row holding text, 0 when none does.
  int RowOf(const std::string& text) const {
    for (int row = 1; row <= t.rows; ++row)
      if (RowText(t, row).find(text) != std::string::npos) return row;
    return 0;
  }
  // 1-based column of text in a row (the row's cells are one character each here).
  int ColumnOf(int row, const std::string& text) const {
    for (int col = 1; col <= t.cols; ++col)
      if (Cells(t, row, col, static_cast<int>(text.size())) == text) return col;
    return 0;
  }
  void QuitWith(char answer) {
    TypeChar(t, 'q');
    ASSERT_TRUE(WaitForText(t, kQuitQuestion, kWaitMs)) << ScreenText(t);
    ASSERT_TRUE(WaitForQuiet(t));
    TypeChar(t, static_cast<unsigned char>(answer));
  }
  void ExpectCleanExit() {
    ASSERT_TRUE(WaitForExit(t, kWaitMs)) << ScreenText(t);
    ASSERT_TRUE(WIFEXITED(t.status)) << t.status;
    EXPECT_EQ(WEXITSTATUS(t.status), 0);
    EXPECT_EQ(TerminalLeftRestored(t), "");
  }

  TempDir dir;  // declared first: the program ends before its directory goes
  std::string exe;
  PtyTerminal t;
};

TEST_F(ShellTerminal, FirstStartShowsTheMainScreenAndQuitStoresTheSettings) {
  CopyResources();
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(AnswerMonitorQuestion('c'));
  ASSERT_TRUE(WaitForText(t, kOpening, kWaitMs)) << ScreenText(t);
  EXPECT_NE(ScreenText(t).find("Home Management System"), std::string::npos);
  ASSERT_TRUE(WaitForQuiet(t));
  TypeChar(t, 'x');
  ASSERT_NO_FATAL_FAILURE(WaitForMainMenu());

  // Title bar and status line in the bar attribute: blue (ANSI 4) on light grey.
  EXPECT_EQ(RowText(t, 1), kTitle + std::string(80 - kTitle.size(), ' '));
  EXPECT_EQ(CellAt(t, 1, 2).fg, 4);
  EXPECT_EQ(CellAt(t, 1, 2).bg, 7);
  EXPECT_EQ(CellAt(t, 25, 1).bg, 7);
  EXPECT_EQ(Cells(t, 25, 1, 47), kMenuStatus + std::string(47 - 23, ' '));  // 23 cells of text
  // The desktop: magenta.
  EXPECT_EQ(CellAt(t, 3, 2).bg, 5);
  EXPECT_EQ(CellAt(t, 24, 79).bg, 5);

  // The title panel: white texts on red, above the menu.
  const int keepwell = RowOf("Keepwell");
  ASSERT_GT(keepwell, 1) << ScreenText(t);
  EXPECT_EQ(RowOf("Heirloomery"), keepwell + 1);
  EXPECT_EQ(RowOf("Module  v1.02"), keepwell + 2);
  const int col = ColumnOf(keepwell, "Keepwell");
  EXPECT_EQ(CellAt(t, keepwell, col).fg, 15);
  EXPECT_EQ(CellAt(t, keepwell, col).bg, 1);

  // The menu, in its order below the panel, the first item highlighted.
  int previous = keepwell + 2;
  for (const char* item : {"Home Inventory", "AudioFile", "ZevavOdor", "Options", "Quit"}) {
    const int row = RowOf(item);
    EXPECT_GT(row, previous) << item << "\n" << ScreenText(t);
    previous = row;
  }
  const int first = RowOf("Home Inventory");
  const int second = RowOf("AudioFile");
  EXPECT_NE(CellAt(t, first, ColumnOf(first, "Home")).bg, CellAt(t, second, ColumnOf(second, "Audio")).bg);

  // Weekday at column 49 (nine characters, right-aligned), the date at 60.
  static const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
  const std::tm now = LocalNow();
  EXPECT_EQ(Cells(t, 25, 49, 9), RightAligned(kDays[now.tm_wday], 9));
  char date[48];
  std::snprintf(date, sizeof date, "%02d-%02d-%04d", now.tm_mon + 1, now.tm_mday, now.tm_year + 1900);
  EXPECT_EQ(Cells(t, 25, 60, 10), date);

  // The clock at column 72 shows the time and ticks.
  const std::string shown = Cells(t, 25, 72, 8);
  const int shownSeconds = SecondsOfDay(shown);
  ASSERT_GE(shownSeconds, 0) << "\"" << shown << "\"";
  const std::tm later = LocalNow();
  const int hostSeconds = later.tm_hour * 3600 + later.tm_min * 60 + later.tm_sec;
  const int skew = (hostSeconds - shownSeconds + 86400) % 86400;
  EXPECT_LE(skew, 2) << shown;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
  while (Cells(t, 25, 72, 8) == shown && std::chrono::steady_clock::now() < deadline) PumpPty(t, 20);
  EXPECT_NE(Cells(t, 25, 72, 8), shown) << "the clock did not tick";
  EXPECT_GE(SecondsOfDay(Cells(t, 25, 72, 8)), 0);

  // Not a byte of the trailer has been written yet.
  EXPECT_EQ(TrailerText(), kDelivered);

  TypeChar(t, 'q');
  ASSERT_TRUE(WaitForText(t, kQuitQuestion, kWaitMs)) << ScreenText(t);
  // The question blanks the menu's status text.
  EXPECT_TRUE(WaitUntil(t, [&] { return Cells(t, 25, 1, 47) == std::string(47, ' '); }, kWaitMs)) << ScreenText(t);
  TypeChar(t, 'y');
  ASSERT_NO_FATAL_FAILURE(ExpectCleanExit());

  const std::string trailer = TrailerText();
  EXPECT_EQ(trailer.substr(0, 5), "00000");
  EXPECT_EQ(trailer.substr(5, 3), "001");
  EXPECT_EQ(trailer.substr(8, 14), std::string(14, '0'));  // reserved, carried through
  EXPECT_EQ(trailer.substr(22, 1), "0");
  EXPECT_EQ(trailer.substr(23, 5), StampText());
  EXPECT_NE(DirectoryStamp(dir.path().string()), 0) << "this file system keeps no birth times";
  // The executable still runs where it lies, with its mode kept.
  EXPECT_NE(fs::status(exe).permissions() & fs::perms::owner_exec, fs::perms::none);
  // The question was really seen in the program's output.
  EXPECT_NE(t.output.find(kMonitorQuestion), std::string::npos);

  // The second start asks nothing, counts 2 and keeps the stamp.
  PtyTerminal again;
  ASSERT_TRUE(StartInPty(again, {exe}, dir.path()));
  ASSERT_TRUE(WaitForText(again, kOpening, kWaitMs)) << ScreenText(again);
  EXPECT_EQ(again.output.find(kMonitorQuestion), std::string::npos);
  // Untouched, the opening screen gives way to the main menu after its two seconds.
  const auto opened = std::chrono::steady_clock::now();
  ASSERT_TRUE(WaitForRowText(again, 25, kMenuStatus, kWaitMs)) << ScreenText(again);
  const auto pauseMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - opened).count();
  EXPECT_GE(pauseMs, 1800);
  EXPECT_LE(pauseMs, 3000);
  EXPECT_EQ(TrailerText().substr(5, 3), "001");
  TypeChar(again, 'q');
  ASSERT_TRUE(WaitForText(again, kQuitQuestion, kWaitMs)) << ScreenText(again);
  ASSERT_TRUE(WaitForQuiet(again));
  TypeChar(again, 'y');
  ASSERT_TRUE(WaitForExit(again, kWaitMs));
  ASSERT_TRUE(WIFEXITED(again.status));
  EXPECT_EQ(WEXITSTATUS(again.status), 0);
  EXPECT_EQ(TerminalLeftRestored(again), "");
  EXPECT_EQ(TrailerText(), "00000002" + std::string(14, '0') + "0" + StampText());
}

TEST_F(ShellTerminal, HelpShowsTheHighlightedItemAndEscRestoresTheMenu) {
  CopyResources();
  ASSERT_NO_FATAL_FAILURE(ToMainMenuOfAFirstStart());
  const std::string before = ScreenWithoutClock(t);

  TypeKey(t, static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)));
  ASSERT_TRUE(WaitForText(t, "Opens Home Inventory", kWaitMs)) << ScreenText(t);
  EXPECT_TRUE(WaitUntil(t, [&] { return RowOf("Keepwell") == 0; }, kWaitMs)) << "the help page lies over the panel";
  TypeKey(t, VTERM_KEY_ESCAPE);
  ASSERT_TRUE(WaitForTextGone(t, "Opens Home Inventory", kWaitMs)) << ScreenText(t);
  ASSERT_TRUE(WaitUntil(t, [&] { return ScreenWithoutClock(t) == before; }, kWaitMs)) << ScreenText(t);

  // Help follows the highlight.
  TypeKey(t, VTERM_KEY_DOWN);
  ASSERT_TRUE(WaitForQuiet(t, 50));
  TypeKey(t, static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)));
  ASSERT_TRUE(WaitForText(t, "Opens AudioFile", kWaitMs)) << ScreenText(t);
  EXPECT_EQ(ScreenText(t).find("Opens Home Inventory"), std::string::npos);
  TypeKey(t, VTERM_KEY_ESCAPE);
  ASSERT_TRUE(WaitForTextGone(t, "Opens AudioFile", kWaitMs)) << ScreenText(t);
  ASSERT_TRUE(WaitUntil(t, [&] { return RowOf("Keepwell") != 0; }, kWaitMs)) << ScreenText(t);

  // Esc in the main menu itself does nothing.
  const std::string menu = ScreenWithoutClock(t);
  TypeKey(t, VTERM_KEY_ESCAPE);
  ASSERT_TRUE(WaitForQuiet(t, 80));
  PumpPty(t, 0);
  EXPECT_FALSE(t.exited);
  EXPECT_EQ(ScreenWithoutClock(t), menu);
}

TEST_F(ShellTerminal, NoAtQuitRebuildsTheMainMenuAndWritesNothing) {
  CopyResources();
  ASSERT_NO_FATAL_FAILURE(ToMainMenuOfAFirstStart());
  const std::string menu = ScreenWithoutClock(t);

  // "No" by its hot letter, then Esc: both come back to a rebuilt menu.
  for (const char* answer : {"n", "\x1b"}) {
    ASSERT_NO_FATAL_FAILURE(QuitWith(answer[0]));
    ASSERT_NO_FATAL_FAILURE(WaitForMainMenu());
    EXPECT_TRUE(WaitUntil(t, [&] { return ScreenWithoutClock(t) == menu; }, kWaitMs))
        << "answer " << int{answer[0]} << "\n" << ScreenText(t);
    EXPECT_EQ(ScreenText(t).find(kQuitQuestion), std::string::npos) << answer;
    EXPECT_EQ(TrailerText(), kDelivered);
  }
  // The rebuilt menu works: Quit through the arrows this time.
  for (int i = 0; i < 4; ++i) TypeKey(t, VTERM_KEY_DOWN);
  TypeKey(t, VTERM_KEY_ENTER);
  ASSERT_TRUE(WaitForText(t, kQuitQuestion, kWaitMs)) << ScreenText(t);
  ASSERT_TRUE(WaitForQuiet(t));
  TypeChar(t, 'y');
  ASSERT_NO_FATAL_FAILURE(ExpectCleanExit());
  EXPECT_EQ(TrailerText().substr(5, 3), "001");
}

TEST_F(ShellTerminal, MonochromeFromTheCommandLineDrawsInGreysAndIsStored) {
  CopyResources();
  ASSERT_NO_FATAL_FAILURE(Start({"/M"}));
  ASSERT_NO_FATAL_FAILURE(PassOpening());
  EXPECT_EQ(t.output.find(kMonitorQuestion), std::string::npos);
  EXPECT_NE(RowOf("Keepwell"), 0);
  // Black, grey and white only (the default colours count as such).
  auto grey = [](int index) { return index == -1 || index == 0 || index == 7 || index == 8 || index == 15; };
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) {
      const PtyCell c = CellAt(t, row, col);
      ASSERT_TRUE(grey(c.fg) && grey(c.bg)) << "cell " << row << "," << col << " \"" << c.text
                                            << "\" fg " << c.fg << " bg " << c.bg;
    }
  ASSERT_NO_FATAL_FAILURE(QuitWith('y'));
  ASSERT_NO_FATAL_FAILURE(ExpectCleanExit());
  EXPECT_EQ(TrailerText().substr(22, 1), "1");
  EXPECT_EQ(TrailerText().substr(5, 3), "001");
}

struct MissingCase {
  const char* name;
  std::vector<const char*> present;
  const char* message;
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class MissingResources : public ShellTerminal, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingResources, NamedOnThePlainScreenAndEndWithZero) {
  for (const char* name : GetParam().present) CopyResource(name);
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(WaitForExit(t, kWaitMs));
  ASSERT_TRUE(WIFEXITED(t.status)) << t.status;
  EXPECT_EQ(WEXITSTATUS(t.status), 0);
  EXPECT_EQ(RowText(t, 1).substr(0, std::string(GetParam().message).size()), GetParam().message)
      << ScreenText(t);
  EXPECT_EQ(ScreenText(t).find("Could not locate", 10), std::string::npos) << "one message only";
  // Nothing was drawn before it: no alternate screen, no keyboard or mouse modes.
  EXPECT_EQ(t.output.find("\x1b[?1049h"), std::string::npos);
  EXPECT_EQ(t.output.find("\x1b[?1000h"), std::string::npos);
  EXPECT_EQ(TerminalLeftRestored(t), "");
  EXPECT_EQ(TrailerText(), kDelivered);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MissingResources,
    ::testing::Values(MissingCase{"Neither", {}, "Could not locate TALLY.HLP File"},
                      MissingCase{"OnlyTheScreenLibrary", {"TALLY.HLP"}, "Could not locate TALLY.API File"},
                      MissingCase{"OnlyTheResourceFile", {"TALLY.API"}, "Could not locate TALLY.HLP File"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellTerminal, OneRowShortAsksToGrowAndRedrawsFullyOnceLargeEnough) {
  CopyResources();
  ASSERT_NO_FATAL_FAILURE(Start({}, 24, 80));
  ASSERT_TRUE(WaitForText(t, kNotice, kWaitMs)) << ScreenText(t);
  EXPECT_GE(t.resizeRequests, 1);
  EXPECT_NE(t.output.find("\x1b[8;25;80t"), std::string::npos);
  EXPECT_EQ(ScreenText(t).find(kMonitorQuestion), std::string::npos);
  // The size it has, the size it needs, and how to get there.
  EXPECT_NE(ScreenText(t).find("it is 80 x 24 now: make the window one row taller"), std::string::npos)
      << ScreenText(t);
  EXPECT_NE(ScreenText(t).find("(xterm: start it with -geometry 80x25)"), std::string::npos);

  ResizePty(t, 25, 80);
  ASSERT_NO_FATAL_FAILURE(AnswerMonitorQuestion('c'));
  EXPECT_EQ(t.rows, 25);
  ASSERT_NO_FATAL_FAILURE(PassOpening());
  EXPECT_EQ(ScreenText(t).find(kNotice), std::string::npos);
  const std::string menu = ScreenWithoutClock(t);
  EXPECT_EQ(RowText(t, 1).substr(0, kTitle.size()), kTitle);

  // Smaller while the menu is up, then large enough again: every cell comes back.
  ResizePty(t, 24, 80);
  ASSERT_TRUE(WaitForText(t, kNotice, kWaitMs)) << ScreenText(t);
  ResizePty(t, 25, 80);
  ASSERT_TRUE(WaitForRowText(t, 25, kMenuStatus, kWaitMs)) << ScreenText(t);
  EXPECT_TRUE(WaitUntil(t, [&] { return ScreenWithoutClock(t) == menu; }, kWaitMs)) << ScreenText(t);
  EXPECT_GE(SecondsOfDay(Cells(t, 25, 72, 8)), 0) << "the clock is drawn again";
  for (int row = 2; row <= 24; row += 22) EXPECT_EQ(CellAt(t, row, 80).bg, 5) << row;

  ASSERT_NO_FATAL_FAILURE(QuitWith('y'));
  ASSERT_NO_FATAL_FAILURE(ExpectCleanExit());
}

struct SignalCase {
  const char* name;
  int sig;
  const char* where;  // "opening", "menu", "help", "quit", "options"
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class EndedBySignal : public ShellTerminal, public ::testing::WithParamInterface<SignalCase> {};

// A hang-up or termination ends the program promptly, restores the terminal
// and writes no settings: none was confirmed.
TEST_P(EndedBySignal, PromptlyRestoredAndTheTrailerUntouched) {
  CopyResources();
  // /M: no question, and a trailer written by mistake would show count 1 and monochrome.
  ASSERT_NO_FATAL_FAILURE(Start({"/M"}));
  ASSERT_NO_FATAL_FAILURE(PassOpening());
  const std::string where = GetParam().where;
  if (where == "help") {
    TypeKey(t, static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)));
    ASSERT_TRUE(WaitForText(t, "Opens Home Inventory", kWaitMs)) << ScreenText(t);
  } else if (where == "quit") {
    TypeChar(t, 'q');
    ASSERT_TRUE(WaitForText(t, kQuitQuestion, kWaitMs)) << ScreenText(t);
  } else if (where == "options") {
    TypeChar(t, 'o');
    ASSERT_TRUE(WaitForText(t, "Options Menu", kWaitMs)) << ScreenText(t);
  }
  ASSERT_TRUE(WaitForQuiet(t));

  const auto start = std::chrono::steady_clock::now();
  SignalPty(t, GetParam().sig);
  ASSERT_TRUE(WaitForExit(t, 3000)) << "still running 3 s after the signal";
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(ms, 1000) << "took " << ms << " ms to end";
  EXPECT_TRUE(WIFEXITED(t.status)) << "ended by the signal itself: " << t.status;
  EXPECT_EQ(WEXITSTATUS(t.status), 128 + GetParam().sig);
  EXPECT_EQ(TerminalLeftRestored(t), "");
  EXPECT_EQ(TrailerText(), kDelivered);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal,
                         ::testing::Values(SignalCase{"TermInTheMainMenu", SIGTERM, "menu"},
                                           SignalCase{"HangUpInTheMainMenu", SIGHUP, "menu"},
                                           SignalCase{"TermInHelp", SIGTERM, "help"},
                                           SignalCase{"TermInTheQuitQuestion", SIGTERM, "quit"},
                                           SignalCase{"TermInTheOptionsMenu", SIGTERM, "options"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct QuitDrainCase {
  const char* name;
  bool answersAtStart, answersAtQuit;
};

void PrintTo(const QuitDrainCase& c, std::ostream* os) { *os << c.name; }

class QuitWhileTheMouseMoves : public ShellTerminal, public ::testing::WithParamInterface<QuitDrainCase> {};

// A click sent with the last key, and reports the terminal sent just before
// it saw mouse reporting go off, are read and thrown away before the line
// discipline is restored: nothing is echoed into the shell. A terminal that
// does not answer the device-attributes request costs a short wait only.
TEST_P(QuitWhileTheMouseMoves, NoReportReachesTheShell) {
  CopyResources();
  t.answerDeviceAttributes = GetParam().answersAtStart;
  ASSERT_NO_FATAL_FAILURE(ToMainMenuOfAFirstStart());
  t.answerDeviceAttributes = GetParam().answersAtQuit;
  TypeChar(t, 'q');
  ASSERT_TRUE(WaitForText(t, kQuitQuestion, kWaitMs)) << ScreenText(t);
  ASSERT_TRUE(WaitForQuiet(t));
  t.reportsInFlight = "\x1b[<0;10;5M\x1b[<32;11;5M\x1b[<0;11;5m";
  const auto start = std::chrono::steady_clock::now();
  TypeBytes(t, "y\x1b[<0;40;12M\x1b[<0;40;12m");
  ASSERT_NO_FATAL_FAILURE(ExpectCleanExit());
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(ms, 1000) << "took " << ms << " ms to end";
  EXPECT_TRUE(t.reportsInFlight.empty()) << "mouse reporting was never switched off";
  EXPECT_EQ(ScreenText(t).find("[<"), std::string::npos) << ScreenText(t);
  EXPECT_EQ(TrailerText().substr(5, 3), "001");
}

INSTANTIATE_TEST_SUITE_P(Quit, QuitWhileTheMouseMoves,
                         ::testing::Values(QuitDrainCase{"Answers", true, true},
                                           QuitDrainCase{"NeverAnswers", false, false},
                                           QuitDrainCase{"StopsAnswering", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ctrl-Z in the main menu stops the program the way a shell expects, with the
// terminal given back; fg brings the whole screen back and keys work again.
TEST_F(ShellTerminal, CtrlZThenFgRestoresAndRepaints) {
  CopyResources();
  ASSERT_TRUE(StartInPty(t, {"/bin/bash", "--norc", "--noprofile", "-i"}, dir.path(), 25, 80,
                         {"PS1=$ ", "HISTFILE=/dev/null"}));
  ASSERT_TRUE(WaitForText(t, "$ ", kWaitMs)) << ScreenText(t);
  TypeText(t, "./tally /C\r");
  ASSERT_NO_FATAL_FAILURE(PassOpening());
  const std::string menu = ScreenWithoutClock(t);

  TypeBytes(t, "\x1a");
  ASSERT_TRUE(WaitForText(t, "Stopped", kWaitMs)) << ScreenText(t);
  EXPECT_FALSE(t.altScreen);
  EXPECT_EQ(t.mouseMode, 0);
  EXPECT_TRUE(t.cursorVisible);

  TypeText(t, "fg\r");
  ASSERT_TRUE(WaitForRowText(t, 25, kMenuStatus, kWaitMs)) << ScreenText(t);
  EXPECT_TRUE(WaitUntil(t, [&] { return ScreenWithoutClock(t) == menu; }, kWaitMs)) << ScreenText(t);
  EXPECT_TRUE(t.altScreen);
  EXPECT_NE(t.mouseMode, 0);

  TypeChar(t, 'q');
  ASSERT_TRUE(WaitForText(t, kQuitQuestion, kWaitMs)) << ScreenText(t);
  ASSERT_TRUE(WaitForQuiet(t));
  TypeChar(t, 'y');
  ASSERT_TRUE(WaitForText(t, "$ ", kWaitMs));
  TypeText(t, "echo status=$?; exit\r");
  ASSERT_TRUE(WaitForExit(t, kWaitMs)) << ScreenText(t);
  EXPECT_NE(ScreenText(t).find("status=0"), std::string::npos) << ScreenText(t);
  EXPECT_EQ(TrailerText().substr(5, 3), "001");
}

// The Quit confirmation's frame and its separator, joined by tees: as UTF-8
// glyphs, and without UTF-8 through the terminal's line-drawing set as
// terminfo describes it for xterm, the Linux console and screen (libvterm
// shows that set as the same box glyphs).
TEST_F(ShellTerminal, QuitConfirmationFrameInUtf8AndWithoutIt) {
  CopyResources();
  struct Case {
    const char* lang;
    const char* term;
    const char* lineDrawingOn;  // what switches the line-drawing set in
  };
  for (const Case& c : {Case{"LANG=C.UTF-8", "TERM=xterm-256color", "\x1b(0"}, Case{"LANG=C", "TERM=xterm-256color", "\x1b(0"},
                        Case{"LANG=C", "TERM=linux", "\x0e"}, Case{"LANG=C", "TERM=screen", "\x0e"}}) {
    const char* lang = c.lang;
    SCOPED_TRACE(std::string(c.lang) + " " + c.term);
    PtyTerminal term;
    ASSERT_TRUE(StartInPty(term, {exe, "/C"}, dir.path(), 25, 80, {c.lang, c.term}));
    ASSERT_TRUE(WaitForText(term, kOpening, kWaitMs)) << ScreenText(term);
    ASSERT_TRUE(WaitForQuiet(term));
    TypeChar(term, 'x');
    ASSERT_TRUE(WaitForText(term, "Quit", kWaitMs));
    ASSERT_TRUE(WaitForQuiet(term, 50));
    TypeChar(term, 'q');
    ASSERT_TRUE(WaitForText(term, kQuitQuestion, kWaitMs)) << ScreenText(term);
    ASSERT_TRUE(WaitForQuiet(term));
    int row = 0;
    for (int r = 1; r <= 25 && row == 0; ++r)
      if (RowText(term, r).find(kQuitQuestion) != std::string::npos) row = r;
    ASSERT_NE(row, 0);
    int left = 0;
    for (int c = 1; c <= 80 && left == 0; ++c)
      if (CellAt(term, row, c).text == "\xE2\x94\x82") left = c;  // the frame's side
    ASSERT_NE(left, 0) << RowText(term, row);
    EXPECT_EQ(CellAt(term, row - 2, left).text, "\xE2\x94\x8C");  // top-left corner
    EXPECT_EQ(CellAt(term, row + 2, left).text, "\xE2\x94\x9C");  // tee
    EXPECT_EQ(CellAt(term, row + 2, left + 1).text, "\xE2\x94\x80");
    EXPECT_EQ(CellAt(term, row + 2, left + 33).text, "\xE2\x94\xA4");  // the other tee
    const bool utf8 = std::string(lang) == "LANG=C.UTF-8";
    EXPECT_EQ(term.output.find(c.lineDrawingOn) != std::string::npos, !utf8);
    const bool anyHighByte = std::any_of(term.output.begin(), term.output.end(),
                                         [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; });
    EXPECT_EQ(anyHighByte, utf8);
    TypeChar(term, 'n');
    ASSERT_TRUE(WaitForTextGone(term, kQuitQuestion, kWaitMs)) << ScreenText(term);
    TypeBytes(term, "qy");
    ASSERT_TRUE(WaitForExit(term, kWaitMs));
    EXPECT_EQ(TerminalLeftRestored(term), "");
  }
}

// A terminal that cannot place the cursor gets one line and exit status 1,
// and not a single control sequence.
// A terminal that cannot move the cursor is told so; one without a terminfo
// entry here (a newer terminal) is told the TERM that most terminals draw as.
TEST_F(ShellTerminal, DumbTerminalGetsAMessageAndNothingElse) {
  CopyResources();
  for (const auto& [term, says] : {std::pair{"TERM=dumb", "it needs one that can move the cursor"},
                                   std::pair{"TERM=no-such-terminal",
                                             "does not know the terminal TERM=no-such-terminal (no terminfo "
                                             "entry here). Most terminals draw as xterm does: start it with "
                                             "TERM=xterm-256color tally"}}) {
    PtyTerminal dumb;
    ASSERT_TRUE(StartInPty(dumb, {exe}, dir.path(), 25, 80, {term}));
    ASSERT_TRUE(WaitForExit(dumb, kWaitMs)) << term;
    ASSERT_TRUE(WIFEXITED(dumb.status)) << term;
    EXPECT_EQ(WEXITSTATUS(dumb.status), 1) << term;
    EXPECT_NE(dumb.output.find(says), std::string::npos) << dumb.output;
    EXPECT_EQ(dumb.output.find('\x1b'), std::string::npos) << term << ": " << dumb.output;
    EXPECT_EQ(std::count(dumb.output.begin(), dumb.output.end(), '\n'), 1) << dumb.output;
  }
  EXPECT_EQ(TrailerText(), kDelivered);
}

// Started with its output redirected: the reason goes to standard error,
// where a redirection does not swallow it.
TEST_F(ShellTerminal, WithoutATerminalTheReasonGoesToStandardError) {
  CopyResources();
  const std::string out = (dir.path() / "out").string(), err = (dir.path() / "err").string();
  const int status = std::system(("cd '" + dir.path().string() + "' && '" + exe + "' </dev/null >'" + out +
                                  "' 2>'" + err + "'")
                                     .c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream o(out), e(err);
  const std::string said((std::istreambuf_iterator<char>(e)), std::istreambuf_iterator<char>());
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(o)), std::istreambuf_iterator<char>()), "");
  EXPECT_EQ(said, "Tallyhold needs a terminal to run in\n");
  EXPECT_EQ(TrailerText(), kDelivered);
}

// The terminal window is closed under the running program.
TEST_F(ShellTerminal, ClosingTheTerminalEndsTheProgramWithoutWritingSettings) {
  CopyResources();
  ASSERT_NO_FATAL_FAILURE(Start({"/M"}));
  ASSERT_NO_FATAL_FAILURE(PassOpening());
  close(t.fd);
  t.fd = -1;
  ASSERT_TRUE(WaitForExit(t, 3000)) << "still running after its terminal went away";
  EXPECT_EQ(TrailerText(), kDelivered);
}

TEST_F(ShellTerminal, TerminationBeforeTheMenuWritesNothingEither) {
  CopyResources();
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(WaitForText(t, kMonitorQuestion, kWaitMs)) << ScreenText(t);
  ASSERT_TRUE(WaitForQuiet(t));
  SignalPty(t, SIGTERM);
  ASSERT_TRUE(WaitForExit(t, 3000));
  EXPECT_TRUE(WIFEXITED(t.status)) << t.status;
  EXPECT_EQ(WEXITSTATUS(t.status), 128 + SIGTERM) << "the same status as in the menus";
  EXPECT_EQ(TerminalLeftRestored(t), "");
  EXPECT_EQ(TrailerText(), kDelivered);
}

}  // namespace
}  // namespace tally::testing
