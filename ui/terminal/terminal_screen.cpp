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
// Quit's longest wait for the device-attributes answer that ends the drain.
constexpr int kDrainAnswerMs = 100;
// Quit's quiet time for terminals that did not answer the request at start.
constexpr int kDrainQuietMs = 15;

// Switched on at start: alternate screen, cursor off, mouse reports with SGR
// coordinates (press, release, drag), Alt as an ESC prefix (saved first), then
// the kitty keyboard query followed by a device attributes request, which
// every terminal answers.
constexpr std::string_view kModesOn =
    "\x1b[?1049h\x1b[?25l\x1b[?1000h\x1b[?1002h\x1b[?1006h\x1b[?1036s\x1b[?1036h";
constexpr std::string_view kKeyboardQuery = "\x1b[?u\x1b[c";
constexpr std::uint16_t kCtrlZ = 26;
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
  std::string acsEnable;  // sent with the modes when the line-drawing set is in use
  std::uint64_t bytesWritten = 0;
  struct sigaction previous[NSIG]{};
  // Shared with the signal handlers.
  std::atomic<bool> restored{true};
  std::atomic<bool> kittyOn{false};
  std::atomic<int> terminateSignal{0};
  std::atomic<bool> resized{false};
  std::atomic<bool> stopRequested{false};  // Ctrl-Z or SIGTSTP: give the terminal back and stop
  std::atomic<bool> continued{false};      // SIGCONT: the terminal may have been changed meanwhile
  std::atomic<bool> paletteDimmed{false};  // a fade has the palette entries changed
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

// Throws away the reports the terminal sent before it saw the modes go off.
// A terminal answers in order, so once the answer to a device-attributes
// request sent after the modes arrives, every earlier report has arrived too.
void DrainReports() {
  char buf[256];
  if (!g.answersDeviceAttributes) {
    for (int i = 0; i < 20; ++i) {
      pollfd pfd{g.in, POLLIN, 0};
      if (poll(&pfd, 1, kDrainQuietMs) <= 0 || !(pfd.revents & POLLIN)) break;
      if (read(g.in, buf, sizeof buf) <= 0) break;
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
    pollfd pfd{g.in, POLLIN, 0};
    if (poll(&pfd, 1, static_cast<int>(until - now)) <= 0 || !(pfd.revents & POLLIN)) return;
    const ssize_t n = read(g.in, buf, sizeof buf);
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
  if (g.restored.exchange(true)) return;
  int saved = errno;
  if (g.kittyOn.exchange(false)) WriteRaw(kKittyOff);
  if (g.paletteDimmed.exchange(false)) WriteRaw("\x1b]104\x1b\\");
  WriteRaw(kModesOff);
  tcdrain(g.out);
  if (gentle) DrainReports();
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

void OnStop(int) {
  int saved = errno;
  g.stopRequested = true;
  Wake();
  errno = saved;
}

void OnContinue(int) {
  int saved = errno;
  g.continued = true;
  Wake();
  errno = saved;
}

void AtExitRestore() { RestoreTerminal(false); }

void InstallHandlers() {
  struct sigaction sa{};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = OnResize;
  sa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sa, &g.previous[SIGWINCH]);
  sa.sa_handler = OnStop;
  sigaction(SIGTSTP, &sa, &g.previous[SIGTSTP]);
  sa.sa_handler = OnContinue;
  sigaction(SIGCONT, &sa, &g.previous[SIGCONT]);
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
  sigaction(SIGTSTP, &g.previous[SIGTSTP], nullptr);
  sigaction(SIGCONT, &g.previous[SIGCONT], nullptr);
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

// The notice says what is wrong and how to mend it, centred, one line per
// row, each cut to the terminal's width.
void ShowNotice() {
  std::vector<std::string> lines = {std::string(kNotice)};
  std::string now = "it is " + std::to_string(g.cols) + " x " + std::to_string(g.rows) + " now: make the window";
  const int rowsShort = kScreenRows - g.rows, colsShort = kScreenCols - g.cols;
  if (rowsShort > 0) now += rowsShort == 1 ? " one row taller" : " " + std::to_string(rowsShort) + " rows taller";
  if (rowsShort > 0 && colsShort > 0) now += " and";
  if (colsShort > 0) now += " " + std::to_string(colsShort) + (colsShort == 1 ? " column wider" : " columns wider");
  lines.push_back(now);
  lines.emplace_back("(xterm: start it with -geometry 80x25)");
  std::string s = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
  const int first = (g.rows + 1) / 2 - 1 < 1 ? 1 : (g.rows + 1) / 2 - 1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int row = first + static_cast<int>(i);
    if (row > g.rows) break;
    std::string_view text = lines[i];
    if (static_cast<int>(text.size()) > g.cols) text = text.substr(0, static_cast<std::size_t>(g.cols));
    const int col = (g.cols - static_cast<int>(text.size())) / 2 + 1;
    s += "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
    s += text;
  }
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
    // The terminal is raw, so Ctrl-Z reaches us as a key: do what the line
    // discipline would have done.
    if (e.kind == InputKind::Key && e.key == kCtrlZ && (e.mods & ~mods::Ctrl) == 0) {
      g.stopRequested = true;
      continue;
    }
    g.queue.push_back(e);
  }
}

// The modes the program runs in, again after a stop: the terminal (or the
// shell) may have reset any of them meanwhile.
void ApplyModes() {
  tcsetattr(g.in, TCSANOW, &g.raw);
  g.renderer.shownFadePercent = 100;  // the restore reset the palette
  g.restored = false;
  WriteRaw(kModesOn);
  WriteRaw(g.acsEnable);
  if (g.answersKitty) {
    g.kittyOn = true;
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
  g.continued = false;
  ApplyModes();
  HandleResize();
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
  if (g.continued.exchange(false) && !g.stopRequested) {
    ApplyModes();
    HandleResize();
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
  if (g.stopRequested.exchange(false) && !g.hungUp) Suspend();
}

void ProbeKeyboard() {
  std::uint64_t until = NowMs() + kProbeWaitMs;
  while (!g.decoder.deviceAttributesSeen && !g.hungUp) {
    std::uint64_t now = NowMs();
    if (now >= until) break;
    WaitOnce(static_cast<int>(until - now));
  }
  g.answersDeviceAttributes = g.decoder.deviceAttributesSeen;
  // The kitty answer comes before the device attributes when the protocol is there.
  g.answersKitty = g.decoder.kittyReplySeen;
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

bool OpenTerminal(std::string& why) {
  why = "Tallyhold needs a terminal to run in";
  if (g.open) return true;
  if (!isatty(g.in) || !isatty(g.out)) return false;
  if (tcgetattr(g.in, &g.saved) != 0) return false;

  bool utf8 = LocaleIsUtf8();
  const TerminfoFacts facts = ReadTerminfo();
  if (!facts.found || !facts.canMove) {
    const char* term = std::getenv("TERM");
    why = std::string("Tallyhold cannot draw its screen in this terminal (TERM=") +
          (term != nullptr ? term : "") +
          "): it needs one that can move the cursor, such as xterm, the Linux console, tmux or screen.";
    return false;
  }
  int colours = facts.colours;
  // Bright colours 90-97 are near universal, so eight terminfo colours
  // already mean sixteen.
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
  g.renderer.colours = colours >= 256 ? 256 : 16;
  g.renderer.erase = facts.erase;
  g.acsEnable.clear();
  if (!utf8 && !facts.acsOn.empty() && !facts.acsOff.empty()) {
    g.acsEnable = facts.acsEnable;
    g.renderer.acsOn = facts.acsOn;
    g.renderer.acsOff = facts.acsOff;
    for (std::size_t i = 0; i + 1 < facts.acsc.size(); i += 2) {
      const auto vt = static_cast<unsigned char>(facts.acsc[i]);
      if (vt < 128) g.renderer.acsMap[vt] = facts.acsc[i + 1];
    }
  }
  if (pipe2(g.wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  g.decoder = InputDecoder{};
  g.decoder.utf8 = utf8;
  g.queue.clear();
  g.haveFrame = false;
  g.hungUp = false;
  g.terminationDelivered = false;
  g.terminateSignal = 0;
  g.resized = false;
  g.kittyOn = false;
  g.stopRequested = false;
  g.continued = false;
  g.answersKitty = false;
  g.answersDeviceAttributes = false;

  termios& raw = g.raw;
  raw = g.saved;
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
  WriteRaw(kModesOn);
  WriteRaw(g.acsEnable);
  WriteRaw(kKeyboardQuery);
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

bool TerminalInputWaiting(int timeoutMs) {
  if (!g.open) return false;
  if (!g.queue.empty()) return true;
  if (g.hungUp || g.terminateSignal != 0) return false;
  pollfd pfd{g.in, POLLIN, 0};
  return poll(&pfd, 1, timeoutMs < 0 ? 0 : timeoutMs) > 0 && (pfd.revents & POLLIN) != 0;
}

void SetTerminalFade(int percent) {
  g.renderer.fadePercent = percent;
  g.paletteDimmed = g.directColour && percent < 100;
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
