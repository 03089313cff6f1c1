#pragma once
// Turns frames into terminal output: keeps the frame the terminal shows and
// sends only the cells that changed, with colour codes only where they change.
#include <string>

#include "ui/terminal/cell.h"

namespace tally {

struct Renderer {
  ScreenImage front{};     // what the terminal shows now
  bool frontValid = false; // false forces a full repaint
  CursorState cursor{};
  bool utf8 = true;
  int fadePercent = 100;   // direct-colour dimming; 100 = the 16 colours as they are
  bool directColour = false;
  bool cursorShapes = true;  // the terminal takes DECSCUSR (the Linux console does not)
  int shownFadePercent = 100;  // the fade the terminal's cells were drawn with
  // The terminal's drawing state after the last frame: attribute (-1 unknown)
  // and cursor position (row 0 unknown, column 81 past the last column).
  int pen = -1;
  int atRow = 0, atCol = 0;
};

// Output that brings the terminal from r.front to `back`; updates r.
std::string RenderFrame(Renderer& r, const ScreenImage& back, const CursorState& cursor);
void InvalidateFrame(Renderer& r);

}  // namespace tally
