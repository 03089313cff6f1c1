#pragma once
// TALLY.HLP: stored window images (dialog backgrounds and help pages).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ui/terminal/cell.h"

namespace tally {

#pragma pack(push, 1)
struct HelpControl {
  std::int16_t mode = 2;           // 0 paint and release, 1 window, 2 window marked as help
  std::int16_t separateFiles = 0;  // nonzero: screen n is file "<n><extension>"
  char fileName[12] = {'T', 'A', 'L', 'L', 'Y', '.', 'H', 'L', 'P', ' ', ' ', ' '};
  char path[52] = {};
  char extension[4] = {'.', 'T', 'L', 'K'};
};
#pragma pack(pop)
static_assert(sizeof(HelpControl) == 72);

// Returns nonzero when the file exists. LoadScreen shows the window as the
// control's mode says and makes the previously current window current again;
// LoadScreenHidden leaves the new window created, filled, current and hidden.
int LoadScreen(int screen, const HelpControl& control);
int LoadScreenHidden(int screen, const HelpControl& control);
// The handle of the window the last load created, 0 when none.
int LastLoadedScreenWindow();
// False when the library is missing, unreadable, or its table or any screen
// in it is cut short or damaged (always true for separate screen files).
bool ScreenLibraryIntact(const HelpControl& control);

// The parts of the loader that need no window, for tests.
// The file a screen lives in: the library, or "<n><extension>", after the path.
std::string ScreenFileName(int screen, const HelpControl& control);

// The 20-byte head of a screen record, unpacked.
struct ScreenHead {
  int border = 0;   // 0..31, 0 none
  int shadow = 0;   // 0..3
  int effect = 0;   // 0..15
  bool helpPage = false;
  int attr = 0;
  int row = 0, col = 0;
  int visibleRows = 0, visibleCols = 0;  // frame included
  int imageRows = 0, imageCols = 0;
  int attrBytes = 0, charBytes = 0;
  int flags = 0;
  int titlePosition = 0;
  std::string title;
};
ScreenHead UnpackStyle(std::uint16_t style);  // border, shadow, effect, help bit

// A parsed screen: its head and the R x W cells the two planes fill. Cells
// the planes do not reach are blank (a space in the window's attribute).
struct ScreenRecord {
  ScreenHead head;
  std::vector<Cell> cells;
};
// The record of a screen inside a library (or a separate file with
// library = false); false when the head or title is not whole.
bool ParseScreen(std::span<const std::uint8_t> bytes, int screen, bool library,
                 ScreenRecord& out);
// Expands one run-length plane; the escape byte is followed by the value and
// a 16-bit count. Fills at most cells.size() cells; returns how many.
std::size_t ExpandPlane(std::span<const std::uint8_t> plane, std::uint8_t escape,
                        std::span<Cell> cells, bool attributes);

}  // namespace tally
