#pragma once
// The real terminal's state and what its three files share: the screen
// (terminal_screen.cpp), every way out with the signals
// (terminal_signals.cpp), and what the terminal is and says
// (terminal_probe.cpp). Not for use outside them.
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "ui/terminal/cell.h"
#include "ui/terminal/input_decoder.h"
#include "ui/terminal/input_event.h"
#include "ui/terminal/renderer.h"

namespace tally {

// How long after start a question about the terminal's answer waits for it.
inline constexpr int kAnswerWaitMs = 300;

// Switched on at start: alternate screen, cursor off, mouse reports with SGR
// coordinates (press, release, drag); off again, with the screen left, on
// every way out.
inline constexpr std::string_view kModesOn = "\x1b[?1049h\x1b[?25l\x1b[?1000h\x1b[?1002h\x1b[?1006h";
inline constexpr std::string_view kModesOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
inline constexpr std::string_view kLeaveScreen = "\x1b[0m\x1b[?25h\x1b[?1049l";
inline constexpr std::string_view kLeaveScreenShape = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?1049l";
// kitty: disambiguate, event types, alternate keys, every key as an escape
// code (bare modifiers included), associated text.
inline constexpr std::string_view kKittyOn = "\x1b[>31u";
inline constexpr std::string_view kKittyOff = "\x1b[<u";
// xterm: Alt as an ESC prefix (saved first). Sent only to a terminal known
// to be xterm: others may complain of a mode they do not know.
inline constexpr std::string_view kMetaOn = "\x1b[?1036s\x1b[?1036h";
inline constexpr std::string_view kMetaOff = "\x1b[?1036r";

struct TerminalState {
  bool open = false;
  int in = STDIN_FILENO;
  int out = STDOUT_FILENO;
  termios saved{};
  termios raw{};
  Renderer renderer;
  InputDecoder decoder;
  std::deque<InputEvent> queue;
  std::vector<InputEvent> scratch;
  bool sixteenColours = true;
  bool directColour = false;
  bool cursorShapes = true;
  int rows = 0, cols = 0;
  bool tooSmall = false;
  bool haveFrame = false;
  ScreenImage frame{};
  CursorState cursor{};
  int wakePipe[2] = {-1, -1};
  bool hungUp = false;
  bool terminationDelivered = false;
  bool atexitInstalled = false;
  bool answersDeviceAttributes = false;  // seen at start: Quit drains up to its answer
  bool answersKitty = false;
  bool xterm = false;          // known to be xterm: mode 1036 is sent
  bool askedPalette = false;   // the palette question went out
  bool paletteSettled = false; // its answers were taken (or never came)
  std::string paletteRestore;  // the terminal's own sixteen entries, as it told them
  std::uint64_t answerDueMs = 0;  // start + kAnswerWaitMs: no later wait for the answer
  std::string acsEnable;  // sent with the modes when the line-drawing set is in use
  struct sigaction previous[NSIG]{};
  // Shared with the signal handlers (lock-free, so safe to touch there).
  std::atomic<bool> restored{true};
  std::atomic<bool> kittyOn{false};
  std::atomic<int> terminateSignal{0};
  std::atomic<bool> resized{false};
  std::atomic<bool> stopRequested{false};  // Ctrl-Z or SIGTSTP: give the terminal back and stop
  std::atomic<bool> continued{false};      // SIGCONT: the terminal may have been changed meanwhile
  std::atomic<bool> paletteDimmed{false};  // a fade has the palette entries changed
  std::atomic<bool> paletteOwned{false};   // the program's palette is set: paletteRestore undoes it
  std::atomic<bool> metaOn{false};         // mode 1036 is set
  std::atomic<bool> closing{false};        // the program is giving the terminal back to end
};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);


// Reached first when the handlers are installed, so that no handler ever
// runs its first-use initialisation (which is not async-signal-safe).
TerminalState& Terminal();

inline std::uint64_t NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1'000'000u;
}

// Every byte to the terminal; only async-signal-safe calls, for the
// handlers too. Notes a terminal that has gone away.
void WriteRaw(std::string_view s);
// One wait of at most waitMs (-1: no limit) for input or a signal.
void WaitOnce(int waitMs);

// terminal_signals.cpp: the handlers, installed while the terminal is the
// program's, and the restore that every way out runs.
void InstallHandlers();
void RemoveHandlers();
// Puts the terminal back as it was; async-signal-safe when !gentle (gentle
// also waits for the reports still on their way).
void RestoreTerminal(bool gentle);
void AtExitRestore();

// What terminfo says of the terminal named by TERM.
struct TerminfoFacts {
  bool found = false;    // an entry exists
  bool canMove = false;  // it can address the cursor
  int colours = -1;
  bool erase = false;    // erases in the pen's colour with the sequences the renderer sends
  std::string acsOn, acsOff, acsc;
  std::string acsEnable;  // enacs: makes the line-drawing set reachable (SO/SI terminals)
};
TerminfoFacts ReadTerminfo();
// The start-up questions, once the modes are on: the terminal's kind, its
// palette where it may take palette sequences, the kitty keyboard query,
// and last a device attributes request, which every terminal answers.
void AskTerminal(bool paletteMayBeAsked);
// What has been answered since, taken among the keys whenever it comes.
void TakeAnswers();

}  // namespace tally
