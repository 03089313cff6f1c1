#pragma once
// Keys as the DOS keyboard reported them: a code below 256 is a code page 437
// character (13 Enter, 27 Esc, 9 Tab, 8 Backspace, 21 Ctrl-U, 25 Ctrl-Y);
// kExtended + a scan code is an extended key, the "0, scan" pair of INKEY$.
#include <cstdint>

namespace tally {

inline constexpr std::uint16_t kExtended = 0x100;
constexpr std::uint16_t Ext(int scan) { return static_cast<std::uint16_t>(kExtended + scan); }

namespace key {
inline constexpr std::uint16_t Backspace = 8, Tab = 9, Enter = 13, Esc = 27, Space = 32;
inline constexpr std::uint16_t CtrlC = 3, CtrlU = 21, CtrlY = 25;
inline constexpr std::uint16_t ShiftTab = Ext(15);
inline constexpr std::uint16_t F1 = Ext(59), F2 = Ext(60), F3 = Ext(61), F4 = Ext(62), F5 = Ext(63),
                               F6 = Ext(64), F7 = Ext(65), F8 = Ext(66), F9 = Ext(67), F10 = Ext(68),
                               F11 = Ext(133), F12 = Ext(134);
inline constexpr std::uint16_t Home = Ext(71), Up = Ext(72), PgUp = Ext(73), Left = Ext(75),
                               Right = Ext(77), End = Ext(79), Down = Ext(80), PgDn = Ext(81),
                               Ins = Ext(82), Del = Ext(83);
inline constexpr std::uint16_t CtrlLeft = Ext(115), CtrlRight = Ext(116), CtrlEnd = Ext(117),
                               CtrlPgDn = Ext(118), CtrlHome = Ext(119), CtrlPgUp = Ext(132);
// Bare Alt pressed and released alone (only terminals that report modifiers).
inline constexpr std::uint16_t AltTap = 0x300;
}  // namespace key

// Alt with a letter: the DOS scan code of that letter (Alt-A = Ext(30)).
std::uint16_t AltLetterKey(char letter);
// The upper-case letter of an Alt-letter key, or 0.
char LetterOfAltKey(std::uint16_t key);

}  // namespace tally
