#include "ui/terminal/terminal_screen.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/save_in_progress.h"
#include "ui/terminal/display.h"
#include "ui/terminal/input_decoder.h"
#include "ui/terminal/renderer.h"

namespace tally {

namespace {

constexpr std::string_view kNotice = "enlarge the terminal to 80 x 25";
// How long after start a question about the terminal's answer waits for it.
constexpr int kAnswerWaitMs = 300;
// How much longer palette answers may come (over a slow link) before ESC ]
// counts as a key again; the device attributes' answer ends the wait sooner.
constexpr int kPaletteAnswerWaitMs = 5000;
// How long start-up waits for the terminal to follow a resize request.
constexpr int kResizeWaitMs = 150;
// Quit's longest wait for the device-attributes answer that ends the drain.
constexpr int kDrainAnswerMs = 100;
// Quit's quiet time for terminals that did not answer the request at start.
constexpr int kDrainQuietMs = 15;

// Switched on at start: alternate screen, cursor off, mouse reports with SGR
// coordinates (press, release, drag). Then the questions: the palette's
// sixteen entries where the terminal may take palette sequences, its kind,
// the kitty keyboard query, and last a device attributes request, which
// every terminal answers after the others.
constexpr std::string_view kModesOn = "\x1b[?1049h\x1b[?25l\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr std::string_view kKindQuery = "\x1b[>c";
constexpr std::string_view kKeyboardQuery = "\x1b[?u\x1b[c";
// xterm: Alt as an ESC prefix (saved first). Sent only to a terminal known
// to be xterm: others may complain of a mode they do not know.
constexpr std::string_view kMetaOn = "\x1b[?1036s\x1b[?1036h";
constexpr std::string_view kMetaOff = "\x1b[?1036r";
constexpr int kXtermKind = 41;  // the first number of xterm's CSI > c answer
constexpr int kPaletteEntries = 16;
constexpr std::uint16_t kCtrlZ = 26;
// kitty: disambiguate, event types, alternate keys, every key as an escape
// code (bare modifiers included), associated text.
constexpr std::string_view kKittyOn = "\x1b[>31u";
constexpr std::string_view kKittyOff = "\x1b[<u";
constexpr std::string_view kModesOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
constexpr std::string_view kLeaveScreen = "\x1b[0m\x1b[?25h\x1b[?1049l";
constexpr std::string_view kLeaveScreenShape = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?1049l";

constexpr int kTerminationSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kCrashSignals[] = {SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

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
  std::uint64_t bytesWritten = 0;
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

// Installing the handlers reaches it, so no handler ever runs its first-use
// initialisation (which is not async-signal-safe).
TerminalState& Terminal() {
  static TerminalState state;
  return state;
}

std::uint64_t NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1'000'000u;
}

// Only async-signal-safe calls: used by the signal handlers too.
void WriteRaw(std::string_view s) {
  TerminalState& t = Terminal();
  const char* p = s.data();
  std::size_t left = s.size();
  int tries = 0;
  while (left > 0 && tries < 1000) {
    ssize_t n = write(t.out, p, left);
    if (n > 0) {
      p += n;
      left -= static_cast<std::size_t>(n);
      t.bytesWritten += static_cast<std::uint64_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd pfd{t.out, POLLOUT, 0};
      poll(&pfd, 1, 100);
      ++tries;
      continue;
    }
    t.hungUp = t.hungUp || (n < 0 && (errno == EIO || errno == ENXIO));
    return;  // the terminal is gone
  }
}

// Throws away the reports the terminal sent before it saw the modes go off.
// A terminal answers in order, so once the answer to a device-attributes
// request sent after the modes arrives, every earlier report has arrived too.
void DrainReports() {
  TerminalState& t = Terminal();
  char buf[256];
  if (!t.answersDeviceAttributes) {
    for (int i = 0; i < 20; ++i) {
      pollfd pfd{t.in, POLLIN, 0};
      if (poll(&pfd, 1, kDrainQuietMs) <= 0 || !(pfd.revents & POLLIN)) break;
      if (read(t.in, buf, sizeof buf) <= 0) break;
    }
    return;
  }
  WriteRaw("\x1b[c");
  // ESC [ ? parameters c, matched across reads.
  int state = 0;
  const std::uint64_t until = NowMs() + kDrainAnswerMs;
  for (;;) {
    const std::uint64_t now = NowMs();
    if (now >= until) return;
    pollfd pfd{t.in, POLLIN, 0};
    if (poll(&pfd, 1, static_cast<int>(until - now)) <= 0 || !(pfd.revents & POLLIN)) return;
    const ssize_t n = read(t.in, buf, sizeof buf);
    if (n <= 0) return;
    for (ssize_t i = 0; i < n; ++i) {
      const char c = buf[i];
      if (c == '\x1b') state = 1;
      else if (state == 1) state = c == '[' ? 2 : 0;
      else if (state == 2) state = c == '?' ? 3 : 0;
      else if (state == 3 && c == 'c') return;
      else if (state == 3 && !((c >= '0' && c <= '9') || c == ';')) state = 0;
    }
  }
}

// Puts the terminal back as it was: keyboard and mouse modes off, input that
// was already on its way thrown away, then colours, cursor, the normal
// screen, and the line discipline last (restoring it first lets late mouse
// reports spill into the shell). Async-signal-safe when !gentle.
void RestoreTerminal(bool gentle) {
  TerminalState& t = Terminal();
  if (t.restored.exchange(true)) return;
  int saved = errno;
  if (t.kittyOn.exchange(false)) WriteRaw(kKittyOff);
  const bool dimmed = t.paletteDimmed.exchange(false);
  if (t.paletteOwned.exchange(false))
    WriteRaw(t.paletteRestore);
  else if (dimmed)
    WriteRaw("\x1b]104\x1b\\");
  WriteRaw(kModesOff);
  if (t.metaOn.exchange(false)) WriteRaw(kMetaOff);
  tcdrain(t.out);
  if (gentle) DrainReports();
  tcflush(t.in, TCIFLUSH);
  WriteRaw(t.cursorShapes ? kLeaveScreenShape : kLeaveScreen);
  tcdrain(t.out);
  tcsetattr(t.in, TCSANOW, &t.saved);
  errno = saved;
}

void Wake() {
  TerminalState& t = Terminal();
  if (t.wakePipe[1] >= 0) {
    char c = 1;
    ssize_t n = write(t.wakePipe[1], &c, 1);
    (void)n;
  }
}

void OnResize(int) {
  int saved = errno;
  Terminal().resized = true;
  Wake();
  errno = saved;
}

// The first hang-up or termination asks the program to save and end. A
// second one ends it here and now, unless a save is under way, an open
// collection is still to be saved, or the program is already restoring the
// terminal to end: closing a window sends two hang-ups at once, and the
// second must not cut the first one's save short.
void OnTerminate(int sig) {
  TerminalState& t = Terminal();
  int saved = errno;
  int expected = 0;
  if (!t.terminateSignal.compare_exchange_strong(expected, sig) && !TerminationMustWait() && !t.closing) {
    RestoreTerminal(false);
    signal(sig, SIG_DFL);
    raise(sig);
  }
  Wake();
  errno = saved;
}

void OnCrash(int sig, siginfo_t* info, void*) {
  RestoreTerminal(false);
  struct sigaction prev = Terminal().previous[sig];
  if (!(prev.sa_flags & SA_SIGINFO) && prev.sa_handler == SIG_IGN) prev.sa_handler = SIG_DFL;
  sigaction(sig, &prev, nullptr);
  // A fault raised by the processor happens again on return and reaches the
  // previous handler with its own context; a sent signal is sent again.
  if (info == nullptr || info->si_code <= 0) raise(sig);
}

void OnStop(int) {
  int saved = errno;
  Terminal().stopRequested = true;
  Wake();
  errno = saved;
}

void OnContinue(int) {
  int saved = errno;
  Terminal().continued = true;
  Wake();
  errno = saved;
}

void AtExitRestore() { RestoreTerminal(false); }

void InstallHandlers() {
  TerminalState& t = Terminal();
  struct sigaction sa{};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = OnResize;
  sa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sa, &t.previous[SIGWINCH]);
  sa.sa_handler = OnStop;
  sigaction(SIGTSTP, &sa, &t.previous[SIGTSTP]);
  sa.sa_handler = OnContinue;
  sigaction(SIGCONT, &sa, &t.previous[SIGCONT]);
  // One termination handler at a time, so the first signal sent is the one kept.
  sa.sa_handler = OnTerminate;
  for (int sig : kTerminationSignals) sigaddset(&sa.sa_mask, sig);
  for (int sig : kTerminationSignals) sigaction(sig, &sa, &t.previous[sig]);
  struct sigaction crash{};
  sigemptyset(&crash.sa_mask);
  crash.sa_sigaction = OnCrash;
  crash.sa_flags = SA_SIGINFO | SA_RESETHAND;
  for (int sig : kCrashSignals) sigaction(sig, &crash, &t.previous[sig]);
}

void RemoveHandlers() {
  TerminalState& t = Terminal();
  sigaction(SIGWINCH, &t.previous[SIGWINCH], nullptr);
  sigaction(SIGTSTP, &t.previous[SIGTSTP], nullptr);
  sigaction(SIGCONT, &t.previous[SIGCONT], nullptr);
  // Once termination was asked for, the program is ending with the first
  // signal's status: later ones must not end it by another.
  struct sigaction ignore{};
  sigemptyset(&ignore.sa_mask);
  ignore.sa_handler = SIG_IGN;
  for (int sig : kTerminationSignals)
    sigaction(sig, t.terminateSignal != 0 ? &ignore : &t.previous[sig], nullptr);
  for (int sig : kCrashSignals) sigaction(sig, &t.previous[sig], nullptr);
}

bool EnvironmentSaysUtf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(name);
    if (v == nullptr || *v == '\0') continue;
    std::string s(v);
    for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s.find("utf-8") != std::string::npos || s.find("utf8") != std::string::npos;
  }
  return false;
}

// The user's character set, without changing the program's own locale.
bool LocaleIsUtf8() {
  locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (loc == static_cast<locale_t>(nullptr)) return EnvironmentSaysUtf8();
  bool utf8 = std::strcmp(nl_langinfo_l(CODESET, loc), "UTF-8") == 0;
  freelocale(loc);
  return utf8;
}

// What terminfo says of the terminal named by TERM.
struct TerminfoFacts {
  bool found = false;    // an entry exists
  bool canMove = false;  // it can address the cursor
  int colours = -1;
  bool erase = false;    // erases in the pen's colour with the sequences the renderer sends
  std::string acsOn, acsOff, acsc;
  std::string acsEnable;  // enacs: makes the line-drawing set reachable (SO/SI terminals)
};
TerminfoFacts ReadTerminfo();  // at the end of this file: terminfo's header defines many macros

void ReadSize() {
  TerminalState& t = Terminal();
  winsize ws{};
  if (ioctl(t.out, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    t.rows = ws.ws_row;
    t.cols = ws.ws_col;
  } else {
    t.rows = kScreenRows;
    t.cols = kScreenCols;
  }
  // A larger terminal keeps its own colour outside the screen.
  t.renderer.fillsTerminal = t.rows == kScreenRows && t.cols == kScreenCols;
}

bool SizeTooSmall() { return Terminal().rows < kScreenRows || Terminal().cols < kScreenCols; }

// The notice says what is wrong and how to mend it, centred, one line per
// row, each cut to the terminal's width.
void ShowNotice() {
  TerminalState& t = Terminal();
  std::vector<std::string> lines = {std::string(kNotice)};
  std::string now = "it is " + std::to_string(t.cols) + " x " + std::to_string(t.rows) + " now: make the window";
  const int rowsShort = kScreenRows - t.rows, colsShort = kScreenCols - t.cols;
  if (rowsShort > 0) now += rowsShort == 1 ? " one row taller" : " " + std::to_string(rowsShort) + " rows taller";
  if (rowsShort > 0 && colsShort > 0) now += " and";
  if (colsShort > 0) now += " " + std::to_string(colsShort) + (colsShort == 1 ? " column wider" : " columns wider");
  lines.push_back(now);
  lines.emplace_back("(xterm: start it with -geometry 80x25)");
  std::string s = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
  const int first = (t.rows + 1) / 2 - 1 < 1 ? 1 : (t.rows + 1) / 2 - 1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int row = first + static_cast<int>(i);
    if (row > t.rows) break;
    std::string_view text = lines[i];
    if (static_cast<int>(text.size()) > t.cols) text = text.substr(0, static_cast<std::size_t>(t.cols));
    const int col = (t.cols - static_cast<int>(text.size())) / 2 + 1;
    s += "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
    s += text;
  }
  WriteRaw(s);
  InvalidateFrame(t.renderer);
}

void Repaint() {
  TerminalState& t = Terminal();
  InvalidateFrame(t.renderer);
  if (t.haveFrame) WriteRaw(RenderFrame(t.renderer, t.frame, t.cursor));
}

// After a size change: the notice while too small, else the whole frame.
void HandleResize() {
  TerminalState& t = Terminal();
  ReadSize();
  t.tooSmall = SizeTooSmall();
  if (t.tooSmall)
    ShowNotice();
  else
    Repaint();
}

void Enqueue(const std::vector<InputEvent>& events) {
  TerminalState& t = Terminal();
  for (const InputEvent& e : events) {
    // While the notice is up the program's screen cannot be seen, so its
    // keys and clicks would act blind.
    if (t.tooSmall && (e.kind == InputKind::Key || e.kind == InputKind::Mouse)) continue;
    // The terminal is raw, so Ctrl-Z reaches us as a key: do what the line
    // discipline would have done.
    if (e.kind == InputKind::Key && e.key == kCtrlZ && (e.mods & ~mods::Ctrl) == 0) {
      t.stopRequested = true;
      continue;
    }
    t.queue.push_back(e);
  }
}

// The modes the program runs in, again after a stop: the terminal (or the
// shell) may have reset any of them meanwhile.
void ApplyModes() {
  TerminalState& t = Terminal();
  tcsetattr(t.in, TCSANOW, &t.raw);
  t.renderer.shownFadePercent = 100;  // the restore reset the palette
  t.restored = false;
  WriteRaw(kModesOn);
  WriteRaw(t.acsEnable);
  if (t.xterm) {
    t.metaOn = true;
    WriteRaw(kMetaOn);
  }
  if (t.renderer.ownPalette) {
    WriteRaw(OwnPalette());
    t.paletteOwned = true;
  }
  if (t.answersKitty) {
    t.kittyOn = true;
    WriteRaw(kKittyOn);
  }
}

// Gives the terminal back and stops as SIGTSTP would; on continuing, takes
// the terminal again and repaints it whole.
void Suspend() {
  RestoreTerminal(true);
  struct sigaction dfl{};
  struct sigaction ours{};
  sigemptyset(&dfl.sa_mask);
  dfl.sa_handler = SIG_DFL;
  sigaction(SIGTSTP, &dfl, &ours);
  raise(SIGTSTP);  // stops here until continued (discarded where no shell can continue us)
  sigaction(SIGTSTP, &ours, nullptr);
  Terminal().continued = false;
  ApplyModes();
  HandleResize();
}

// A terminal that told its sixteen palette entries takes palette sequences:
// it gets the PC colours there, kept until the program gives the terminal
// back, when its own come back as it told them. The colours drawn stay as
// they were (the same values), only their codes get shorter, so nothing is
// drawn again.
void TakePalette() {
  TerminalState& t = Terminal();
  std::array<const PaletteAnswer*, kPaletteEntries> own{};
  int next = 0;  // answers without their entry's number come in the order asked
  for (const PaletteAnswer& a : t.decoder.paletteAnswers) {
    const int entry = a.entry >= 0 ? a.entry : next;
    next = entry + 1;
    if (entry < kPaletteEntries) own[static_cast<std::size_t>(entry)] = &a;
  }
  for (const PaletteAnswer* a : own)
    if (a == nullptr) return;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string restore = "\x1b]4";
  for (int entry = 0; entry < kPaletteEntries; ++entry) {
    const PaletteAnswer& a = *own[static_cast<std::size_t>(entry)];
    restore += ";" + std::to_string(entry) + ";rgb:";
    for (const std::uint16_t v : {a.red, a.green, a.blue}) {
      for (int shift = 12; shift >= 0; shift -= 4) restore.push_back(kHex[(v >> shift) & 15]);
      restore.push_back('/');
    }
    restore.pop_back();
  }
  t.paletteRestore = restore + "\x1b\\";
  t.renderer.ownPalette = true;
  t.renderer.shownFadePercent = 100;
  WriteRaw(OwnPalette());
  t.paletteOwned = true;
}

void RequestTermination() {
  int expected = 0;
  Terminal().terminateSignal.compare_exchange_strong(expected, SIGHUP);
}

// The answers to the start-up query are taken whenever they come, among the
// keys: the first frame never waits for them. Only what depends on them
// (whether bare Alt is reported) waits, when it is first asked, and a
// terminal answers in order, so once a key has come the answer has too.
void TakeAnswers() {
  TerminalState& t = Terminal();
  if (t.decoder.deviceAttributesSeen) t.answersDeviceAttributes = true;
  if (t.decoder.kittyReplySeen && !t.answersKitty) {
    t.answersKitty = true;
    t.kittyOn = true;
    WriteRaw(kKittyOn);
  }
  if (t.decoder.secondaryAttributes == kXtermKind && !t.xterm) {
    t.xterm = true;
    t.metaOn = true;
    WriteRaw(kMetaOn);
  }
  // Not in the middle of a fade, whose entries are the terminal's own.
  if (t.askedPalette && !t.paletteSettled && !t.paletteDimmed &&
      t.decoder.paletteAnswers.size() >= static_cast<std::size_t>(kPaletteEntries)) {
    t.paletteSettled = true;
    TakePalette();
  }
  // A terminal that answers nothing: ESC ] is Alt with ']' again.
  if (t.decoder.paletteAnswersAwaited > 0 && NowMs() >= t.answerDueMs + kPaletteAnswerWaitMs)
    t.decoder.paletteAnswersAwaited = 0;
}

// One wait of at most waitMs (-1: no limit) for input or a signal.
void WaitOnce(int waitMs) {
  TerminalState& t = Terminal();
  pollfd fds[2] = {{t.wakePipe[0], POLLIN, 0}, {t.in, POLLIN, 0}};
  int count = t.hungUp ? 1 : 2;
  int r = poll(fds, static_cast<nfds_t>(count), waitMs);
  std::uint64_t now = NowMs();
  t.scratch.clear();
  if (r > 0 && (fds[0].revents & POLLIN)) {
    char buf[64];
    while (read(t.wakePipe[0], buf, sizeof buf) > 0) {
    }
  }
  if (t.continued.exchange(false) && !t.stopRequested) {
    ApplyModes();
    HandleResize();
  }
  if (t.resized.exchange(false)) HandleResize();
  if (r > 0 && count == 2 && fds[1].revents) {
    std::uint8_t buf[4096];
    ssize_t n = read(t.in, buf, sizeof buf);
    if (n > 0) {
      FeedInput(t.decoder, buf, static_cast<std::size_t>(n), now, t.scratch);
    } else if ((n == 0 && (fds[1].revents & (POLLHUP | POLLERR))) ||
               (n < 0 && errno != EINTR && errno != EAGAIN)) {
      t.hungUp = true;
      RequestTermination();
    }
  }
  FlushInput(t.decoder, now, t.scratch);
  TakeAnswers();
  Enqueue(t.scratch);
  if (t.stopRequested.exchange(false) && !t.hungUp) Suspend();
}

void WaitForResize() {
  std::uint64_t until = NowMs() + kResizeWaitMs;
  while (!Terminal().hungUp) {
    std::uint64_t now = NowMs();
    if (now >= until) break;
    WaitOnce(static_cast<int>(until - now));
    ReadSize();
    if (!SizeTooSmall()) break;
  }
}

}  // namespace

bool OpenTerminal(std::string& why) {
  TerminalState& t = Terminal();
  why = "Tallyhold needs a terminal to run in";
  if (t.open) return true;
  if (!isatty(t.in) || !isatty(t.out)) return false;
  if (tcgetattr(t.in, &t.saved) != 0) return false;

  bool utf8 = LocaleIsUtf8();
  const TerminfoFacts facts = ReadTerminfo();
  if (!facts.found || !facts.canMove) {
    const char* named = std::getenv("TERM");
    const std::string term = named != nullptr ? named : "";
    // Newer terminals (foot, wezterm ...) often have no terminfo entry
    // here, yet draw as xterm does.
    why = !facts.found && !term.empty() && term != "dumb"
              ? "Tallyhold does not know the terminal TERM=" + term +
                    " (no terminfo entry here). Most terminals draw as xterm does: start it with "
                    "TERM=xterm-256color tally"
              : "Tallyhold cannot draw its screen in this terminal (TERM=" + term +
                    "): it needs one that can move the cursor, such as xterm, the Linux console, tmux or screen.";
    return false;
  }
  int colours = facts.colours;
  // Bright colours 90-97 are near universal, so eight terminfo colours
  // already mean sixteen.
  t.sixteenColours = colours < 0 || colours >= 8;
  const char* colorterm = std::getenv("COLORTERM");
  t.directColour = colorterm != nullptr &&
                   (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0);
  const char* term = std::getenv("TERM");
  const bool linuxConsole = term != nullptr && std::strncmp(term, "linux", 5) == 0;
  t.cursorShapes = !linuxConsole;

  t.renderer = Renderer{};
  t.renderer.utf8 = utf8;
  t.renderer.directColour = t.directColour;
  t.renderer.cursorShapes = t.cursorShapes;
  t.renderer.colours = colours >= 256 ? 256 : 16;
  t.renderer.erase = facts.erase;
  t.renderer.brightBackgrounds = !linuxConsole;
  t.acsEnable.clear();
  if (!utf8 && !facts.acsOn.empty() && !facts.acsOff.empty()) {
    t.acsEnable = facts.acsEnable;
    t.renderer.acsOn = facts.acsOn;
    t.renderer.acsOff = facts.acsOff;
    for (std::size_t i = 0; i + 1 < facts.acsc.size(); i += 2) {
      const auto vt = static_cast<unsigned char>(facts.acsc[i]);
      if (vt < 128) t.renderer.acsMap[vt] = facts.acsc[i + 1];
    }
  }
  if (pipe2(t.wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  t.decoder = InputDecoder{};
  t.decoder.utf8 = utf8;
  t.queue.clear();
  t.haveFrame = false;
  t.hungUp = false;
  t.terminationDelivered = false;
  t.terminateSignal = 0;
  t.resized = false;
  t.kittyOn = false;
  t.stopRequested = false;
  t.continued = false;
  t.answersKitty = false;
  t.answersDeviceAttributes = false;

  termios& raw = t.raw;
  raw = t.saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  // Reads return what is there; poll does the waiting.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;

  InstallHandlers();
  if (!t.atexitInstalled) {
    std::atexit(AtExitRestore);
    t.atexitInstalled = true;
  }
  t.restored = false;
  t.open = true;
  if (tcsetattr(t.in, TCSANOW, &raw) != 0) {
    CloseTerminal();
    return false;
  }
  WriteRaw(kModesOn);
  WriteRaw(t.acsEnable);
  t.xterm = std::getenv("XTERM_VERSION") != nullptr;
  if (t.xterm) {
    t.metaOn = true;
    WriteRaw(kMetaOn);
  }
  // The Linux console has a palette sequence of its own, and its palette
  // already is the PC's.
  t.askedPalette = t.sixteenColours && !linuxConsole && colours >= 8;
  t.paletteSettled = false;
  if (t.askedPalette) {
    std::string question;
    for (int entry = 0; entry < kPaletteEntries; ++entry)
      question += "\x1b]4;" + std::to_string(entry) + ";?\x1b\\";
    WriteRaw(question);
    t.decoder.paletteAnswersAwaited = kPaletteEntries;
  }
  WriteRaw(kKindQuery);
  WriteRaw(kKeyboardQuery);
  t.answerDueMs = NowMs() + kAnswerWaitMs;

  ReadSize();
  if (SizeTooSmall()) {
    int rows = t.rows < kScreenRows ? kScreenRows : t.rows;
    int cols = t.cols < kScreenCols ? kScreenCols : t.cols;
    WriteRaw("\x1b[8;" + std::to_string(rows) + ";" + std::to_string(cols) + "t");
    WaitForResize();
  }
  t.resized = false;
  t.tooSmall = SizeTooSmall();
  if (t.tooSmall) ShowNotice();
  return true;
}

void CloseTerminal() {
  TerminalState& t = Terminal();
  if (!t.open) return;
  t.closing = true;
  RestoreTerminal(true);
  RemoveHandlers();
  t.closing = false;
  for (int& fd : t.wakePipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  t.queue.clear();
  t.open = false;
}

void PresentTerminal(const ScreenImage& frame, const CursorState& cursor) {
  TerminalState& t = Terminal();
  t.frame = frame;
  t.cursor = cursor;
  t.haveFrame = true;
  if (!t.open || t.tooSmall || t.hungUp) return;
  WriteRaw(RenderFrame(t.renderer, frame, cursor));
}

bool PollTerminal(InputEvent& out, int timeoutMs) {
  TerminalState& t = Terminal();
  if (!t.open) return false;
  std::uint64_t start = NowMs();
  bool waited = false;
  for (;;) {
    if (t.terminateSignal != 0 && !t.terminationDelivered) {
      t.terminationDelivered = true;
      return false;
    }
    if (!t.queue.empty()) {
      out = t.queue.front();
      t.queue.pop_front();
      return true;
    }
    std::uint64_t now = NowMs();
    int wait = -1;
    if (timeoutMs >= 0) {
      std::uint64_t end = start + static_cast<std::uint64_t>(timeoutMs);
      wait = now >= end ? 0 : static_cast<int>(end - now);
      if (wait == 0 && waited) return false;
    }
    // A lone Esc is due before the caller's time is up.
    int due = InputDeadline(t.decoder, now);
    if (due >= 0 && (wait < 0 || due < wait)) wait = due;
    WaitOnce(wait);
    waited = true;
  }
}

bool TerminalReportsBareAlt() {
  TerminalState& t = Terminal();
  while (t.open && !t.answersDeviceAttributes && !t.hungUp && t.terminateSignal == 0) {
    const std::uint64_t now = NowMs();
    if (now >= t.answerDueMs) break;
    WaitOnce(static_cast<int>(t.answerDueMs - now));
  }
  return t.kittyOn;
}
bool TerminalHasSixteenColours() { return Terminal().sixteenColours; }
bool TerminalHasDirectColour() { return Terminal().directColour; }

bool TerminalInputWaiting(int timeoutMs) {
  TerminalState& t = Terminal();
  if (!t.open) return false;
  if (!t.queue.empty()) return true;
  if (t.hungUp || t.terminateSignal != 0) return false;
  pollfd pfd{t.in, POLLIN, 0};
  return poll(&pfd, 1, timeoutMs < 0 ? 0 : timeoutMs) > 0 && (pfd.revents & POLLIN) != 0;
}

void SetTerminalFade(int percent) {
  TerminalState& t = Terminal();
  t.renderer.fadePercent = percent;
  t.paletteDimmed = t.directColour && percent < 100;
  if (t.open && t.haveFrame && !t.tooSmall && !t.hungUp && t.directColour)
    WriteRaw(RenderFrame(t.renderer, t.frame, t.cursor));
}

std::uint64_t TerminalBytesWritten() { return Terminal().bytesWritten; }

bool TerminationRequested() { return Terminal().terminateSignal != 0; }
int TerminationSignal() { return Terminal().terminateSignal; }
void SimulateTerminationForTesting(int sig) { Terminal().terminateSignal = sig; }

}  // namespace tally

// terminfo last: its header defines macros such as `lines` and `columns`.
#include <curses.h>
#include <term.h>

namespace tally {
namespace {
TerminfoFacts ReadTerminfo() {
  TerminfoFacts f;
  int err = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &err) != OK) return f;
  f.found = true;
  auto text = [](const char* name) -> std::string {
    const char* v = tigetstr(const_cast<char*>(name));
    return v == nullptr || v == reinterpret_cast<const char*>(-1) ? std::string() : std::string(v);
  };
  f.canMove = !text("cup").empty() && tigetflag(const_cast<char*>("hc")) <= 0;
  f.colours = tigetnum(const_cast<char*>("colors"));
  f.erase = tigetflag(const_cast<char*>("bce")) > 0 && text("ech") == "\x1b[%p1%dX" && text("el") == "\x1b[K";
  f.acsOn = text("smacs");
  f.acsOff = text("rmacs");
  f.acsc = text("acsc");
  f.acsEnable = text("enacs");
  del_curterm(cur_term);
  return f;
}
}  // namespace
}  // namespace tally
