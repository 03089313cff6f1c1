/*
 * Shows report lines in a full-screen window, one screen at a time, with a key prompt on the
 * bottom row. OpenScreenReport hides the mouse pointer and CloseScreenReport shows it again, so
 * each successful open needs a close.
 */
#include "collection/screen_report.h"

#include "shell/services/shell_state.h"
#include "ui/kit.h"

namespace tally {

namespace {

void WriteScreenReportStatus(const ScreenReportView& v) {
  PrintAtWindow(v.window, 25, 1, BarAttr(), std::string(80, ' '));
  PrintAtWindow(v.window, 25, 2, BarAttr(), "Esc=Cancel  Enter=Continue");
}

}  // namespace

bool OpenScreenReport(ScreenReportView& v) {
  HideMouse();
  const ColourScheme& c = Shell().colours;
  v = ScreenReportView{};
  v.window = NextFreeWindow();
  if (v.window == 0) {
    ShowMouse();
    return false;
  }
  CreateWindow(v.window, 25, 80, MakeAttr(c.barBackground, c.barForeground), frame::None, shadow::None, 0, 0);
  ClearWindow(v.window);
  ShowWindow(v.window, 1, 1, 25, 80);
  WriteScreenReportStatus(v);
  return true;
}

void WriteScreenReportLines(ScreenReportView& v, const std::vector<std::string>& lines) {
  for (std::string line : lines) {
    for (char& ch : line)
      if (ch == '\0') ch = ' ';
    // Row 25 belongs to the prompt, so lines past row 24 are not drawn, yet they still advance row
    // and the line count.
    if (v.row <= 24) PrintAtDefault(v.row, 1, line.substr(0, 80));
    ++v.row;
    ++v.lines;
  }
}

bool WaitForEnterOrEsc() {
  for (;;) {
    const int ev = NextEvent().code;
    if (ev == event::Enter) return true;
    if (ev == event::Esc) return false;
  }
}

bool NextScreenReportScreen(ScreenReportView& v) {
  if (!WaitForEnterOrEsc()) return false;
  // Clearing wipes the prompt too, so it is written again.
  ClearWindow(v.window);
  WriteScreenReportStatus(v);
  SetWindowCursor(v.window, 1, 1, false, false);
  v.row = 1;
  // A screen without a heading starts its count at 1 and so passes 20 after 20 lines; one with a
  // heading is reset to 0 by ShowReportOnScreen and needs 21.
  v.lines = 1;
  return true;
}

void CloseScreenReport(ScreenReportView& v) {
  CloseWindowIfOpen(v.window);
  v.window = 0;
  ShowMouse();
}

}  // namespace tally
