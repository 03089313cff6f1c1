#pragma once
// The kit's event wait and what feeds it: hot keys, the idle timer, the
// status-line clock and date.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/terminal/event_codes.h"
#include "ui/terminal/input_event.h"

namespace tally {

// Waits for the next event: the menus, then the current window's form, the
// hot keys and the plain keys have their say, in that order.
Event NextEvent();
// DOS key text: "" clears, one character, or "\0" + scan code for an extended key.
void SetHotKey(int id, std::string_view key);
void SetIdleTimer(int ticks);  // one tick is 1/18.2 s; 0 switches it off
// The idle timer of the clock on the status line, once a second.
inline constexpr int kTicksPerSecond = 18;
void ShowClock(int window, int row, int col, int attr, bool on);
void ShowDate(int window, int row, int col, int attr, bool on);
// The weekday's name beside the date, names[0] Sunday .. names[6]
// Saturday, drawn when it is switched on and again whenever the date
// changes (at midnight, or when the program sets the date).
void ShowWeekday(int window, int row, int col, int attr, const std::array<std::string, 7>& names, bool on);

// For polls that must not wait: true with the key when one is pending.
bool KeyPending(std::uint16_t& key);
// Discards one pending keystroke, if any.
void DiscardPendingKey();
// Waits up to ms (or until a key); true when a key ended the wait (the key is consumed).
bool WaitForKey(int ms);

// After a hang-up or termination signal (TerminationRequested, display.h)
// the program should save what is open, without dialogs, and end with status
// 128 + TerminationSignal(). From then on NextEvent returns Esc at once
// (after a short pause when asked again), so every dialog loop unwinds; a
// program still asking after about 20 seconds is ended here with that status.

// Redraws the status clock and date, composes and presents the frame.
void UpdateScreen();

}  // namespace tally
