#pragma once
// The kit's picture of the screen: 25 rows of 80 cells, each a code page 437
// character and a colour attribute (fg bits 0-3, bg bits 4-6, bit 7 blink).
#include <array>
#include <cstdint>

namespace tally {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

struct ScreenImage {
  std::array<Cell, kScreenRows * kScreenCols> cells{};
  // 1-based row and column, as the kit counts them.
  Cell& at(int row, int col) { return cells[(row - 1) * kScreenCols + (col - 1)]; }
  const Cell& at(int row, int col) const { return cells[(row - 1) * kScreenCols + (col - 1)]; }
};

struct CursorState {
  bool visible = false;
  bool underline = false;  // two-line underline while Insert is on, else a block
  int row = 1, col = 1;    // screen position, 1-based
};

}  // namespace tally
