#pragma once
// Turns frames into terminal output: keeps the frame the terminal shows and
// sends only the cells that changed, with colour codes only where they change
// (a blank shows its background only, so only that counts for it).
#include <array>
#include <string>

#include "ui/terminal/cell.h"

namespace tally {

struct Renderer {
  ScreenImage front{};     // what the terminal shows now
  bool frontValid = false; // false forces a full repaint
  CursorState cursor{};
  bool utf8 = true;
  // The fade: with direct colour the palette entries of the PC colours are
  // dimmed to this percentage; 100 leaves them the terminal's own.
  int fadePercent = 100;
  bool directColour = false;
  bool cursorShapes = true;  // the terminal takes DECSCUSR (the Linux console does not)
  // 256: each PC colour as its nearest entry of the 256-colour palette, so
  // that the terminal's theme cannot change it; else the 16 ANSI colours.
  int colours = 16;
  bool erase = false;  // erasing fills with the pen's background (terminfo bce)
  // Without UTF-8: the terminal's line-drawing set (terminfo smacs, rmacs,
  // acsc: VT100 character to the terminal's own, 0 where it has none).
  std::string acsOn, acsOff;
  std::array<char, 128> acsMap{};
  int shownFadePercent = 100;  // the fade the terminal's palette has now
  // The terminal's drawing state after the last frame: attribute (-1 unknown)
  // and cursor position (row 0 unknown, column 81 past the last column).
  int pen = -1;
  int atRow = 0, atCol = 0;
};

// Output that brings the terminal from r.front to `back`; updates r.
std::string RenderFrame(Renderer& r, const ScreenImage& back, const CursorState& cursor);
void InvalidateFrame(Renderer& r);

}  // namespace tally
