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

#include "ui/terminal/display.h"
#include "ui/terminal/input_decoder.h"
#include "ui/terminal/renderer.h"

namespace tally {

namespace {

constexpr std::string_view kNotice = "enlarge the terminal to 80 x 25";
// How long start-up waits for the terminal to answer the keyboard query.
constexpr int kProbeWaitMs = 300;
// How long start-up waits for the terminal to follow a resize request.
constexpr int kResizeWaitMs = 150;

// Switched on at start: alternate screen, cursor off, mouse reports with SGR
// coordinates (press, release, drag), Alt as an ESC prefix (saved first), then
// the kitty keyboard query followed by a device attributes request, which
// every terminal answers.
constexpr std::string_view kEnterModes =
    "\x1b[?1049h\x1b[?25l\x1b[?1000h\x1b[?1002h\x1b[?1006h\x1b[?1036s\x1b[?1036h\x1b[?u\x1b[c";
// kitty: disambiguate, event types, alternate keys, every key as an escape
// code (bare modifiers included), associated text.
constexpr std::string_view kKittyOn = "\x1b[>31u";
constexpr std::string_view kKittyOff = "\x1b[<u";
constexpr std::string_view kModesOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[?1036r";
constexpr std::string_view kLeaveScreen = "\x1b[0m\x1b[?25h\x1b[?1049l";
constexpr std::string_view kLeaveScreenShape = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?1049l";

constexpr int kTerminationSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kCrashSignals[] = {SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

struct TerminalState {
  bool open = false;
  int in = STDIN_FILENO;
  int out = STDOUT_FILENO;
  termios saved{};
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
  std::uint64_t bytesWritten = 0;
  struct sigaction previous[NSIG]{};
  // Shared with the signal handlers.
  std::atomic<bool> restored{true};
  std::atomic<bool> kittyOn{false};
  std::atomic<int> terminateSignal{0};
  std::atomic<bool> resized{false};
};

TerminalState g;

std::uint64_t NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1'000'000u;
}

// Only async-signal-safe calls: used by the signal handlers too.
void WriteRaw(std::string_view s) {
  const char* p = s.data();
  std::size_t left = s.size();
  int tries = 0;
  while (left > 0 && tries < 1000) {
    ssize_t n = write(g.out, p, left);
    if (n > 0) {
      p += n;
      left -= static_cast<std::size_t>(n);
      g.bytesWritten += static_cast<std::uint64_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd pfd{g.out, POLLOUT, 0};
      poll(&pfd, 1, 100);
      ++tries;
      continue;
    }
    g.hungUp = g.hungUp || (n < 0 && (errno == EIO || errno == ENXIO));
    return;  // the terminal is gone
  }
}

// Puts the terminal back as it was: keyboard and mouse modes off, input that
// was already on its way thrown away, then colours, cursor, the normal
// screen, and the line discipline last (restoring it first lets late mouse
// reports spill into the shell). Async-signal-safe when !gentle.
void RestoreTerminal(bool gentle) {
  if (g.restored.exchange(true)) return;
  int saved = errno;
  if (g.kittyOn.exchange(false)) WriteRaw(kKittyOff);
  WriteRaw(kModesOff);
  tcdrain(g.out);
  if (gentle) {
    // Reports the terminal sent before it saw the modes go off.
    char buf[256];
    for (int i = 0; i < 20; ++i) {
      pollfd pfd{g.in, POLLIN, 0};
      if (poll(&pfd, 1, 15) <= 0 || !(pfd.revents & POLLIN)) break;
      if (read(g.in, buf, sizeof buf) <= 0) break;
    }
  }
  tcflush(g.in, TCIFLUSH);
  WriteRaw(g.cursorShapes ? kLeaveScreenShape : kLeaveScreen);
  tcdrain(g.out);
  tcsetattr(g.in, TCSANOW, &g.saved);
  errno = saved;
}

void Wake() {
  if (g.wakePipe[1] >= 0) {
    char c = 1;
    ssize_t n = write(g.wakePipe[1], &c, 1);
    (void)n;
  }
}

void OnResize(int) {
  int saved = errno;
  g.resized = true;
  Wake();
  errno = saved;
}

// The first hang-up or termination asks the program to save and end; a
// second one ends it here and now.
void OnTerminate(int sig) {
  int saved = errno;
  int expected = 0;
  if (!g.terminateSignal.compare_exchange_strong(expected, sig)) {
    RestoreTerminal(false);
    signal(sig, SIG_DFL);
    raise(sig);
  }
  Wake();
  errno = saved;
}

void OnCrash(int sig, siginfo_t* info, void*) {
  RestoreTerminal(false);
  struct sigaction prev = g.previous[sig];
  if (!(prev.sa_flags & SA_SIGINFO) && prev.sa_handler == SIG_IGN) prev.sa_handler = SIG_DFL;
  sigaction(sig, &prev, nullptr);
  // A fault raised by the processor happens again on return and reaches the
  // previous handler with its own context; a sent signal is sent again.
  if (info == nullptr || info->si_code <= 0) raise(sig);
}

void AtExitRestore() { RestoreTerminal(false); }

void InstallHandlers() {
  struct sigaction sa{};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = OnResize;
  sa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sa, &g.previous[SIGWINCH]);
  sa.sa_handler = OnTerminate;
  for (int sig : kTerminationSignals) sigaction(sig, &sa, &g.previous[sig]);
  struct sigaction crash{};
  sigemptyset(&crash.sa_mask);
  crash.sa_sigaction = OnCrash;
  crash.sa_flags = SA_SIGINFO | SA_RESETHAND;
  for (int sig : kCrashSignals) sigaction(sig, &crash, &g.previous[sig]);
}

void RemoveHandlers() {
  sigaction(SIGWINCH, &g.previous[SIGWINCH], nullptr);
  for (int sig : kTerminationSignals) sigaction(sig, &g.previous[sig], nullptr);
  for (int sig : kCrashSignals) sigaction(sig, &g.previous[sig], nullptr);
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

int TerminfoColours();  // at the end of this file: terminfo's header defines many macros

void ReadSize() {
  winsize ws{};
  if (ioctl(g.out, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    g.rows = ws.ws_row;
    g.cols = ws.ws_col;
  } else {
    g.rows = kScreenRows;
    g.cols = kScreenCols;
  }
}

bool SizeTooSmall() { return g.rows < kScreenRows || g.cols < kScreenCols; }

void ShowNotice() {
  std::string s = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
  std::string_view text = kNotice;
  if (static_cast<int>(text.size()) > g.cols) text = text.substr(0, static_cast<std::size_t>(g.cols));
  int row = (g.rows + 1) / 2;
  int col = (g.cols - static_cast<int>(text.size())) / 2 + 1;
  s += "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
  s += text;
  WriteRaw(s);
  InvalidateFrame(g.renderer);
}

void Repaint() {
  InvalidateFrame(g.renderer);
  if (g.haveFrame) WriteRaw(RenderFrame(g.renderer, g.frame, g.cursor));
}

// After a size change: the notice while too small, else the whole frame.
void HandleResize() {
  ReadSize();
  g.tooSmall = SizeTooSmall();
  if (g.tooSmall)
    ShowNotice();
  else
    Repaint();
}

void Enqueue(const std::vector<InputEvent>& events) {
  for (const InputEvent& e : events) {
    // While the notice is up the program's screen cannot be seen, so its
    // keys and clicks would act blind.
    if (g.tooSmall && (e.kind == InputKind::Key || e.kind == InputKind::Mouse)) continue;
    g.queue.push_back(e);
  }
}

void RequestTermination() {
  int expected = 0;
  g.terminateSignal.compare_exchange_strong(expected, SIGHUP);
}

// One wait of at most waitMs (-1: no limit) for input or a signal.
void WaitOnce(int waitMs) {
  pollfd fds[2] = {{g.wakePipe[0], POLLIN, 0}, {g.in, POLLIN, 0}};
  int count = g.hungUp ? 1 : 2;
  int r = poll(fds, static_cast<nfds_t>(count), waitMs);
  std::uint64_t now = NowMs();
  g.scratch.clear();
  if (r > 0 && (fds[0].revents & POLLIN)) {
    char buf[64];
    while (read(g.wakePipe[0], buf, sizeof buf) > 0) {
    }
  }
  if (g.resized.exchange(false)) HandleResize();
  if (r > 0 && count == 2 && fds[1].revents) {
    std::uint8_t buf[4096];
    ssize_t n = read(g.in, buf, sizeof buf);
    if (n > 0) {
      FeedInput(g.decoder, buf, static_cast<std::size_t>(n), now, g.scratch);
    } else if ((n == 0 && (fds[1].revents & (POLLHUP | POLLERR))) ||
               (n < 0 && errno != EINTR && errno != EAGAIN)) {
      g.hungUp = true;
      RequestTermination();
    }
  }
  FlushInput(g.decoder, now, g.scratch);
  Enqueue(g.scratch);
}

void ProbeKeyboard() {
  std::uint64_t until = NowMs() + kProbeWaitMs;
  while (!g.decoder.deviceAttributesSeen && !g.hungUp) {
    std::uint64_t now = NowMs();
    if (now >= until) break;
    WaitOnce(static_cast<int>(until - now));
  }
  // The kitty answer comes before the device attributes when the protocol is there.
  if (g.decoder.kittyReplySeen) {
    g.kittyOn = true;
    WriteRaw(kKittyOn);
  }
}

void WaitForResize() {
  std::uint64_t until = NowMs() + kResizeWaitMs;
  while (!g.hungUp) {
    std::uint64_t now = NowMs();
    if (now >= until) break;
    WaitOnce(static_cast<int>(until - now));
    ReadSize();
    if (!SizeTooSmall()) break;
  }
}

}  // namespace

bool OpenTerminal() {
  if (g.open) return true;
  if (!isatty(g.in) || !isatty(g.out)) return false;
  if (tcgetattr(g.in, &g.saved) != 0) return false;
  if (pipe2(g.wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) return false;

  bool utf8 = LocaleIsUtf8();
  int colours = TerminfoColours();
  // Bright colours 90-97 are near universal, so eight terminfo colours
  // already mean sixteen; an unknown terminal is taken to be a colour one.
  g.sixteenColours = colours < 0 || colours >= 8;
  const char* colorterm = std::getenv("COLORTERM");
  g.directColour = colorterm != nullptr &&
                   (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0);
  const char* term = std::getenv("TERM");
  g.cursorShapes = term == nullptr || std::strncmp(term, "linux", 5) != 0;

  g.renderer = Renderer{};
  g.renderer.utf8 = utf8;
  g.renderer.directColour = g.directColour;
  g.renderer.cursorShapes = g.cursorShapes;
  g.decoder = InputDecoder{};
  g.decoder.utf8 = utf8;
  g.queue.clear();
  g.haveFrame = false;
  g.hungUp = false;
  g.terminationDelivered = false;
  g.terminateSignal = 0;
  g.resized = false;
  g.kittyOn = false;

  termios raw = g.saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  // Reads return what is there; poll does the waiting.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;

  InstallHandlers();
  if (!g.atexitInstalled) {
    std::atexit(AtExitRestore);
    g.atexitInstalled = true;
  }
  g.restored = false;
  g.open = true;
  if (tcsetattr(g.in, TCSANOW, &raw) != 0) {
    CloseTerminal();
    return false;
  }
  WriteRaw(kEnterModes);
  ProbeKeyboard();

  ReadSize();
  if (SizeTooSmall()) {
    int rows = g.rows < kScreenRows ? kScreenRows : g.rows;
    int cols = g.cols < kScreenCols ? kScreenCols : g.cols;
    WriteRaw("\x1b[8;" + std::to_string(rows) + ";" + std::to_string(cols) + "t");
    WaitForResize();
  }
  g.resized = false;
  g.tooSmall = SizeTooSmall();
  if (g.tooSmall) ShowNotice();
  return true;
}

void CloseTerminal() {
  if (!g.open) return;
  RestoreTerminal(true);
  RemoveHandlers();
  for (int& fd : g.wakePipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  g.queue.clear();
  g.open = false;
}

void PresentTerminal(const ScreenImage& frame, const CursorState& cursor) {
  g.frame = frame;
  g.cursor = cursor;
  g.haveFrame = true;
  if (!g.open || g.tooSmall || g.hungUp) return;
  WriteRaw(RenderFrame(g.renderer, frame, cursor));
}

bool PollTerminal(InputEvent& out, int timeoutMs) {
  if (!g.open) return false;
  std::uint64_t start = NowMs();
  bool waited = false;
  for (;;) {
    if (g.terminateSignal != 0 && !g.terminationDelivered) {
      g.terminationDelivered = true;
      return false;
    }
    if (!g.queue.empty()) {
      out = g.queue.front();
      g.queue.pop_front();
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
    int due = InputDeadline(g.decoder, now);
    if (due >= 0 && (wait < 0 || due < wait)) wait = due;
    WaitOnce(wait);
    waited = true;
  }
}

bool TerminalReportsBareAlt() { return g.kittyOn; }
bool TerminalHasSixteenColours() { return g.sixteenColours; }
bool TerminalHasDirectColour() { return g.directColour; }

void SetTerminalFade(int percent) {
  g.renderer.fadePercent = percent;
  if (g.open && g.haveFrame && !g.tooSmall && !g.hungUp && g.directColour)
    WriteRaw(RenderFrame(g.renderer, g.frame, g.cursor));
}

std::uint64_t TerminalBytesWritten() { return g.bytesWritten; }

bool TerminationRequested() { return g.terminateSignal != 0; }
int TerminationSignal() { return g.terminateSignal; }
void SimulateTerminationForTesting(int sig) { g.terminateSignal = sig; }

}  // namespace tally

// terminfo last: its header defines macros such as `lines` and `columns`.
#include <curses.h>
#include <term.h>

namespace tally {
namespace {
int TerminfoColours() {
  int err = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &err) != OK) return -1;
  int colours = tigetnum(const_cast<char*>("colors"));
  del_curterm(cur_term);
  return colours;
}
}  // namespace
}  // namespace tally
