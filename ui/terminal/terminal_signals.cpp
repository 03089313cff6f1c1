// Every way out of the program puts the terminal back: a normal end, the
// exit handler, a crash, and the hang-up, termination and stop signals,
// whose handlers only set flags and wake the loop.
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include "platform/save_in_progress.h"
#include "ui/terminal/terminal_state.h"

namespace tally {
namespace {

// Quit's longest wait for the device-attributes answer that ends the drain.
constexpr int kDrainAnswerMs = 100;
// Quit's quiet time for terminals that did not answer the request at start.
constexpr int kDrainQuietMs = 15;

constexpr int kTerminationSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kCrashSignals[] = {SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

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

}  // namespace

// Keyboard and mouse modes off, input that was already on its way thrown
// away, then the palette, colours, cursor, the normal screen, and the line
// discipline last (restoring it first lets late mouse reports spill into
// the shell).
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

namespace {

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

}  // namespace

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

}  // namespace tally
