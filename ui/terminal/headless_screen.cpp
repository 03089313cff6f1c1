#include "ui/terminal/headless_screen.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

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
  std::uint64_t lastInputMs = 0;
  int idleLimitMs = 60000;
  int framesPresented = 0;
  bool bareAlt = false;
  bool sixteenColours = true;
  bool directColour = false;
  int fade = 100;
  int lastWaitMs = 0;
};
HeadlessState headless;

void ResetFrame(ScreenImage& img) {
  for (Cell& c : img.cells) c = Cell{' ', 0x07};
}

std::uint64_t DelayEnd(const Scripted& s) {
  const std::uint64_t from = s.pushedAtMs > headless.lastInputMs ? s.pushedAtMs : headless.lastInputMs;
  return from + static_cast<std::uint64_t>(s.input.row);
}

}  // namespace

void HeadlessReset() {
  headless = HeadlessState{};
  ResetFrame(headless.frame);
}

void HeadlessPush(const InputEvent& e) { headless.queue.push_back(Scripted{e, headless.clockMs}); }

void HeadlessPushKey(std::uint16_t key, std::uint8_t mods) { HeadlessPush(KeyInput(key, mods)); }

void HeadlessPushText(std::string_view cp437) {
  for (char ch : cp437) HeadlessPushKey(static_cast<std::uint8_t>(ch));
}

void HeadlessPushClick(int row, int col) {
  HeadlessPush(MouseInput(MouseAction::Press, row, col));
  HeadlessPush(MouseInput(MouseAction::Release, row, col));
}

void HeadlessPushDelay(int ms) {
  if (ms <= 0) return;
  InputEvent e;
  e.kind = InputKind::None;
  e.row = ms;
  HeadlessPush(e);
}

void HeadlessPushStep(std::function<void()> step) {
  Scripted s{InputEvent{}, headless.clockMs, std::move(step)};
  headless.queue.push_back(std::move(s));
}

void HeadlessSetIdleLimit(int ms) { headless.idleLimitMs = ms < 0 ? 0 : ms; }

std::size_t HeadlessPending() { return headless.queue.size(); }

void HeadlessSetBareAlt(bool reported) { headless.bareAlt = reported; }

void HeadlessSetColours(bool sixteen, bool direct) {
  headless.sixteenColours = sixteen;
  headless.directColour = direct;
}

int HeadlessFadeLevel() { return headless.fade; }
std::uint64_t HeadlessClockMs() { return headless.clockMs; }

const ScreenImage& HeadlessFrame() { return headless.frame; }
CursorState HeadlessCursor() { return headless.cursor; }

std::string HeadlessText(int row, int col, int width) {
  std::string out;
  if (row < 1 || row > kScreenRows) return out;
  for (long long c = col; c < static_cast<long long>(col) + width; ++c) {
    if (c < 1 || c > kScreenCols) continue;
    out.push_back(static_cast<char>(headless.frame.at(row, static_cast<int>(c)).ch));
  }
  return out;
}

std::string HeadlessRowText(int row) { return HeadlessText(row, 1, kScreenCols); }

std::uint8_t HeadlessAttr(int row, int col) {
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return 0;
  return headless.frame.at(row, col).attr;
}

int HeadlessFramesPresented() { return headless.framesPresented; }

void HeadlessPresent(const ScreenImage& frame, const CursorState& cursor) {
  headless.frame = frame;
  headless.cursor = cursor;
  ++headless.framesPresented;
}

std::uint64_t HeadlessMilliseconds() { return headless.clockMs; }
bool HeadlessReportsBareAlt() { return headless.bareAlt; }
bool HeadlessHasSixteenColours() { return headless.sixteenColours; }
bool HeadlessHasDirectColour() { return headless.directColour; }
void HeadlessSetFade(int percent) { headless.fade = percent < 0 ? 0 : (percent > 100 ? 100 : percent); }

void HeadlessPause(int ms) {
  if (ms > 0) headless.clockMs += static_cast<std::uint64_t>(ms);
}

int HeadlessLastWaitMs() { return headless.lastWaitMs; }

bool HeadlessInputWaiting(int ms) {
  const std::uint64_t deadline = headless.clockMs + static_cast<std::uint64_t>(ms < 0 ? 0 : ms);
  while (!headless.queue.empty()) {
    const Scripted& head = headless.queue.front();
    if (head.input.kind != InputKind::None) return true;
    const std::uint64_t end = DelayEnd(head);
    if (end > deadline) break;
    if (end > headless.clockMs) headless.clockMs = end;
    headless.lastInputMs = headless.clockMs;
    headless.queue.pop_front();
  }
  headless.clockMs = deadline;
  return false;
}

bool HeadlessPoll(InputEvent& out, int timeoutMs) {
  headless.lastWaitMs = timeoutMs;
  const bool forever = timeoutMs < 0;
  const std::uint64_t deadline =
      forever ? UINT64_MAX : headless.clockMs + static_cast<std::uint64_t>(timeoutMs);
  for (;;) {
    if (headless.queue.empty()) {
      // Nothing more is scripted: the wait passes, and once the program has
      // waited long enough for more the test has seen what it scripted.
      headless.clockMs = forever ? headless.lastInputMs + static_cast<std::uint64_t>(headless.idleLimitMs)
                                 : deadline;
      if (headless.clockMs - headless.lastInputMs >= static_cast<std::uint64_t>(headless.idleLimitMs))
        throw HeadlessScriptEnded();
      return false;
    }
    const Scripted& head = headless.queue.front();
    if (head.input.kind == InputKind::None) {
      const std::uint64_t end = DelayEnd(head);
      if (end > deadline) {
        headless.clockMs = deadline;
        return false;
      }
      if (end > headless.clockMs) headless.clockMs = end;
      headless.lastInputMs = headless.clockMs;
      const std::function<void()> step = std::move(headless.queue.front().step);
      headless.queue.pop_front();
      if (step) step();
      continue;
    }
    out = head.input;
    headless.queue.pop_front();
    headless.lastInputMs = headless.clockMs;
    return true;
  }
}

}  // namespace tally
