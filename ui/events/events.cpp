// The event wait: present the screen, sleep until input or the next thing
// due (the status clock's next second, the idle timer), then offer the input
// to the menus, the form, the hot keys and the plain mapping in that order.
#include "ui/events/event_internals.h"
#include "ui/events/events.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/dos_clock.h"
#include "ui/forms/form_engine.h"
#include "ui/forms/form_slots.h"
#include "ui/menus/menu_slots.h"
#include "ui/menus/menus.h"
#include "ui/terminal/display.h"
#include "ui/terminal/key_codes.h"
#include "ui/windows/mouse_regions.h"
#include "ui/windows/window_internals.h"

namespace tally {

namespace {

constexpr int kMaxHotKeys = 20;
constexpr int kSliceMs = 50;  // between the Esc answers once termination is asked for
constexpr double kTicksPerSecond = 18.2;
constexpr int kTickMs = 55;
constexpr int kTicksPerClockSecond = 18;
constexpr int kTerminationGrace = 400;  // Esc answers after the request, 50 ms apart
constexpr int kDoubleClickMs = 500;     // the second press of a double click comes within this

struct StatusDisplay {
  bool on = false;
  int window = 0, row = 0, col = 0, attr = 0x07;
};

struct WeekdayDisplay {
  StatusDisplay at;
  std::array<std::string, 7> names;
  int shownDate = -1;  // the date its name was drawn for (year, month, day); -1 none yet
};

// The last press a window took as a click, to tell a double click by.
struct WindowPress {
  int window = 0;  // 0: none, or it already ended a double click
  int row = 0;
  std::uint64_t ms = 0;
};

struct EventState {
  int idleTicks = 0;
  std::array<std::uint16_t, kMaxHotKeys + 1> hotKeys{};  // 0 free
  StatusDisplay clock, date;
  WeekdayDisplay weekday;
  InputEvent lastInput;
  bool havePending = false;  // a key KeyPending read and nobody took yet
  InputEvent pending;
  bool swallowRelease = false;  // the press was the kit's own (close box, scroll bar, refused)
  int dragWindow = 0;           // a movable window being dragged by its top border
  int dragRowOffset = 0, dragColOffset = 0;
  int terminationAnswers = 0;
  WindowPress lastClick;
};
EventState& Events() {
  static EventState state;
  return state;
}

void WriteStatus(const StatusDisplay& d, const char* text) {
  if (!d.on) return;
  if (d.window == 0) {
    WriteText(d.row, d.col, d.attr, text);
  } else if (FindWindow(d.window) != nullptr) {
    PrintAtWindow(d.window, d.row, d.col, d.attr, text);
  }
}

void DrawClockAndDate() {
  char buf[32];
  if (WeekdayDisplay& w = Events().weekday; w.at.on) {
    const DosDate d = GetDate();
    const int date = (d.year * 100 + d.month) * 100 + d.day;
    if (date != w.shownDate && d.weekday >= 0 && d.weekday < 7) {
      WriteStatus(w.at, w.names[static_cast<std::size_t>(d.weekday)].c_str());
      w.shownDate = date;
    }
  }
  if (Events().date.on) {
    const DosDate d = GetDate();
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.month % 100, d.day % 100, d.year % 10000);
    WriteStatus(Events().date, buf);
  }
  if (Events().clock.on) {
    const DosTime t = GetTime();
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
    WriteStatus(Events().clock, buf);
  }
}

std::uint64_t IdleMs(int ticks) {
  return static_cast<std::uint64_t>(static_cast<double>(ticks) * 1000.0 / kTicksPerSecond + 0.5);
}

// Milliseconds until the status line next changes; -1 when nothing shown changes.
int StatusDueMs() {
  if (!Events().clock.on && !Events().date.on && !Events().weekday.at.on) return -1;
  const DosTime t = GetTime();
  const int intoSecond = (t.hundredths % 100) * 10;
  if (Events().clock.on) return 1000 - intoSecond;
  const int secondsLeft = 86400 - ((t.hour % 24) * 3600 + (t.minute % 60) * 60 + t.second % 60);
  return secondsLeft * 1000 - intoSecond;
}

// The wait for the next input: until the deadline `untilMs` (if any) or the
// status line's next change, whichever comes first; -1 sleeps until input.
int WaitUntilDue(bool deadline, std::uint64_t untilMs) {
  const int status = StatusDueMs();
  if (!deadline) return status;
  const std::uint64_t now = DisplayMilliseconds();
  const int left = now >= untilMs ? 0 : static_cast<int>(std::min<std::uint64_t>(untilMs - now, 1u << 30));
  if (status < 0 || left < status) return left;
  return status;
}

bool NextInput(InputEvent& in, int timeoutMs) {
  if (Events().havePending) {
    in = Events().pending;
    Events().havePending = false;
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

// With a modal window shown, only it and what lies above it (its pop-ups) take clicks.
bool RefusedByModal(int row, int col) {
  const std::vector<int>& shown = ShownWindows();
  int modalLevel = -1;
  for (int i = 0; i < static_cast<int>(shown.size()); ++i) {
    const Window* w = FindWindow(shown[static_cast<std::size_t>(i)]);
    if (w != nullptr && w->modal) modalLevel = i;
  }
  if (modalLevel < 0) return false;
  const int hit = WindowAtScreen(row, col);
  const auto it = std::find(shown.begin(), shown.end(), hit);
  return it == shown.end() || static_cast<int>(it - shown.begin()) < modalLevel;
}

bool IsLeftPress(const InputEvent& in) {
  return in.kind == InputKind::Mouse && in.action == MouseAction::Press &&
         in.button == MouseButton::Left;
}

// Moving a movable window by its top border; true when the input belonged to a move.
bool TakeWindowDrag(const InputEvent& in) {
  if (in.kind != InputKind::Mouse) return false;
  if (Events().dragWindow != 0) {
    Window* w = FindWindow(Events().dragWindow);
    if (w == nullptr || !w->shown) {
      Events().dragWindow = 0;
      return false;
    }
    if (in.action == MouseAction::Drag || in.action == MouseAction::Move) {
      const int row = std::clamp(in.row - Events().dragRowOffset, 1, kScreenRows);
      const int col = std::clamp(in.col - Events().dragColOffset, 1, kScreenCols);
      ShowWindow(Events().dragWindow, row, col, w->visibleRows, w->visibleCols);
      return true;
    }
    if (in.action == MouseAction::Release) {
      Events().dragWindow = 0;
      return true;
    }
    return false;
  }
  if (!IsLeftPress(in)) return false;
  const int h = TopWindow();
  const Window* w = FindWindow(h);
  if (w == nullptr || (w->flags & wflag::Movable) == 0 || w->frameType == 0) return false;
  if (in.row != w->row || in.col < w->col || in.col >= w->col + w->visibleCols) return false;
  if (WindowAtScreen(in.row, in.col) != h || WindowFurnitureAt(*w, in.row, in.col) != 0) return false;
  Events().dragWindow = h;
  Events().dragRowOffset = in.row - w->row;
  Events().dragColOffset = in.col - w->col;
  return true;
}

// A left press inside the top window: the image row pressed, as a double
// click when the press before it was one on that row soon enough. Code None
// for a press elsewhere.
Event WindowClick(const InputEvent& in, const WindowPress& before) {
  const int h = TopWindow();
  const Window* w = FindWindow(h);
  int row = 0, col = 0;
  if (w == nullptr || WindowAtScreen(in.row, in.col) != h || !ScreenToInside(*w, in.row, in.col, row, col))
    return {};
  const std::uint64_t now = DisplayMilliseconds();
  const bool twice = before.window == h && before.row == row && now - before.ms <= kDoubleClickMs;
  // After a double click a third press starts over.
  if (!twice) Events().lastClick = {.window = h, .row = row, .ms = now};
  return {.code = twice ? event::WindowDoubleClick : event::WindowClick, .value = row};
}

// Code None: the input gave nothing to report.
Event Dispatch(const InputEvent& in) {
  // Whatever takes a press, the one before it no longer begins a double click.
  const WindowPress before = IsLeftPress(in) ? std::exchange(Events().lastClick, {}) : WindowPress{};
  if (in.kind == InputKind::Mouse) {
    // A release that never came (dropped by a key poll) must not eat the next click's.
    if (in.action == MouseAction::Press) Events().swallowRelease = false;
    if (in.action == MouseAction::Release && Events().swallowRelease) {
      Events().swallowRelease = false;
      return {};
    }
    if (in.action == MouseAction::Press && RefusedByModal(in.row, in.col)) {
      Events().swallowRelease = true;
      return {};
    }
  }
  Event ev;
  if (MenuTakeInput(in, ev)) return ev;
  if (TakeWindowDrag(in)) return {};
  if (IsLeftPress(in)) {
    const int h = WindowAtScreen(in.row, in.col);
    if (const Window* w = FindWindow(h);
        w != nullptr && h != TopWindow() && (w->flags & wflag::ClickToFront) != 0)
      ShowWindow(h, w->row, w->col, w->visibleRows, w->visibleCols);
    if (h != 0 && h == TopWindow()) {
      if (const int furniture = WindowFurnitureAt(WindowAt(h), in.row, in.col); furniture != 0) {
        Events().swallowRelease = true;
        return {.code = furniture};
      }
    }
  }
  // "< Ok >" on a help page's status line closes it, like the close box, on release.
  if (in.kind == InputKind::Mouse && in.action == MouseAction::Release &&
      in.button == MouseButton::Left) {
    const MouseRegion* r = FindMouseRegion(in.row, in.col);
    if (r != nullptr && r->owner == region::HelpOk) return {.code = event::Esc};
  }
  if (FormTakeInput(in, ev)) return ev;
  if (IsLeftPress(in)) return WindowClick(in, before);
  // The wheel over a window with a scroll bar works its arrows.
  if (in.kind == InputKind::Mouse &&
      (in.action == MouseAction::WheelUp || in.action == MouseAction::WheelDown)) {
    const Window* w = FindWindow(TopWindow());
    if (w != nullptr && (w->flags & wflag::VerticalScrollBar) != 0 &&
        WindowAtScreen(in.row, in.col) == TopWindow())
      return {.code = in.action == MouseAction::WheelUp ? event::WindowScrollUp : event::WindowScrollDown};
  }
  if (in.kind == InputKind::Key) {
    for (int id = 1; id <= kMaxHotKeys; ++id) {
      const std::uint16_t hot = Events().hotKeys[static_cast<std::size_t>(id)];
      if (hot != 0 && hot == in.key) return {.code = event::HotKey, .value = id};
    }
    const int code = PlainKeyEvent(in.key);
    return {.code = code, .value = code == event::OtherKey ? in.key : 0};
  }
  if (in.kind == InputKind::Mouse && in.action == MouseAction::Press &&
      in.button == MouseButton::Right)
    return {.code = event::RightButton};
  return {};
}

// Once termination is asked for, every wait ends with Esc so the loops
// unwind to where the program saves; one that never ends is ended here.
Event TerminationEvent() {
  if (Events().terminationAnswers > 0) DisplayPause(kSliceMs);
  if (++Events().terminationAnswers > kTerminationGrace) {
    CloseDisplay();
    std::exit(128 + TerminationSignal());
  }
  return {.code = event::Esc};
}

}  // namespace

void ResetEvents() { Events() = EventState{}; }

void UpdateScreen() {
  DrawClockAndDate();
  ScreenImage frame;
  CursorState cursor;
  Compose(frame, cursor);
  PresentFrame(frame, cursor);
}

Event NextEvent() {
  if (TerminationRequested()) return TerminationEvent();
  const std::uint64_t start = DisplayMilliseconds();
  std::uint64_t due = start + IdleMs(Events().idleTicks);
  // An idle timer of a second or more falls on the status clock's seconds,
  // no earlier than a tick before it is due, so the two share one wake-up.
  if (const int status = StatusDueMs(); Events().clock.on && status >= 0 && Events().idleTicks >= kTicksPerClockSecond) {
    std::uint64_t second = start + static_cast<std::uint64_t>(status);
    while (second + kTickMs < due) second += 1000;
    due = second;
  }
  for (;;) {
    UpdateScreen();
    const int wait = WaitUntilDue(Events().idleTicks > 0, due);
    InputEvent in;
    if (NextInput(in, wait)) {
      Events().lastInput = in;
      if (Event ev = Dispatch(in); ev.code != event::None) {
        if (in.kind == InputKind::Key) ev.key = in.key;
        return ev;
      }
      continue;
    }
    if (TerminationRequested()) return TerminationEvent();
    // Pending input is always served first; the idle event fills a quiet moment.
    if (Events().idleTicks > 0 && DisplayMilliseconds() >= due) return {.code = event::Idle};
  }
}

void SetHotKey(int id, std::string_view k) {
  if (id < 1 || id > kMaxHotKeys) return;
  std::uint16_t code = 0;
  if (k.size() >= 2 && k[0] == '\0')
    code = Ext(static_cast<std::uint8_t>(k[1]));
  else if (!k.empty() && k[0] != '\0')
    code = static_cast<std::uint8_t>(k[0]);
  Events().hotKeys[static_cast<std::size_t>(id)] = code;
}

void SetIdleTimer(int ticks) { Events().idleTicks = std::max(ticks, 0); }

void ShowClock(int window, int row, int col, int attr, bool on) {
  Events().clock = {.on = on, .window = window, .row = row, .col = col, .attr = attr};
}

void ShowDate(int window, int row, int col, int attr, bool on) {
  Events().date = {.on = on, .window = window, .row = row, .col = col, .attr = attr};
}

void ShowWeekday(int window, int row, int col, int attr, const std::array<std::string, 7>& names, bool on) {
  Events().weekday = {.at = {.on = on, .window = window, .row = row, .col = col, .attr = attr}, .names = names};
}

bool KeyPending(std::uint16_t& k) {
  if (!Events().havePending) {
    InputEvent in;
    // Only keys count here; anything else that arrives meanwhile is dropped.
    while (PollInput(in, 0)) {
      if (in.kind == InputKind::Key) {
        Events().pending = in;
        Events().havePending = true;
        break;
      }
    }
  }
  if (!Events().havePending) return false;
  k = Events().pending.key;
  return true;
}

void DiscardPendingKey() {
  std::uint16_t k = 0;
  if (KeyPending(k)) Events().havePending = false;
}

bool WaitForKey(int ms) {
  const std::uint64_t end = DisplayMilliseconds() + static_cast<std::uint64_t>(std::max(ms, 0));
  for (;;) {
    UpdateScreen();
    if (TerminationRequested()) return false;  // a signal ends every wait at once
    InputEvent in;
    const int wait = WaitUntilDue(true, end);
    if (NextInput(in, wait) && in.kind == InputKind::Key) return true;
    if (DisplayMilliseconds() >= end || TerminationRequested()) return false;
  }
}

const InputEvent& LastInput() { return Events().lastInput; }

}  // namespace tally
