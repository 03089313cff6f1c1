#pragma once
// A program in a pseudo-terminal, read through libvterm: start it at a size
// in a directory, type keys, click, read cells, resize, signal, wait for its
// end, and check that it left the terminal as it found it.
#include <sys/types.h>
#include <vterm.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tally::testing {

struct PtyTerminal {
  int fd = -1;     // the master side
  pid_t pid = -1;  // the program
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  int rows = 0, cols = 0;
  std::string output;  // every byte the program wrote
  bool outputEnded = false;
  bool exited = false;
  int status = 0;  // waitpid status once exited
  std::uint64_t lastOutputUs = 0;

  // What the program switched, as libvterm and our own bookkeeping saw it.
  bool altScreen = false;
  bool cursorVisible = true;
  int mouseMode = 0;
  int cursorShape = 0;

  // Behave like kitty: answer the keyboard protocol query.
  bool answerKittyQuery = false;
  // Follow the program's request to resize the window (CSI 8;rows;cols t).
  bool honourResizeRequest = false;
  int resizeRequests = 0;
  int pendingRows = 0, pendingCols = 0;

  // Answer device-attributes requests (libvterm does); false: a terminal that never does.
  bool answerDeviceAttributes = true;
  // Take and tell palette entries (OSC 4, reset by OSC 104) as xterm does,
  // starting from xterm's own sixteen; false: a terminal that ignores them.
  bool answerPalette = true;
  std::array<std::uint32_t, 16> palette{};
  std::array<std::uint32_t, 16> paletteAtStart{};
  // Sent to the program the moment it switches mouse reporting off, before
  // anything the terminal answers after that: reports already on their way.
  std::string reportsInFlight;

  bool collecting = false;  // keyboard bytes gathered for one write
  std::string typed;

  PtyTerminal() = default;
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;
  ~PtyTerminal();
};

struct PtyCell {
  std::string text;  // UTF-8, " " for an empty cell
  // The ANSI colour the cell shows: the 256-colour entries that stand for
  // the PC colours count as their ANSI numbers; -1 default colour, -2 direct.
  int fg = -1, bg = -1;
  int fgIndex = -1, bgIndex = -1;  // the palette entry as sent
  std::uint32_t fgRgb = 0, bgRgb = 0;
  bool blink = false;
  bool bold = false;
  bool reverse = false;
};

// argv[0] is the program's path. env adds NAME=VALUE entries to the child's
// environment (TERM=xterm-256color and LANG=C.UTF-8 are set, LINES, COLUMNS,
// LC_ALL and COLORTERM removed).
bool StartInPty(PtyTerminal& t, const std::vector<std::string>& argv,
                const std::filesystem::path& dir, int rows = 25, int cols = 80,
                const std::vector<std::string>& env = {});
// Reads what the program wrote, waiting up to waitMs for the first bytes.
bool PumpPty(PtyTerminal& t, int waitMs);

void TypeBytes(PtyTerminal& t, std::string_view bytes);
void TypeKey(PtyTerminal& t, VTermKey key, VTermModifier mod = VTERM_MOD_NONE);
void TypeFunctionKey(PtyTerminal& t, int n, VTermModifier mod = VTERM_MOD_NONE);  // F1 = 1
void TypeChar(PtyTerminal& t, std::uint32_t codepoint, VTermModifier mod = VTERM_MOD_NONE);
void TypeText(PtyTerminal& t, std::string_view ascii);
// A press and release at a 1-based screen cell (button 1 left, 3 right).
void ClickAt(PtyTerminal& t, int row, int col, int button = 1);

// Reads the program's output until done() holds; false when timeoutMs passed first.
bool WaitUntil(PtyTerminal& t, const std::function<bool()>& done, int timeoutMs = 3000);
bool WaitForText(PtyTerminal& t, std::string_view text, int timeoutMs = 3000);
bool WaitForRowText(PtyTerminal& t, int row, std::string_view text, int timeoutMs = 3000);
bool WaitForTextGone(PtyTerminal& t, std::string_view text, int timeoutMs = 3000);
// Reads the program's output for ms: a person's pause, only where nothing on
// the screen tells that the program has acted.
void ReadFor(PtyTerminal& t, int ms);
// Until the program has written nothing for quietMs. Only for proving that
// nothing happens: a test that expects a change waits for the change.
bool WaitForQuiet(PtyTerminal& t, int quietMs = 30, int timeoutMs = 3000);

std::string RowText(const PtyTerminal& t, int row);  // 1-based, UTF-8, trailing blanks kept
std::string ScreenText(const PtyTerminal& t);        // rows joined by '\n'
PtyCell CellAt(const PtyTerminal& t, int row, int col);
// The ANSI number of a PC colour's 256-colour entry (or of its darker shade
// under bright white text); other indices as they are.
int AnsiOfPaletteEntry(int index);

void ResizePty(PtyTerminal& t, int rows, int cols);
void SignalPty(PtyTerminal& t, int sig);
// Waits for the program to end (reading its output meanwhile); t.status then.
bool WaitForExit(PtyTerminal& t, int timeoutMs = 5000);
// kitty keyboard flags the program pushed and has not popped (from its output:
// libvterm does not parse the pop).
int KittyFlagsPushed(const PtyTerminal& t);
// Empty when the program left the terminal restored, else what is wrong.
std::string TerminalLeftRestored(const PtyTerminal& t);
// xterm's default colours of the sixteen ANSI entries.
extern const std::array<std::uint32_t, 16> kXtermPalette;

std::filesystem::path BuiltProgram(const std::string& name);  // in the build tree

}  // namespace tally::testing
