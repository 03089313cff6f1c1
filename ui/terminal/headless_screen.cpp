/*
 * Plays a scripted user against the kit in virtual time and keeps what the kit shows for a test to
 * read back. Tests push inputs, delays and steps onto one queue; HeadlessPoll takes them off in
 * order, moving the clock instead of sleeping. Presented frames replace the stored one, while the
 * set of glyph attributes grows until the next reset. All of it sits in one shared state, so a
 * test starts with HeadlessReset to lose what an earlier one left.
 */
#include "ui/terminal/headless_screen.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

#include "ui/terminal/display.h"

namespace tally {

namespace {

// A scripted delay is an entry of kind None whose row holds the milliseconds
// the user waits, counted from the later of the previous input and the push.
// A scripted step is a delay of 0 ms with a test's own action.
struct Scripted {
  InputEvent input;
  std::uint64_t pushedAtMs = 0;
  std::function<void()> step;
};

struct HeadlessState {
  std::deque<Scripted> queue;
  ScreenImage frame;
  CursorState cursor;
  std::uint64_t clockMs = 0;
  // The clock when the last queue entry was used up, finished delays included; both the next delay
  // and the idle limit count from here.
  std::uint64_t lastInputMs = 0;
  int idleLimitMs = 60000;
  int framesPresented = 0;
  std::bitset<256> glyphAttributes;
  bool bareAlt = false;
  bool sixteenColours = true;
  bool directColour = false;
  int fade = 100;
  int lastWaitMs = 0;
};
HeadlessState& Headless() {
  static HeadlessState state;
  return state;
}

void ResetFrame(ScreenImage& img) {
  for (Cell& c : img.cells) c = Cell{' ', 0x07};
}

// A delay of 500 pushed at 0 ends at 700 if the previous input was read at 200; pushed at 1000
// after that same input, it ends at 1500.
std::uint64_t DelayEnd(const Scripted& s) {
  HeadlessState& h = Headless();
  const std::uint64_t from = s.pushedAtMs > h.lastInputMs ? s.pushedAtMs : h.lastInputMs;
  return from + static_cast<std::uint64_t>(s.input.row);
}

}  // namespace

void HeadlessReset() {
  HeadlessState& h = Headless();
  h = HeadlessState{};
  ResetFrame(h.frame);
}

void HeadlessPush(const InputEvent& e) { Headless().queue.push_back(Scripted{e, Headless().clockMs}); }

void HeadlessPushKey(std::uint16_t key, std::uint8_t mods) { HeadlessPush(KeyInput(key, mods)); }

void HeadlessPushText(std::string_view cp437) {
  // The cast keeps a character above 0x7F from being sign-extended where char is signed: 0x82
  // would otherwise become key 0xFF82.
  for (char ch : cp437) HeadlessPushKey(static_cast<std::uint8_t>(ch));
}

void HeadlessPushClick(int row, int col) {
  HeadlessPush(MouseInput(MouseAction::Press, row, col));
  HeadlessPush(MouseInput(MouseAction::Release, row, col));
}

void HeadlessPushDelay(int ms) {
  // A negative wait must not get into the queue: DelayEnd converts it to unsigned.
  if (ms <= 0) return;
  InputEvent e;
  e.kind = InputKind::None;
  e.row = ms;
  HeadlessPush(e);
}

void HeadlessPushStep(std::function<void()> step) {
  HeadlessState& h = Headless();
  Scripted s{InputEvent{}, h.clockMs, std::move(step)};
  h.queue.push_back(std::move(s));
}

// With a limit of 0, the first HeadlessPoll that finds the queue empty throws.
void HeadlessSetIdleLimit(int ms) { Headless().idleLimitMs = ms < 0 ? 0 : ms; }

std::size_t HeadlessPending() { return Headless().queue.size(); }

void HeadlessSetBareAlt(bool reported) { Headless().bareAlt = reported; }

void HeadlessSetColours(bool sixteen, bool direct) {
  HeadlessState& h = Headless();
  h.sixteenColours = sixteen;
  h.directColour = direct;
}

int HeadlessFadeLevel() { return Headless().fade; }
std::uint64_t HeadlessClockMs() { return Headless().clockMs; }

const ScreenImage& HeadlessFrame() { return Headless().frame; }
CursorState HeadlessCursor() { return Headless().cursor; }

std::string HeadlessText(int row, int col, int width) {
  std::string out;
  if (row < 1 || row > kScreenRows) return out;
  // Counted in long long so that col + width cannot overflow. Columns off the screen are skipped,
  // not padded: column 79 with width 5 gives two characters.
  for (long long c = col; c < static_cast<long long>(col) + width; ++c) {
    if (c < 1 || c > kScreenCols) continue;
    out.push_back(static_cast<char>(Headless().frame.at(row, static_cast<int>(c)).ch));
  }
  return out;
}

std::string HeadlessRowText(int row) { return HeadlessText(row, 1, kScreenCols); }

std::uint8_t HeadlessAttr(int row, int col) {
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return 0;
  return Headless().frame.at(row, col).attr;
}

int HeadlessFramesPresented() { return Headless().framesPresented; }

void HeadlessPresent(const ScreenImage& frame, const CursorState& cursor) {
  HeadlessState& h = Headless();
  h.frame = frame;
  h.cursor = cursor;
  ++h.framesPresented;
  // Blanks show no foreground, so their attributes are left out.
  for (const Cell& c : frame.cells)
    if (c.ch != ' ' && c.ch != 0x00 && c.ch != 0xFF) h.glyphAttributes.set(c.attr);
}

std::bitset<256> HeadlessGlyphAttributes() { return Headless().glyphAttributes; }

std::uint64_t HeadlessMilliseconds() { return Headless().clockMs; }
bool HeadlessReportsBareAlt() { return Headless().bareAlt; }
bool HeadlessHasSixteenColours() { return Headless().sixteenColours; }
bool HeadlessHasDirectColour() { return Headless().directColour; }
void HeadlessSetFade(int percent) { Headless().fade = percent < 0 ? 0 : (percent > 100 ? 100 : percent); }

// The queue and lastInputMs stay as they are, so paused time counts towards a pending delay and
// towards the idle limit.
void HeadlessPause(int ms) {
  if (ms > 0) Headless().clockMs += static_cast<std::uint64_t>(ms);
}

int HeadlessLastWaitMs() { return Headless().lastWaitMs; }

bool HeadlessInputWaiting(int ms) {
  HeadlessState& h = Headless();
  const std::uint64_t deadline = h.clockMs + static_cast<std::uint64_t>(ms < 0 ? 0 : ms);
  while (!h.queue.empty()) {
    const Scripted& head = h.queue.front();
    if (head.input.kind != InputKind::None) return true;
    const std::uint64_t end = DelayEnd(head);
    // The delay stays queued and keeps its end: one ending at 250 with a deadline of 100 still
    // ends at 250 in a later wait.
    if (end > deadline) break;
    if (end > h.clockMs) h.clockMs = end;
    h.lastInputMs = h.clockMs;
    h.queue.pop_front();
  }
  h.clockMs = deadline;
  return false;
}

bool HeadlessPoll(InputEvent& out, int timeoutMs) {
  HeadlessState& h = Headless();
  h.lastWaitMs = timeoutMs;
  const bool forever = timeoutMs < 0;
  const std::uint64_t deadline =
      forever ? UINT64_MAX : h.clockMs + static_cast<std::uint64_t>(timeoutMs);
  for (;;) {
    if (h.queue.empty()) {
      // Nothing more is scripted: the wait passes, and once the program has
      // waited long enough for more the test has seen what it scripted.
      h.clockMs = forever ? h.lastInputMs + static_cast<std::uint64_t>(h.idleLimitMs)
                                 : deadline;
      // Short waits add up: with the 60000 ms limit, polls of 1000 ms begun right after an input
      // throw on the 60th. An endless wait jumps straight to the limit and throws. A poll with
      // timeout 0 leaves the clock alone, so repeating it never gets there.
      if (h.clockMs - h.lastInputMs >= static_cast<std::uint64_t>(h.idleLimitMs))
        throw HeadlessScriptEnded();
      return false;
    }
    const Scripted& head = h.queue.front();
    if (head.input.kind == InputKind::None) {
      const std::uint64_t end = DelayEnd(head);
      if (end > deadline) {
        h.clockMs = deadline;
        return false;
      }
      // The clock only moves forward; a HeadlessPause may already have carried it past the end of
      // the delay.
      if (end > h.clockMs) h.clockMs = end;
      h.lastInputMs = h.clockMs;
      // The step is moved out and its entry removed before it runs, because it may push more input
      // or reset the queue; head must not be used after the pop.
      const std::function<void()> step = std::move(h.queue.front().step);
      h.queue.pop_front();
      if (step) step();
      // A step that sends a hang-up wakes the wait, as the signal does.
      if (TerminationRequested()) return false;
      // The deadline stays the same, so one poll can pass several delays as long as they end in
      // time.
      continue;
    }
    // Copied before the pop, which destroys the entry head refers to. Waiting input is handed over
    // without moving the clock, even with timeout 0.
    out = head.input;
    h.queue.pop_front();
    h.lastInputMs = h.clockMs;
    return true;
  }
}

}  // namespace tally
