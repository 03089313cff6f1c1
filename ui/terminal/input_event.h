#pragma once
// What a screen (terminal or headless) delivers to the kit.
#include <cstdint>

namespace tally {

namespace mods {
inline constexpr std::uint8_t Shift = 1, Alt = 2, Ctrl = 4;
}

enum class InputKind : std::uint8_t { None, Key, Mouse, Resize };
enum class MouseAction : std::uint8_t { Press, Release, Drag, Move, WheelUp, WheelDown };
enum class MouseButton : std::uint8_t { Left = 0, Middle = 1, Right = 2, None = 3 };

struct InputEvent {
  InputKind kind = InputKind::None;
  std::uint16_t key = 0;   // Key: a code of key_codes.h
  std::uint8_t mods = 0;   // Key and Mouse: mods:: bits held
  MouseAction action = MouseAction::Press;
  MouseButton button = MouseButton::Left;
  int row = 0, col = 0;    // Mouse: 1-based screen cell; Resize: the new size
};

inline InputEvent KeyInput(std::uint16_t key, std::uint8_t m = 0) {
  InputEvent e;
  e.kind = InputKind::Key;
  e.key = key;
  e.mods = m;
  return e;
}
inline InputEvent MouseInput(MouseAction a, int row, int col, MouseButton b = MouseButton::Left) {
  InputEvent e;
  e.kind = InputKind::Mouse;
  e.action = a;
  e.button = b;
  e.row = row;
  e.col = col;
  return e;
}

}  // namespace tally
