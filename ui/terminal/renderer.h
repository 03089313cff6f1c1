#pragma once
// Turns frames into terminal output: keeps the frame the terminal shows and
// sends only the cells that changed, with colour codes only where they change
// (a blank shows its background only, so only that counts for it).
#include <array>
#include <cstdint>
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
  // The terminal's sixteen ANSI entries hold the PC colours as PcColourRgb
  // gives them (it took OwnPalette): the short ANSI codes draw them exactly.
  bool ownPalette = false;
  // SGR 100-107 give bright backgrounds (the Linux console takes them as 40-47).
  bool brightBackgrounds = true;
  // The terminal is exactly the screen's size: clears and erases to the end
  // of a line may paint it all. A larger one keeps its own colour outside.
  bool fillsTerminal = true;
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

// The colour a PC colour (0-15) is shown in where the program chooses it:
// its nearest entry of the 256-colour palette.
std::uint32_t PcColourRgb(int pc);
// Bright white text on the PC's light backgrounds (light grey, cyan, green:
// hot letters, buttons, focused fields) reads at 2.7:1 or worse; such a
// cell's background is drawn a shade darker, the entry of the 256-colour
// palette this gives (the dark grey where there are sixteen colours). -1:
// the attribute's background is drawn as it is.
int ShadedBackgroundEntry(int attr);
// The sixteen ANSI entries set to the PC colours (OSC 4), for ownPalette.
std::string OwnPalette();

}  // namespace tally
