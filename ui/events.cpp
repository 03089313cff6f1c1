/*
 * Turns raw input into event codes. GetEvent redraws the screen, waits in slices of at most 50 ms
 * and hands what arrives to Dispatch, which offers it to the menus, the top window's furniture,
 * the form, the hot keys and the plain key mapping until one answers. Extra values, such as a hot
 * key's id, go into a table that a later GetEvent call reads by event code. A key that KeyPending
 * reads early waits in a single slot, which NextInput empties before it polls again.
 */
#include "ui/events.h"

#include <array>
#include <cstdio>
#include <string>

#include "platform/dos_clock.h"
#include "ui/display.h"
#include "ui/form_engine.h"
#include "ui/key_codes.h"
#include "ui/menus.h"
#include "ui/mouse_regions.h"
#include "ui/window_manager.h"

namespace tally {

namespace {

constexpr int kMaxHotKeys = 20;
constexpr int kSliceMs = 50;  // the status clock needs no finer steps

struct StatusDisplay {
  bool on = false;
  int window = 0, row = 0, col = 0, attr = 0x07;
};

struct EventState {
  int idleTicks = 0;
  // Indexed by id from 1 to 20, so element 0 stays unused.
  std::array<std::uint16_t, kMaxHotKeys + 1> hotKeys{};  // 0 free
  StatusDisplay clock, date;
  int helpScreen = 0;
  int lastEvent = 0;
  std::array<int, 256> detail{};
  std::uint16_t lastKey = 0;
  InputEvent lastInput;
  bool havePending = false;  // an input read by KeyPending, not yet taken
  InputEvent pending;
};
EventState events;

// PrintAt takes no window, so the target is selected for the print and the former window selected
// again if it still exists. Window 0 writes through WriteText instead, and a status whose window
// is gone is skipped.
void WriteStatus(const StatusDisplay& d, const std::string& text) {
  if (!d.on) return;
  if (d.window == 0) {
    WriteText(d.row, d.col, d.attr, text);
    return;
  }
  Window* w = FindWindow(d.window);
  if (w == nullptr) return;
  const int saved = CurrentWindow();
  SelectWindow(d.window);
  PrintAt(d.row, d.col, d.attr, text);
  if (FindWindow(saved) != nullptr) SelectWindow(saved);
}

void DrawClockAndDate() {
  if (events.date.on) {
    const DosDate d = GetDate();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.month % 100, d.day % 100, d.year % 10000);
    WriteStatus(events.date, buf);
  }
  if (events.clock.on) {
    const DosTime t = GetTime();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
    WriteStatus(events.clock, buf);
  }
}

// Converts at 18.2 ticks a second, and the added 0.5 rounds to the nearest millisecond: 91 ticks
// give 5000, 18 ticks give 989.
std::uint64_t IdleMs(int ticks) {
  return static_cast<std::uint64_t>(static_cast<double>(ticks) * 1000.0 / 18.2 + 0.5);
}

bool NextInput(InputEvent& in, int timeoutMs) {
  if (events.havePending) {
    in = events.pending;
    events.havePending = false;
    return true;
  }
  return PollInput(in, timeoutMs);
}

int PlainKeyEvent(std::uint16_t k) {
  switch (k) {
    case key::Enter: return event::Enter;
    case key::Esc: return event::Esc;
    case key::F1: return event::F1;
    case key::Left: return event::Left;
    case key::Right: return event::Right;
    case key::Up: return event::Up;
    case key::Down: return event::Down;
    case key::PgUp: return event::PgUp;
    case key::PgDn: return event::PgDn;
    case key::Home: return event::Home;
    case key::End: return event::End;
    case key::Ins: return event::Ins;
    case key::Del: return event::Del;
    case key::CtrlHome: return event::CtrlHome;
    case key::CtrlEnd: return event::CtrlEnd;
    default: return event::OtherKey;
  }
}

// The top window's own furniture: close box and scroll bar. 0 when the click is elsewhere.
int WindowFurnitureEvent(const InputEvent& in) {
  const int h = WindowAtScreen(in.row, in.col);
  const Window* w = FindWindow(h);
  if (w == nullptr || h != TopWindow()) return 0;
  const bool framed = w->frameType != 0;
  // The close box is three columns of the top border: with the window at column 10, columns 11 to
  // 13.
  if (framed && (w->flags & wflag::CloseBox) != 0 && in.row == w->row && in.col >= w->col + 1 &&
      in.col <= w->col + 3)
    return event::Esc;
  if ((w->flags & wflag::VerticalScrollBar) != 0 && in.col == w->col + w->visibleCols - 1) {
    const int f = framed ? 1 : 0;
    const int first = w->row + f, last = w->row + w->visibleRows - 1 - f;
    // The two arrows need a row each; a shorter bar takes no clicks.
    if (last - first < 1) return 0;
    if (in.row == first) return event::WindowScrollUp;
    if (in.row == last) return event::WindowScrollDown;
    if (in.row > first && in.row < last) {
      const int track = last - first - 1;
      const int insideRows = w->visibleRows - 2 * f;
      const int maxView = std::max(0, w->imageRows - insideRows);
      // Scales viewRow to 0..track - 1, with maxView / 2 added for rounding. With track 10 and
      // maxView 40, viewRow 20 gives (180 + 20) / 40 = 5 and viewRow 40 gives 9. A press on the
      // thumb itself matches neither test below and returns 0.
      const int thumb = maxView == 0 ? 0 : (w->viewRow * (track - 1) + maxView / 2) / maxView;
      const int thumbRow = first + 1 + thumb;
      if (in.row < thumbRow) return event::WindowScrollPageUp;
      if (in.row > thumbRow) return event::WindowScrollPageDown;
    }
  }
  return 0;
}

// A click outside the modal window on top is refused.
bool RefusedByModal(const InputEvent& in) {
  const Window* top = FindWindow(TopWindow());
  if (top == nullptr || !top->modal) return false;
  return WindowAtScreen(in.row, in.col) != TopWindow();
}

// 0: the input gave nothing to report.
int Dispatch(const InputEvent& in) {
  // Tested ahead of the menus, so mouse input outside a modal top window gets no further; keys
  // pass.
  if (in.kind == InputKind::Mouse && RefusedByModal(in)) return 0;
  int ev = 0;
  // A true result ends the dispatch even when ev is 0, so the menus can use up input without
  // reporting an event. FormTakeInput below works the same way.
  if (MenuTakeInput(in, ev)) return ev;
  if (in.kind == InputKind::Mouse && in.action == MouseAction::Press &&
      in.button == MouseButton::Left) {
    const int h = WindowAtScreen(in.row, in.col);
    if (const Window* w = FindWindow(h);
        w != nullptr && h != TopWindow() && (w->flags & wflag::ClickToFront) != 0) {
      // The window is shown again at its own place and size, before the furniture test, which
      // looks at whichever window is then on top.
      ShowWindow(h, w->row, w->col, w->visibleRows, w->visibleCols);
    }
    if (const int fe = WindowFurnitureEvent(in); fe != 0) return fe;
  }
  if (FormTakeInput(in, ev)) return ev;
  if (in.kind == InputKind::Key) {
    events.lastKey = in.key;
    // Hot keys come before the plain mapping, so one set to F1 reports HotKey instead of F1. If
    // two ids hold the same key, the lower id wins.
    for (int id = 1; id <= kMaxHotKeys; ++id) {
      if (events.hotKeys[static_cast<std::size_t>(id)] != 0 &&
          events.hotKeys[static_cast<std::size_t>(id)] == in.key) {
        SetEventDetail(event::HotKey, id);
        return event::HotKey;
      }
    }
    const int plain = PlainKeyEvent(in.key);
    if (plain == event::OtherKey) SetEventDetail(event::OtherKey, in.key);
    return plain;
  }
  if (in.kind == InputKind::Mouse && in.action == MouseAction::Press &&
      in.button == MouseButton::Right)
    return event::RightButton;
  return 0;
}

}  // namespace

void ResetEvents() {
  events = EventState{};
}

void UpdateScreen() {
  // The status texts must be written before Compose, or this frame would lack them.
  DrawClockAndDate();
  ScreenImage frame;
  CursorState cursor;
  Compose(frame, cursor);
  PresentFrame(frame, cursor);
}

int GetEvent(int n) {
  // A positive n only looks up the detail stored for that event code, 0 when out of range; 0 or
  // less waits for an event.
  if (n > 0) {
    if (n < static_cast<int>(events.detail.size())) return events.detail[static_cast<std::size_t>(n)];
    return 0;
  }
  // Taken once per call, so the idle period starts anew with each wait, while input that reports
  // nothing does not extend it.
  const std::uint64_t start = DisplayMilliseconds();
  for (;;) {
    UpdateScreen();
    int wait = kSliceMs;
    if (events.idleTicks > 0) {
      const std::uint64_t due = start + IdleMs(events.idleTicks);
      const std::uint64_t now = DisplayMilliseconds();
      if (now >= due) {
        // Pending input is served first; the idle event only fills a quiet moment.
        InputEvent in;
        if (NextInput(in, 0)) {
          events.lastInput = in;
          if (const int ev = Dispatch(in); ev != 0) {
            events.lastEvent = ev;
            return ev;
          }
          // Input that gave no event leads to another poll, so Idle is reported only once a poll
          // finds nothing.
          continue;
        }
        events.lastEvent = event::Idle;
        return event::Idle;
      }
      // Never sleeps past the deadline: with 20 ms left the wait is 20, with 300 left it is 50.
      wait = static_cast<int>(std::min<std::uint64_t>(due - now, kSliceMs));
    }
    InputEvent in;
    if (!NextInput(in, wait)) continue;
    events.lastInput = in;
    if (const int ev = Dispatch(in); ev != 0) {
      events.lastEvent = ev;
      return ev;
    }
  }
}

void SetEventDetail(int eventCode, int value) {
  if (eventCode > 0 && eventCode < static_cast<int>(events.detail.size()))
    events.detail[static_cast<std::size_t>(eventCode)] = value;
}

// A leading zero byte marks an extended key whose code is in the second byte; a single byte is a
// plain key. An empty string, or a longer one without the zero, stores 0 and so frees the slot.
void SetHotKey(int id, std::string_view k) {
  if (id < 1 || id > kMaxHotKeys) return;
  std::uint16_t code = 0;
  if (k.size() >= 2 && k[0] == '\0')
    code = Ext(static_cast<std::uint8_t>(k[1]));
  else if (k.size() == 1)
    code = static_cast<std::uint8_t>(k[0]);
  events.hotKeys[static_cast<std::size_t>(id)] = code;
}

void SetIdleTimer(int ticks) { events.idleTicks = ticks < 0 ? 0 : ticks; }

void ShowClock(int window, int row, int col, int attr, bool on) {
  events.clock = StatusDisplay{on, window, row, col, attr};
}

void ShowDate(int window, int row, int col, int attr, bool on) {
  events.date = StatusDisplay{on, window, row, col, attr};
}

int CurrentHelpScreen() { return events.helpScreen; }
void SetCurrentHelpScreen(int screen) { events.helpScreen = screen; }

// Peeks: the key stays in the slot for the next reader. Mouse input met while looking for a key is
// dropped.
bool KeyPending(std::uint16_t& k) {
  if (!events.havePending) {
    InputEvent in;
    while (PollInput(in, 0)) {
      if (in.kind == InputKind::Key) {
        events.pending = in;
        events.havePending = true;
        break;
      }
    }
  }
  if (!events.havePending) return false;
  k = events.pending.key;
  return true;
}

// Removes at most one key, polling for it if the slot is empty.
void DiscardPendingKey() {
  std::uint16_t k = 0;
  if (KeyPending(k)) events.havePending = false;
}

// Keys taken here bypass Dispatch, so menus, form and hot keys do not see them. A negative ms
// counts as 0, which still gives one redraw and one check for a key.
bool WaitForKey(int ms) {
  const std::uint64_t end = DisplayMilliseconds() + static_cast<std::uint64_t>(ms < 0 ? 0 : ms);
  for (;;) {
    UpdateScreen();
    std::uint16_t k = 0;
    if (KeyPending(k)) {
      events.havePending = false;
      events.lastKey = k;
      return true;
    }
    const std::uint64_t now = DisplayMilliseconds();
    // Tested after KeyPending, so a key already waiting at the deadline still counts.
    if (now >= end) return false;
    InputEvent in;
    if (PollInput(in, static_cast<int>(std::min<std::uint64_t>(end - now, kSliceMs))) &&
        in.kind == InputKind::Key) {
      events.lastKey = in.key;
      return true;
    }
  }
}

// Holds the last key that reached the hot key stage of Dispatch or ended WaitForKey; one the menus
// or the form took is not recorded.
std::uint16_t LastKey() { return events.lastKey; }
// Set before Dispatch runs, so it includes input that gave no event; Idle leaves it unchanged.
const InputEvent& LastInput() { return events.lastInput; }

}  // namespace tally
