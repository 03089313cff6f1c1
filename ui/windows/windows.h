#pragma once
// Windows and direct screen writes. Rows and columns are 1-based: on the
// screen 1..25 x 1..80, inside a window from the first cell inside its frame.
// A window's size as created includes its frame; its image is the inside.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/terminal/cell.h"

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

// CreateWindow's frame styles (0..31; these are the ones the program draws)
// and the sides its shadow falls on.
namespace frame {
inline constexpr int None = 0;
inline constexpr int Single = 1;
inline constexpr int LinesAboveAndBelow = 9;
}  // namespace frame
namespace shadow {
inline constexpr int None = 0;
inline constexpr int LeftBelow = 1;
inline constexpr int RightBelow = 2;
inline constexpr int RightAbove = 3;
}  // namespace shadow

// SetWindowTitle's positions on the frame.
namespace title_at {
inline constexpr int TopLeft = 1, TopCentre = 2, TopRight = 3, BottomLeft = 4, BottomCentre = 5, BottomRight = 6;
}

inline constexpr int kMaxWindowHandles = 20;  // handles 1..20
inline constexpr int kMaxShownWindows = 10;   // "Too many windows on stack" beyond this


// Start-up: capacities and a blank screen.
void InitWindowTables();
void InitWindowManager(int contentPoolCells = 8192);  // fatal when memory is short
void UseVideoPages(int pages);
void SetWindowOptions(int closeBoxes, int shadows, int effects);
void InitMouse();
void MouseOff();
void HideMouse();
void ShowMouse();

// The PC's sixteen colours (backgrounds 0..7); a foreground plus Blinking blinks.
namespace colour {
inline constexpr int Black = 0, LightGrey = 7;
inline constexpr int Blinking = 16;
}  // namespace colour
int MakeAttr(int fg, int bg);
// Straight to the screen, under any shown windows.
void WriteText(int row, int col, int attr, std::string_view text);
void FillBox(int row, int col, int height, int width, int attr, int ch);
void ClearScreen(int attr = 0x07);
void SetMonoMapping(int flag);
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
void CloseWindowIfOpen(int handle);  // nothing for 0 or a handle already closed
bool WindowExists(int handle);
void SelectWindow(int handle);
int CurrentWindow();  // 0 when none
void ClearWindow(int handle);
void SetWindowTitle(int handle, int position, std::string_view title);
void SetWindowModal(int handle, bool modal);
// For a window that redraws its rows itself (a list longer than it): the
// thumb of its scroll bar at `position` of 0..last. Last 0: the thumb
// follows the window's own view again.
void SetScrollBarPosition(int handle, int position, int last);
// On the current window.
void PrintAt(int row, int col, int attr, std::string_view text);
void PrintAtDefault(int row, int col, std::string_view text);
void PrintCentered(int row, int attr, std::string_view text);
void SetWindowCursor(int handle, int row, int col, bool visible, bool underline);
// Writes a window's image whether or not it is current (the status clock in a window).
void PrintAtWindow(int handle, int row, int col, int attr, std::string_view text);
// The fixed bottom rows of a window (0 removes them); rows count from 1 at
// the overlay's top, columns from the first cell inside the frame.
void SetWindowOverlay(int handle, int rows);
void PrintOverlayAt(int handle, int row, int col, int attr, std::string_view text);


}  // namespace tally
