/*
 * Plays the terminal for a program running on a pseudo-terminal: bytes read from the master side
 * feed libvterm, whose cells the text readers query, while its answers and encoded keys go back
 * through the same descriptor. Nothing runs in the background, so program output reaches the
 * screen and the flags when PumpPty is called, as the wait functions do in a loop. The state lives
 * in one PtyTerminal, which StartInPty must set up before keys are typed. Raw output is kept as
 * well, because some end-of-run checks search it for escape sequences.
 */
#include "tests/terminal/support/pty_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <algorithm>

#include "ui/terminal/cp437.h"
#include "ui/terminal/renderer.h"

namespace tally::testing {

const std::array<std::uint32_t, 16> kXtermPalette = {
    0x000000, 0xcd0000, 0x00cd00, 0xcdcd00, 0x0000ee, 0xcd00cd, 0x00cdcd, 0xe5e5e5,
    0x7f7f7f, 0xff0000, 0x00ff00, 0xffff00, 0x5c5cff, 0xff00ff, 0x00ffff, 0xffffff,
};

namespace {

// The monotonic clock keeps timeouts right when the system time is changed during a run.
std::uint64_t NowUs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1'000'000u +
         static_cast<std::uint64_t>(ts.tv_nsec) / 1000u;
}

// The descriptor is non-blocking, so a write may take part of the bytes or none. A full queue is
// polled for up to 50 ms and tried again; other errors drop the rest without telling the caller.
void WriteToProgram(PtyTerminal& t, const char* bytes, std::size_t len) {
  while (len > 0 && t.fd >= 0) {
    ssize_t n = write(t.fd, bytes, len);
    if (n > 0) {
      bytes += n;
      len -= static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      pollfd pfd{t.fd, POLLOUT, 0};
      poll(&pfd, 1, 50);
    } else {
      return;
    }
  }
}

// libvterm's answers (device attributes, keys from its encoder) go to the program.
void OnVtermOutput(const char* s, std::size_t len, void* user) {
  auto& t = *static_cast<PtyTerminal*>(user);
  // libvterm may hand over one key in several pieces. They are gathered here so that FlushTyped
  // can send them in one write and the program does not see a split escape sequence.
  if (t.collecting) {
    t.typed.append(s, len);
    return;
  }
  const std::string_view answer(s, len);
  // Matches answers shaped like ESC [ ? 1 ; 2 c. One that begins ESC [ > does not match and is
  // still sent.
  if (!t.answerDeviceAttributes && answer.size() > 3 && answer.substr(0, 3) == "\x1b[?" && answer.back() == 'c')
    return;
  WriteToProgram(t, s, len);
}

int OnSetTermProp(VTermProp prop, VTermValue* val, void* user) {
  auto& t = *static_cast<PtyTerminal*>(user);
  switch (prop) {
    case VTERM_PROP_ALTSCREEN: t.altScreen = val->boolean; break;
    case VTERM_PROP_CURSORVISIBLE: t.cursorVisible = val->boolean; break;
    case VTERM_PROP_MOUSE: t.mouseMode = val->number; break;
    case VTERM_PROP_CURSORSHAPE: t.cursorShape = val->number; break;
    default: break;
  }
  // libvterm takes a nonzero result as consent; with 0 it would not store the property's new
  // value.
  return 1;
}

// Sequences libvterm does not know: the kitty keyboard protocol query and
// the window size request.
int OnUnknownCsi(const char* leader, const long args[], int argcount, const char* intermed,
                 char command, void* user) {
  auto& t = *static_cast<PtyTerminal*>(user);
  (void)intermed;
  char lead = leader != nullptr ? leader[0] : 0;
  // The query is claimed even when it goes unanswered. The answer, when given, reports flags 0: no
  // keyboard enhancement is active.
  if (command == 'u' && lead == '?') {
    if (t.answerKittyQuery) WriteToProgram(t, "\x1b[?0u", 5);
    return 1;
  }
  if (command == 't' && lead == 0 && argcount >= 3 && CSI_ARG(args[0]) == 8) {
    ++t.resizeRequests;
    if (t.honourResizeRequest) {
      // The size is just noted, since this runs inside vterm_input_write; PumpPty resizes after
      // parsing. ESC [ 8 ; 43 ; 80 t leaves 43 rows and 80 columns pending.
      t.pendingRows = static_cast<int>(CSI_ARG(args[1]));
      t.pendingCols = static_cast<int>(CSI_ARG(args[2]));
    }
    return 1;
  }
  return 0;
}

// A byte as the four hex digits of a 16-bit channel.
std::string Channel16(std::uint32_t byte) {
  // The byte's two digits are written twice, so 0xcd becomes "cdcd" and 0xff becomes full scale
  // "ffff". The value must not exceed 255, or byte >> 4 would index past the digits; callers mask
  // it.
  static constexpr char kHex[] = "0123456789abcdef";
  std::string s;
  for (int i = 0; i < 2; ++i) s += {kHex[byte >> 4], kHex[byte & 15]};
  return s;
}

void SetEntry(PtyTerminal& t, int entry, std::uint32_t rgb) {
  // Our own copy serves the OSC 4 answers and the check at the end; libvterm gets the same colour
  // so both stay in step.
  t.palette[static_cast<std::size_t>(entry)] = rgb;
  VTermColor colour;
  vterm_color_rgb(&colour, static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
  vterm_state_set_palette_color(vterm_obtain_state(t.vt), entry, &colour);
}

// One channel of rgb:R/G/B (1 to 4 hex digits) as 8 bits.
bool Channel(std::string_view& s, std::uint32_t& out) {
  // The value is scaled by the largest number its digits can hold: "8" gives 8 * 255 / 15 = 136,
  // and "cdcd" gives 205, the byte Channel16 started from. Digits read are removed from s; a fifth
  // digit stays there, so a '/' expected next is not found.
  std::uint32_t v = 0;
  std::size_t n = 0;
  while (n < s.size() && n < 4 && std::isxdigit(static_cast<unsigned char>(s[n])))
    v = v * 16 + static_cast<std::uint32_t>(std::stoi(std::string(1, s[n++]), nullptr, 16));
  if (n == 0) return false;
  out = v * 255 / ((1u << (4 * n)) - 1);
  s.remove_prefix(n);
  return true;
}

// OSC 4 (entry;?  or entry;rgb:R/G/B, any number of pairs) and OSC 104, as
// xterm takes them.
int OnOsc(const char* command, std::size_t len, void* user) {
  auto& t = *static_cast<PtyTerminal*>(user);
  std::string_view s(command, len);
  // Returning 1 without an answer swallows the sequence, as a terminal that ignores it would.
  if (!t.answerPalette) return 1;
  if (s == "104" || s.substr(0, 4) == "104;") {
    for (int e = 0; e < 16; ++e) SetEntry(t, e, kXtermPalette[static_cast<std::size_t>(e)]);
    return 1;
  }
  if (s.substr(0, 2) != "4;") return 0;
  s.remove_prefix(2);
  while (!s.empty()) {
    const std::size_t semi = s.find(';');
    if (semi == std::string_view::npos) return 1;
    const int entry = std::atoi(std::string(s.substr(0, semi)).c_str());
    s.remove_prefix(semi + 1);
    // The last colour has no ';' after it; find then gives npos, and min turns that into the end
    // of the string.
    const std::size_t end = std::min(s.find(';'), s.size());
    std::string_view colour = s.substr(0, end);
    s.remove_prefix(std::min(end + 1, s.size()));
    // The colour has already been removed from s, so skipping an entry outside the sixteen leaves
    // the next pair readable.
    if (entry < 0 || entry >= 16) continue;
    if (colour == "?") {
      const std::uint32_t rgb = t.palette[static_cast<std::size_t>(entry)];
      const std::string answer = "\x1b]4;" + std::to_string(entry) + ";rgb:" + Channel16(rgb >> 16 & 0xFF) + "/" +
                                 Channel16(rgb >> 8 & 0xFF) + "/" + Channel16(rgb & 0xFF) + "\x1b\\";
      WriteToProgram(t, answer.data(), answer.size());
      continue;
    }
    std::uint32_t r = 0, g = 0, b = 0;
    if (colour.substr(0, 4) != "rgb:") continue;
    colour.remove_prefix(4);
    // Each comma expression steps over the '/' before reading the next channel, and the entry
    // changes only if all three parse. "4;1;rgb:ff/80/00" sets entry 1 to 0xff8000.
    if (Channel(colour, r) && !colour.empty() && colour[0] == '/' && (colour.remove_prefix(1), Channel(colour, g)) &&
        !colour.empty() && colour[0] == '/' && (colour.remove_prefix(1), Channel(colour, b)))
      SetEntry(t, entry, r << 16 | g << 8 | b);
  }
  return 1;
}

// These initialisers go by position: the property handler must stay in the fourth slot here, and
// the CSI and OSC handlers in the fourth and fifth below.
const VTermScreenCallbacks kScreenCallbacks = {
    nullptr, nullptr, nullptr, OnSetTermProp, nullptr, nullptr, nullptr, nullptr,
};
const VTermParserCallbacks kFallbacks = {
    nullptr, nullptr, nullptr, OnUnknownCsi, OnOsc, nullptr, nullptr,
};

void Reap(PtyTerminal& t, bool wait) {
  // Once reaped, a pid can be given to another process, so it is not waited for again. Without
  // wait, a program still running makes waitpid return 0 and exited stays false.
  if (t.pid <= 0 || t.exited) return;
  int status = 0;
  pid_t r = waitpid(t.pid, &status, wait ? 0 : WNOHANG);
  if (r == t.pid) {
    t.exited = true;
    t.status = status;
  }
}

void FlushTyped(PtyTerminal& t) {
  // Collecting ends before the write, so answers libvterm gives later go straight to the program
  // instead of into typed.
  t.collecting = false;
  if (!t.typed.empty()) WriteToProgram(t, t.typed.data(), t.typed.size());
  t.typed.clear();
}

}  // namespace

PtyTerminal::~PtyTerminal() {
  // SIGKILL cannot be caught, so the blocking wait that follows comes to an end, and no zombie is
  // left behind by a test that stopped early.
  if (pid > 0 && !exited) {
    kill(pid, SIGKILL);
    Reap(*this, true);
  }
  if (fd >= 0) close(fd);
  if (vt != nullptr) vterm_free(vt);
}

bool StartInPty(PtyTerminal& t, const std::vector<std::string>& argv,
                const std::filesystem::path& dir, int rows, int cols,
                const std::vector<std::string>& env) {
  if (argv.empty()) return false;
  t.rows = rows;
  t.cols = cols;
  t.vt = vterm_new(rows, cols);
  vterm_set_utf8(t.vt, 1);
  // libvterm keeps this pointer for its callbacks, so t must stay at its address; PtyTerminal
  // cannot be copied for that reason too.
  vterm_output_set_callback(t.vt, OnVtermOutput, &t);
  t.screen = vterm_obtain_screen(t.vt);
  vterm_screen_set_callbacks(t.screen, &kScreenCallbacks, &t);
  vterm_screen_set_unrecognised_fallbacks(t.screen, &kFallbacks, &t);
  // Without this libvterm refuses the switch to the alternate screen, and altScreen would never
  // become true.
  vterm_screen_enable_altscreen(t.screen, 1);
  vterm_screen_reset(t.screen, 1);
  for (int e = 0; e < 16; ++e) SetEntry(t, e, kXtermPalette[static_cast<std::size_t>(e)]);
  t.paletteAtStart = t.palette;

  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  pid_t pid = forkpty(&t.fd, nullptr, nullptr, &ws);
  if (pid < 0) return false;
  if (pid == 0) {
    // LC_ALL and LC_CTYPE would override LANG, and LINES and COLUMNS could override the pty's
    // size, so values inherited from the test's own environment must go.
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LINES");
    unsetenv("COLUMNS");
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    unsetenv("COLORTERM");
    // Applied last, so the caller's entries win over the settings above. putenv stores the pointer
    // itself; the strings live in the child's copy of memory until execv.
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    // Failures after the fork show up in the exit status, not in StartInPty's result: 126 for the
    // directory, 127 for the program. _exit avoids running the test process's exit handlers in the
    // child.
    if (chdir(dir.c_str()) != 0) _exit(126);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  t.pid = pid;
  // PumpPty reads until EAGAIN; on a blocking descriptor its last read would hang.
  fcntl(t.fd, F_SETFL, fcntl(t.fd, F_GETFL) | O_NONBLOCK);
  // Starts the silence clock; left at 0, WaitForQuiet would see a long silence at once.
  t.lastOutputUs = NowUs();
  return true;
}

bool PumpPty(PtyTerminal& t, int waitMs) {
  if (t.fd < 0 || t.outputEnded) {
    Reap(t, false);
    // There is nothing left to poll, so the wait is slept through to keep the calling loops from
    // spinning.
    if (waitMs > 0 && !t.exited) usleep(static_cast<useconds_t>(waitMs) * 1000u);
    return false;
  }
  pollfd pfd{t.fd, POLLIN, 0};
  if (poll(&pfd, 1, waitMs) <= 0) return false;
  bool got = false;
  char buf[8192];
  for (;;) {
    ssize_t n = read(t.fd, buf, sizeof buf);
    if (n > 0) {
      got = true;
      t.output.append(buf, static_cast<std::size_t>(n));
      if (!t.reportsInFlight.empty() &&
          std::string_view(buf, static_cast<std::size_t>(n)).find("\x1b[?1000l") != std::string_view::npos) {
        // Must come before vterm_input_write, which may answer requests in this same chunk.
        // Clearing the string makes it a single delivery.
        WriteToProgram(t, t.reportsInFlight.data(), t.reportsInFlight.size());
        t.reportsInFlight.clear();
      }
      vterm_input_write(t.vt, buf, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || (n < 0 && errno != EAGAIN)) {
      t.outputEnded = true;  // EIO: the program and its terminal are gone
      Reap(t, false);
    }
    break;
  }
  if (got) {
    vterm_screen_flush_damage(t.screen);
    t.lastOutputUs = NowUs();
  }
  if (t.pendingRows > 0) {
    int r = t.pendingRows, c = t.pendingCols;
    // Zero rows means nothing is pending; clearing first makes each noted request apply once.
    t.pendingRows = t.pendingCols = 0;
    ResizePty(t, r, c);
  }
  return got;
}

void TypeBytes(PtyTerminal& t, std::string_view bytes) { WriteToProgram(t, bytes.data(), bytes.size()); }

void TypeKey(PtyTerminal& t, VTermKey key, VTermModifier mod) {
  t.collecting = true;
  // The bytes depend on the modes the program has set, such as application cursor keys, as far as
  // its output has been pumped by now.
  vterm_keyboard_key(t.vt, key, mod);
  FlushTyped(t);
}

void TypeFunctionKey(PtyTerminal& t, int n, VTermModifier mod) {
  TypeKey(t, static_cast<VTermKey>(VTERM_KEY_FUNCTION(n)), mod);
}

void TypeChar(PtyTerminal& t, std::uint32_t codepoint, VTermModifier mod) {
  t.collecting = true;
  vterm_keyboard_unichar(t.vt, codepoint, mod);
  FlushTyped(t);
}

void TypeText(PtyTerminal& t, std::string_view ascii) {
  for (char c : ascii) TypeChar(t, static_cast<unsigned char>(c));
}

void ClickAt(PtyTerminal& t, int row, int col, int button) {
  t.collecting = true;
  // libvterm counts cells from 0, and the button event carries the last position moved to, so the
  // move comes first. Press and release go out as separate writes.
  vterm_mouse_move(t.vt, row - 1, col - 1, VTERM_MOD_NONE);
  vterm_mouse_button(t.vt, button, true, VTERM_MOD_NONE);
  FlushTyped(t);
  t.collecting = true;
  vterm_mouse_button(t.vt, button, false, VTERM_MOD_NONE);
  FlushTyped(t);
}

std::string RowText(const PtyTerminal& t, int row) {
  // Cells are joined as UTF-8, so a byte offset in the result is not a column once the row holds
  // non-ASCII characters.
  std::string s;
  for (int col = 1; col <= t.cols; ++col) {
    PtyCell c = CellAt(t, row, col);
    s += c.text;
  }
  return s;
}

std::string ScreenText(const PtyTerminal& t) {
  std::string s;
  for (int row = 1; row <= t.rows; ++row) {
    if (row > 1) s.push_back('\n');
    s += RowText(t, row);
  }
  return s;
}

PtyCell CellAt(const PtyTerminal& t, int row, int col) {
  PtyCell out;
  VTermScreenCell cell{};
  // Before the start, or outside the grid, the caller gets a blank cell in default colours.
  if (t.screen == nullptr || !vterm_screen_get_cell(t.screen, VTermPos{row - 1, col - 1}, &cell)) {
    out.text = " ";
    return out;
  }
  if (cell.chars[0] == 0) {
    out.text = " ";
  } else {
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
      AppendUtf8(out.text, static_cast<char32_t>(cell.chars[i]));
  }
  auto colour = [](const VTermColor& c, int& index, std::uint32_t& rgb) {
    // The default test comes first because libvterm marks a default colour with a flag beside its
    // indexed or RGB type, so the later tests could match it too.
    if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) {
      index = -1;
    } else if (VTERM_COLOR_IS_INDEXED(&c)) {
      index = c.indexed.idx;
    } else {
      index = -2;
      rgb = static_cast<std::uint32_t>(c.rgb.red) << 16 | static_cast<std::uint32_t>(c.rgb.green) << 8 |
            c.rgb.blue;
    }
  };
  colour(cell.fg, out.fgIndex, out.fgRgb);
  colour(cell.bg, out.bgIndex, out.bgRgb);
  out.fg = AnsiOfPaletteEntry(out.fgIndex);
  out.bg = AnsiOfPaletteEntry(out.bgIndex);
  out.blink = cell.attrs.blink;
  out.bold = cell.attrs.bold;
  out.reverse = cell.attrs.reverse;
  return out;
}

int AnsiOfPaletteEntry(int index) {
  // The entries of the 256-colour palette that stand for the PC colours, and
  // the darker shades of green, cyan and light grey under bright white text.
  static constexpr int kEntries[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
  // PC colours have blue in bit 0 and red in bit 2, ANSI the reverse. Entry 124 stands at PC
  // colour 4 and so gives ANSI 1, red.
  static constexpr int kAnsiOfPc[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc)
    if (kEntries[pc] == index) return kAnsiOfPc[pc];
  // pc << 4 | 15 is the attribute of bright white text on background pc, such as 0x2F for green.
  // The index test lets -1 and -2 through unchanged.
  for (int pc = 0; pc < 8 && index >= 0; ++pc)
    if (ShadedBackgroundEntry(pc << 4 | 15) == index) return kAnsiOfPc[pc];
  return index;
}

bool WaitUntil(PtyTerminal& t, const std::function<bool()>& done, int timeoutMs) {
  std::uint64_t end = NowUs() + static_cast<std::uint64_t>(timeoutMs) * 1000u;
  for (;;) {
    // Tested before the clock, so a condition that already holds succeeds even with a timeout of
    // 0, and output from the last pump is still considered.
    if (done()) return true;
    std::uint64_t now = NowUs();
    if (now >= end) return false;
    // The 1 added keeps a remainder below a millisecond from becoming a zero wait: 300 us left
    // gives 1 ms. Slices end at 20 ms so that done() is tested again even without output.
    PumpPty(t, static_cast<int>(std::min<std::uint64_t>((end - now) / 1000u + 1, 20)));
  }
}

bool WaitForText(PtyTerminal& t, std::string_view text, int timeoutMs) {
  // Rows are joined by a newline, so text that wraps onto the next row is not found.
  return WaitUntil(t, [&] { return ScreenText(t).find(text) != std::string::npos; }, timeoutMs);
}

bool WaitForRowText(PtyTerminal& t, int row, std::string_view text, int timeoutMs) {
  return WaitUntil(t, [&] { return RowText(t, row).find(text) != std::string::npos; }, timeoutMs);
}

bool WaitForTextGone(PtyTerminal& t, std::string_view text, int timeoutMs) {
  // Succeeds at once if the text has not appeared yet, so wait for it to appear first.
  return WaitUntil(t, [&] { return ScreenText(t).find(text) == std::string::npos; }, timeoutMs);
}

void ReadFor(PtyTerminal& t, int ms) { (void)WaitUntil(t, [] { return false; }, ms); }

bool WaitForQuiet(PtyTerminal& t, int quietMs, int timeoutMs) {
  std::uint64_t end = NowUs() + static_cast<std::uint64_t>(timeoutMs) * 1000u;
  // What is already waiting in the terminal counts as output, however long
  // a loaded machine took to let us read it.
  while (NowUs() < end && PumpPty(t, 0)) {
  }
  for (;;) {
    std::uint64_t now = NowUs();
    // Silence is counted from the last read that brought output, not from this call: with quietMs
    // 30 and output last read 40 ms ago, it returns at once.
    if (now - t.lastOutputUs >= static_cast<std::uint64_t>(quietMs) * 1000u) return true;
    if (now >= end) return false;
    PumpPty(t, 5);
  }
}

void ResizePty(PtyTerminal& t, int rows, int cols) {
  t.rows = rows;
  t.cols = cols;
  vterm_set_size(t.vt, rows, cols);
  vterm_screen_flush_damage(t.screen);
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  // A changed size makes the kernel send SIGWINCH to the foreground process group; libvterm
  // already has the new size when the redraw is read.
  ioctl(t.fd, TIOCSWINSZ, &ws);
}

void SignalPty(PtyTerminal& t, int sig) {
  // After reaping, the pid may belong to another process, so no signal is sent.
  if (t.pid > 0 && !t.exited) kill(t.pid, sig);
}

bool WaitForExit(PtyTerminal& t, int timeoutMs) {
  std::uint64_t end = NowUs() + static_cast<std::uint64_t>(timeoutMs) * 1000u;
  for (;;) {
    Reap(t, false);
    if (t.exited) {
      // What it wrote last is still in the pty.
      while (PumpPty(t, 0)) {
      }
      return true;
    }
    if (NowUs() >= end) return false;
    // Reading must go on during the wait: a program blocked on a full pty could not reach its end.
    PumpPty(t, 10);
  }
}

int KittyFlagsPushed(const PtyTerminal& t) {
  // Replays pushes and pops in output order. ESC [ > 1 u raises the depth to 1, ESC [ < u takes
  // one away, and ESC [ < 5 u stops at 0.
  int depth = 0;
  const std::string& s = t.output;
  for (std::size_t p = s.find("\x1b["); p != std::string::npos; p = s.find("\x1b[", p + 1)) {
    if (p + 2 >= s.size() || (s[p + 2] != '>' && s[p + 2] != '<')) continue;
    std::size_t q = p + 3;
    // -1 marks a missing number, which a pop counts as 1, unlike a written 0.
    int n = -1;
    while (q < s.size() && s[q] >= '0' && s[q] <= '9') n = (n < 0 ? 0 : n * 10) + (s[q++] - '0');
    if (q >= s.size() || s[q] != 'u') continue;
    if (s[p + 2] == '>')
      ++depth;
    else
      depth = std::max(0, depth - (n < 0 ? 1 : n));
  }
  return depth;
}

std::string TerminalLeftRestored(const PtyTerminal& t) {
  // Findings are appended, so one result names them all. It judges output already read, so call it
  // after WaitForExit has drained the pty.
  std::string why;
  if (t.altScreen) why += "still on the alternate screen; ";
  if (!t.cursorVisible) why += "cursor hidden; ";
  if (t.mouseMode != 0) why += "mouse reporting on; ";
  if (KittyFlagsPushed(t) != 0) why += "kitty keyboard flags left pushed; ";
  termios tio{};
  if (t.fd >= 0 && tcgetattr(t.fd, &tio) == 0) {
    if (!(tio.c_lflag & ICANON)) why += "line editing off; ";
    if (!(tio.c_lflag & ECHO)) why += "echo off; ";
    if (!(tio.c_lflag & ISIG)) why += "signal keys off; ";
    if (!(tio.c_iflag & ICRNL)) why += "CR translation off; ";
    if (!(tio.c_oflag & OPOST)) why += "output processing off; ";
  }
  // Colours back to the default: the last SGR the program wrote resets them.
  std::size_t lastSgr = std::string::npos;
  // Parameters may be digits and semicolons alone, so ESC [ ? 25 h stops at the '?' and is passed
  // over. A program that wrote no SGR at all passes.
  for (std::size_t p = t.output.find("\x1b["); p != std::string::npos; p = t.output.find("\x1b[", p + 1)) {
    std::size_t q = p + 2;
    while (q < t.output.size() && ((t.output[q] >= '0' && t.output[q] <= '9') || t.output[q] == ';')) ++q;
    if (q < t.output.size() && t.output[q] == 'm') lastSgr = p;
  }
  if (lastSgr != std::string::npos && t.output.compare(lastSgr, 4, "\x1b[0m") != 0 &&
      t.output.compare(lastSgr, 3, "\x1b[m") != 0)
    why += "colours not reset; ";
  if (t.palette != t.paletteAtStart) why += "palette left changed; ";
  return why;
}

std::filesystem::path BuiltProgram(const std::string& name) {
  // The tests directory is tried first. If neither path exists, the first is returned anyway, and
  // a start with it ends in status 127.
  std::filesystem::path dir = TALLY_BINARY_DIR;
  for (const auto& p : {dir / "tests" / name, dir / name})
    if (std::filesystem::exists(p)) return p;
  return dir / "tests" / name;
}

}  // namespace tally::testing
