#pragma once
// Windows and direct screen writes. Rows and columns are 1-based: on the
// screen 1..25 x 1..80, inside a window from the first cell inside its frame.
// A window's size as created includes its frame; its image is the inside.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/cell.h"

namespace tally {

namespace wflag {
inline constexpr int CloseBox = 1;
inline constexpr int Resizable = 2;
inline constexpr int Movable = 4;
inline constexpr int KeepOnTop = 16;
inline constexpr int ClickToFront = 64;
inline constexpr int HelpStatusLine = 1024;
inline constexpr int HelpPage = 4096;
inline constexpr int VerticalScrollBar = 8192;  // also lets the help viewer scroll it
}  // namespace wflag

inline constexpr int kMaxWindowHandles = 20;  // handles 1..20
inline constexpr int kMaxShownWindows = 10;   // "Too many windows on stack" beyond this

struct Window {
  bool exists = false;
  bool shown = false;
  bool modal = false;
  int outerRows = 0, outerCols = 0;  // as created, frame included
  int imageRows = 0, imageCols = 0;  // the inside, what PrintAt writes
  std::vector<Cell> image;           // imageRows x imageCols
  std::uint8_t attr = 0x07;
  int frameType = 0;   // border style 0..31, 0 none
  int shadowSide = 0;  // 0 none, 1..3
  int openEffect = 0;
  int flags = 0;
  std::string title;
  int titlePosition = 0;  // 0 none, 1..6
  int row = 1, col = 1;   // screen position of the top-left (frame) cell
  int visibleRows = 0, visibleCols = 0;  // shown size, frame included
  int viewRow = 0, viewCol = 0;          // first image row and column shown, 0-based
  int cursorRow = 1, cursorCol = 1;      // inside the window
  bool cursorVisible = false;
  bool cursorUnderline = false;
  // Rows at the bottom of the visible inside that stay put while the view
  // scrolls (the help viewer's status line): overlayRows x imageCols cells.
  int overlayRows = 0;
  std::vector<Cell> overlay;
};

// Start-up: capacities and a blank screen.
void InitWindowTables();
void InitWindowManager(int contentPoolCells = 8192);  // fatal when memory is short
void ClearMouseRegions();
void UseVideoPages(int pages);
void SetWindowOptions(int closeBoxes, int shadows, int effects);
void InitMouse();
void MouseOff();
void HideMouse();
void ShowMouse();

int MakeAttr(int fg, int bg);
// Straight to the screen, under any shown windows.
void WriteText(int row, int col, int attr, std::string_view text);
void FillBox(int row, int col, int height, int width, int attr, int ch);
void ClearScreen(int attr = 0x07);
void SetMonoMapping(int flag);
bool MonoMapping();
int MonoAttr(int attr);
int GetVideoAdapter();
void FadeOut();
void FadeIn();
// The text cursor on the screen itself (row 1, column 1 and hidden at start-up).
void SetScreenCursor(int row, int col, bool visible);

int NextFreeWindow();  // 0 when none is free
void CreateWindow(int handle, int rows, int cols, int attr, int frameType, int shadowSide,
                  int openEffect, int flags);
void ShowWindow(int handle, int row, int col, int height, int width);  // 0 centres
void HideWindow(int handle);
void CloseWindow(int handle);
void SelectWindow(int handle);
int CurrentWindow();  // 0 when none
void RefreshWindow(int handle);
void ClearWindow(int handle);
void ScrollWindowTo(int handle, int row, int col);  // first image row and column shown, 1-based
void SetWindowTitle(int handle, int position, std::string_view title);
void SetWindowModal(int handle, bool modal);
// On the current window.
void PrintAt(int row, int col, int attr, std::string_view text);
void PrintAtDefault(int row, int col, std::string_view text);
void PrintCentered(int row, int attr, std::string_view text);
// "$$####" gives a dollar sign before the digits, "###" right-aligns in three
// columns, "#" positions take digits, "." the decimal point, "," groups thousands.
void PrintNumberAt(int row, int col, int attr, std::string_view picture, double value);
std::string FormatNumberPicture(std::string_view picture, double value);
void SetWindowCursor(int handle, int row, int col, bool visible, bool underline);
// Writes a window's image whether or not it is current (the status clock in a window).
void PrintAtWindow(int handle, int row, int col, int attr, std::string_view text);
// The fixed bottom rows of a window (0 removes them); rows count from 1 at
// the overlay's top, columns from the first cell inside the frame.
void SetWindowOverlay(int handle, int rows);
void PrintOverlayAt(int handle, int row, int col, int attr, std::string_view text);

// For the kit's own modules.
Window& WindowAt(int handle);  // fatal "Window n not open" when it does not exist
Window* FindWindow(int handle);
const std::vector<int>& ShownWindows();  // bottom to top
int TopWindow();                         // 0 when none is shown
int WindowAtScreen(int row, int col);    // topmost shown window covering the cell, 0 none
// Screen cell of a window's inside position, taking the view into account.
bool InsideToScreen(const Window& w, int row, int col, int& screenRow, int& screenCol);
// The reverse: the image position shown at a screen cell; false on the frame,
// the overlay or outside.
bool ScreenToInside(const Window& w, int screenRow, int screenCol, int& row, int& col);
// Rows of the image the window shows at once (inside, less the overlay).
int ViewRows(const Window& w);
int ViewCols(const Window& w);
// What the window's own furniture under a screen cell is: the close box gives
// event::Esc, the vertical scroll bar event::WindowScroll*, 0 anything else.
int WindowFurnitureAt(const Window& w, int screenRow, int screenCol);
void Compose(ScreenImage& out, CursorState& cursor);  // base layer and windows, mono-mapped
ScreenImage& BaseLayer();
void BlitWindowToBase(int handle);  // paints a window's look into the base layer

}  // namespace tally
