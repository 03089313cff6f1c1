#pragma once
// What the kit's event wait reports: an event's code and the value it
// carries. Every layer of the kit makes or reads them.
#include <cstdint>

namespace tally::event {
inline constexpr int None = 0;
inline constexpr int OtherKey = 1;
inline constexpr int WindowScrollUp = 7;     // window scroll bar: line up
inline constexpr int WindowScrollDown = 8;   // line down
inline constexpr int WindowScrollPageUp = 9;
inline constexpr int WindowScrollPageDown = 10;
inline constexpr int ObjectActivated = 12;
inline constexpr int FocusMoved = 13;
inline constexpr int MenuChoice = 14;
inline constexpr int Enter = 15;
inline constexpr int Esc = 16;  // also a click on a window's close box
inline constexpr int Idle = 17;
inline constexpr int F1 = 18;
inline constexpr int HotKey = 19;
inline constexpr int NoOtherObject = 20;
inline constexpr int ScrollThumbV = 30, ScrollUpV = 31, ScrollDownV = 32;
inline constexpr int ScrollThumbH = 33, ScrollLeftH = 34, ScrollRightH = 35;
inline constexpr int ListMoved = 36, ListDoubleClick = 37;
// A left press inside the top window that no form object took, and a second
// one on the same row of that window soon after (a double click).
inline constexpr int WindowClick = 38, WindowDoubleClick = 39;
inline constexpr int Left = 101, Right = 102, Up = 103, Down = 104, PgUp = 105, PgDn = 106,
                     Home = 107, End = 108, Ins = 109, Del = 110, CtrlHome = 111, CtrlEnd = 112;
inline constexpr int RightButton = 200;
}  // namespace tally::event

namespace tally {

struct Event {
  int code = event::None;
  // What the code reports: the key of OtherKey (0 for a click on a focused
  // user area), the object of ObjectActivated and FocusMoved, menu x 100 +
  // item of MenuChoice, the hot key's id of HotKey, the list's selection of
  // ListMoved and ListDoubleClick, a scroll bar's new value of its events,
  // the window's image row of WindowClick and WindowDoubleClick; 0 for the
  // rest.
  int value = 0;
  // The key that brought the event; 0 when the mouse or the timer did.
  std::uint16_t key = 0;
};

}  // namespace tally
