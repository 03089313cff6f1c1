// The help viewer: scrolls a help page shown as a window until it is closed.
#include "ui/dialogs/help_viewer.h"

#include <algorithm>
#include <string>

#include "ui/terminal/event_codes.h"
#include "ui/events/events.h"
#include "ui/menus/menu_slots.h"
#include "ui/menus/menus.h"
#include "ui/resources/screen_library.h"
#include "ui/windows/mouse_regions.h"
#include "ui/windows/window_internals.h"

namespace tally {

namespace {

constexpr char kOk[] = "< Ok >";
constexpr int kOkWidth = 6;
static_assert(sizeof(kOk) - 1 == kOkWidth);
constexpr int kStatusRows = 2;  // the line of 196 and the row below it

// One run of the viewer. The status line lies in the window's overlay, the
// fixed bottom rows of its visible inside, so it never covers the page.
struct HelpViewer {
  int handle = 0;
  bool statusLine = false;
  int step = 1;  // rows PgUp and PgDn move
  int maxRow = 0, maxCol = 0;
};

std::string ScrollHint(const HelpViewer& v, int viewRow) {
  if (viewRow <= 0) return std::string(9, ' ') + '\x19' + ", PgDn";
  if (viewRow >= v.maxRow) return std::string(9, ' ') + '\x18' + ", PgUp";
  return "\x18, \x19, PgUp, PgDn";
}

void DrawStatusLine(const HelpViewer& v) {
  if (!v.statusLine) return;
  const Window& w = WindowAt(v.handle);
  const int f = w.frameType != 0 ? 1 : 0;
  const int insideCols = ViewCols(w);
  PrintOverlayAt(v.handle, 1, 1, w.attr, std::string(static_cast<std::size_t>(insideCols), '\xC4'));
  PrintOverlayAt(v.handle, 2, 1, w.attr, std::string(static_cast<std::size_t>(insideCols), ' '));
  int okCol = 0;
  if (v.maxRow > 0) {
    okCol = 2;
    // The 16-character hint starts at the window's column plus its visible width less 18.
    PrintOverlayAt(v.handle, 2, w.visibleCols - 18 - f + 1, w.attr, ScrollHint(v, w.viewRow));
  } else {
    okCol = std::max(1, (w.imageCols - kOkWidth) / 2 + 1);
  }
  PrintOverlayAt(v.handle, 2, okCol, w.attr, kOk);
  RemoveMouseRegions(v.handle, region::HelpOk);
  AddFixedMouseRegion(v.handle, ViewRows(w) + 2, okCol, 1, kOkWidth, region::HelpOk, 0);
}

void MoveView(const HelpViewer& v, int row, int col) {
  Window& w = WindowAt(v.handle);
  w.viewRow = std::clamp(row, 0, v.maxRow);
  w.viewCol = std::clamp(col, 0, v.maxCol);
}

// Puts the kit back as the viewer found it, however the loop ends: an open
// pull-down menu opens again on the item whose help was asked for.
struct ViewerRestore {
  int handle;
  int previousWindow;
  MenuBarPlace bar;
  ~ViewerRestore() {
    if (FindWindow(handle) != nullptr) CloseWindow(handle);
    if (previousWindow != handle && FindWindow(previousWindow) != nullptr)
      SelectWindow(previousWindow);
    ResumeMenuBar(bar);
  }
};

}  // namespace

void RunHelpViewer() {
  // An open pull-down stays above every other window: it closes first.
  const MenuBarPlace bar = SuspendMenuBar();
  const int handle = TopWindow();
  Window* found = FindWindow(handle);
  if (found == nullptr || (found->flags & wflag::HelpPage) == 0) {
    ResumeMenuBar(bar);
    return;
  }
  Window& w = *found;

  HelpViewer v;
  v.handle = handle;
  const int f = w.frameType != 0 ? 1 : 0;
  if ((w.flags & wflag::HelpStatusLine) != 0) {
    // The line goes on the third row from the window's bottom: with a frame
    // that is the last two inside rows; a window too small for it has none.
    const int rows = kStatusRows + (1 - f);  // without a frame the bottom row is the window's own
    v.statusLine = w.visibleRows - 2 * f > rows && w.imageRows >= rows;
    if (v.statusLine) SetWindowOverlay(handle, rows);
  }
  v.step = std::max(1, w.visibleRows - (v.statusLine ? 4 : 2));
  v.maxRow = LastViewRow(w);
  v.maxCol = std::max(0, w.imageCols - ViewCols(w));
  // Only a page taller than its window has somewhere to scroll to.
  if (v.statusLine && v.maxRow > 0) w.flags |= wflag::VerticalScrollBar;

  const ViewerRestore restore{.handle = handle, .previousWindow = CurrentWindow(), .bar = bar};
  SetWindowModal(handle, true);
  SelectWindow(handle);  // keys go to the page, not to a form below it
  MoveView(v, w.viewRow, w.viewCol);

  for (;;) {
    DrawStatusLine(v);
    const Window& view = WindowAt(handle);
    const int row = view.viewRow, col = view.viewCol;
    switch (NextEvent().code) {
      case event::Up:
      case event::WindowScrollUp: MoveView(v, row - 1, col); break;
      case event::Down:
      case event::WindowScrollDown: MoveView(v, row + 1, col); break;
      case event::Left: MoveView(v, row, col - 1); break;
      case event::Right: MoveView(v, row, col + 1); break;
      case event::PgUp:
      case event::WindowScrollPageUp: MoveView(v, row - v.step, col); break;
      case event::PgDn:
      case event::WindowScrollPageDown: MoveView(v, row + v.step, col); break;
      case event::CtrlHome: MoveView(v, 0, col); break;
      case event::CtrlEnd: MoveView(v, v.maxRow, col); break;
      case event::Home: MoveView(v, row, 0); break;
      case event::End: MoveView(v, row, v.maxCol); break;
      case event::Esc:  // also the close box and "< Ok >"
      case event::Enter:
      case event::F1: return;
      default: break;
    }
  }
}

void ShowHelpPage(int screen, const HelpControl& library) {
  if (LoadScreen(screen, library) == 0) return;
  const int window = LastLoadedScreenWindow();
  RunHelpViewer();
  CloseWindowIfOpen(window);
}

}  // namespace tally
