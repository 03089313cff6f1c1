/*
 * Plays the part of a screen and keyboard without either: scripted input waits in a queue,
 * presented frames are kept for reading back, and time is a counter that advances only inside the
 * poll. The push functions fill the queue, HeadlessPoll drains it in order and moves the clock
 * over delays and timeouts, and HeadlessPresent stores the latest frame and cursor for the reading
 * functions. All of them share one global state, which HeadlessReset clears, so it belongs before
 * a script is pushed and not after.
 */
#include "ui/headless_screen.h"

#include <deque>

#include "ui/display.h"

namespace tally {

namespace {
// A delay entry in the queue is an InputEvent of kind None whose row holds the
// milliseconds the user waits.
struct HeadlessState {
  std::deque<InputEvent> queue;
  ScreenImage frame;
  CursorState cursor;
  std::uint64_t clockMs = 0;
  std::uint64_t lastInputMs = 0;
  int idleLimitMs = 60000;
  int framesPresented = 0;
  bool bareAlt = false;
  std::uint64_t delayEndMs = 0;  // when the delay at the queue's head is over
  bool delayStarted = false;
};
HeadlessState headless;

ScreenImage BlankFrame() {
  ScreenImage img;
  for (Cell& c : img.cells) c = Cell{' ', 0x07};
  return img;
}
}  // namespace

void HeadlessReset() {
  headless = HeadlessState{};
  headless.frame = BlankFrame();
}

void HeadlessPush(const InputEvent& e) { headless.queue.push_back(e); }

void HeadlessPushKey(std::uint16_t key, std::uint8_t mods) { HeadlessPush(KeyInput(key, mods)); }

void HeadlessPushText(std::string_view cp437) {
  // The cast to an unsigned byte keeps characters above 127 in the range 128 to 255; where char is
  // signed, byte 0x82 would otherwise become key 0xFF82.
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

// A limit of 0 ends the script at the first poll that finds the queue empty.
void HeadlessSetIdleLimit(int ms) { headless.idleLimitMs = ms < 0 ? 0 : ms; }

std::size_t HeadlessPending() { return headless.queue.size(); }

void HeadlessSetBareAlt(bool reported) { headless.bareAlt = reported; }

const ScreenImage& HeadlessFrame() { return headless.frame; }
CursorState HeadlessCursor() { return headless.cursor; }

std::string HeadlessText(int row, int col, int width) {
  std::string out;
  if (row < 1 || row > kScreenRows) return out;
  // Columns off the screen are skipped, not padded, so the result can be shorter than width: col
  // -1 with width 5 gives columns 1 to 3.
  for (int c = col; c < col + width; ++c) {
    if (c < 1 || c > kScreenCols) continue;
    out.push_back(static_cast<char>(headless.frame.at(row, c).ch));
  }
  return out;
}

std::string HeadlessRowText(int row) { return HeadlessText(row, 1, kScreenCols); }

std::uint8_t HeadlessAttr(int row, int col) {
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return 0;
  return headless.frame.at(row, col).attr;
}

int HeadlessFramesPresented() { return headless.framesPresented; }

// The display's side of the headless screen.
void HeadlessPresent(const ScreenImage& frame, const CursorState& cursor) {
  headless.frame = frame;
  headless.cursor = cursor;
  ++headless.framesPresented;
}

std::uint64_t HeadlessMilliseconds() { return headless.clockMs; }

bool HeadlessReportsBareAlt() { return headless.bareAlt; }

bool HeadlessPoll(InputEvent& out, int timeoutMs) {
  if (timeoutMs < 0) timeoutMs = 0;
  const std::uint64_t deadline = headless.clockMs + static_cast<std::uint64_t>(timeoutMs);
  for (;;) {
    if (headless.queue.empty()) {
      // Nothing more is scripted: time passes as the program waits, and once
      // it has waited long enough the test is over.
      headless.clockMs = deadline;
      if (headless.clockMs - headless.lastInputMs >= static_cast<std::uint64_t>(headless.idleLimitMs))
        throw HeadlessScriptEnded();
      return false;
    }
    InputEvent& head = headless.queue.front();
    if (head.kind == InputKind::None) {
      // The end is fixed once, when a poll first reaches the delay, so short timeouts add up
      // instead of restarting it. With the clock at 1000, a 250 ms delay and timeouts of 100, two
      // polls return false at 1100 and 1200 and the third gets past it at 1250.
      if (!headless.delayStarted) {
        headless.delayStarted = true;
        headless.delayEndMs = headless.clockMs + static_cast<std::uint64_t>(head.row);
      }
      if (headless.delayEndMs > deadline) {
        headless.clockMs = deadline;
        return false;
      }
      headless.clockMs = headless.delayEndMs;
      headless.delayStarted = false;
      // A finished delay counts as input, so a long scripted wait does not use up the idle limit.
      headless.lastInputMs = headless.clockMs;
      headless.queue.pop_front();
      continue;
    }
    out = head;
    headless.queue.pop_front();
    headless.lastInputMs = headless.clockMs;
    return true;
  }
}

}  // namespace tally
