// The real terminal as the kit's screen: opened and closed, frames sent,
// input read with the wait for it, a size too small, a stop and continue.
#include "ui/terminal/terminal_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/save_in_progress.h"
#include "platform/user_locale.h"
#include "ui/terminal/display.h"
#include "ui/terminal/terminal_state.h"

namespace tally {

TerminalState& Terminal() {
  static TerminalState state;
  return state;
}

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


namespace {

constexpr std::string_view kNotice = "enlarge the terminal to 80 x 25";
// How long start-up waits for the terminal to follow a resize request.
constexpr int kResizeWaitMs = 150;
constexpr std::uint16_t kCtrlZ = 26;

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

void RequestTermination() {
  int expected = 0;
  Terminal().terminateSignal.compare_exchange_strong(expected, SIGHUP);
}

}  // namespace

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

namespace {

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

  bool utf8 = UserLocaleIsUtf8();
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
  // The Linux console has a palette sequence of its own, and its palette
  // already is the PC's.
  AskTerminal(t.sixteenColours && !linuxConsole && colours >= 8);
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

bool TerminationRequested() { return Terminal().terminateSignal != 0; }
int TerminationSignal() { return Terminal().terminateSignal; }
void SimulateTerminationForTesting(int sig) {
  Terminal().terminateSignal = sig;
  if (sig == 0) ClearEndingAfterSave();
}

}  // namespace tally

