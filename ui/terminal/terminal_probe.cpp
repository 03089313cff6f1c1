// What the terminal is and what it can do: terminfo's entry for TERM, the
// user's character set, and the start-up questions with their answers.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ui/terminal/terminal_state.h"

namespace tally {
namespace {

constexpr std::string_view kKindQuery = "\x1b[>c";
constexpr std::string_view kKeyboardQuery = "\x1b[?u\x1b[c";
constexpr int kXtermKind = 41;  // the first number of xterm's CSI > c answer
constexpr int kPaletteEntries = 16;
// How much longer palette answers may come (over a slow link) before ESC ]
// counts as a key again; the device attributes' answer ends the wait sooner.
constexpr int kPaletteAnswerWaitMs = 5000;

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

}  // namespace

void AskTerminal(bool paletteMayBeAsked) {
  TerminalState& t = Terminal();
  t.xterm = std::getenv("XTERM_VERSION") != nullptr;
  if (t.xterm) {
    t.metaOn = true;
    WriteRaw(kMetaOn);
  }
  t.askedPalette = paletteMayBeAsked;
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
}

// The answers are taken whenever they come, among the keys: the first
// frame never waits for them. Only what depends on them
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

}  // namespace tally

// terminfo last: its header defines macros such as `lines` and `columns`.
#include <curses.h>
#include <term.h>

namespace tally {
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
}  // namespace tally
