// A test program for the window kit in a real terminal: a patterned screen,
// three overlapping windows with close boxes, and a log line (row 24) that
// shows every event the kit reports with the key or click behind it.
//   kit_demo [windows]   Esc or a close box closes the top window,
//                        Ctrl-O opens the next one again, Ctrl-X ends.
//   kit_demo linger      after a termination request it never ends by itself
//   kit_demo save        after one it saves for 300 ms, then ends with 128 + the signal
// F2 is hot key 1.
#include <cstdio>
#include <string>

#include "platform/save_in_progress.h"

#include "ui/windows/mouse_regions.h"
#include "ui/terminal/display.h"
#include "ui/events/event_internals.h"
#include "ui/events/events.h"
#include "ui/forms/form_engine.h"
#include "ui/forms/form_slots.h"
#include "ui/terminal/key_codes.h"
#include "ui/terminal/terminal_screen.h"
#include "ui/windows/window_internals.h"

namespace {

using namespace tally;

constexpr int kLogRow = 24;
constexpr std::uint16_t kCtrlO = 15, kCtrlX = 24;

struct DemoWindow {
  int row, col, attr;
  const char* text;
};
constexpr DemoWindow kWindows[] = {
    {4, 5, 0x1F, "first window"},
    {7, 15, 0x2F, "second window"},
    {10, 25, 0x4F, "third window"},
};

struct DemoState {
  int events = 0;
  int opened = 0;  // windows 1..opened exist
};
DemoState demo;

void OpenNextWindow() {
  if (demo.opened >= 3) return;
  const DemoWindow& w = kWindows[demo.opened];
  int handle = ++demo.opened;
  CreateWindow(handle, 10, 30, w.attr, 1, 1, 0, wflag::CloseBox);
  SetWindowTitle(handle, 2, " demo " + std::to_string(handle) + " ");
  PrintAt(2, 3, w.attr, w.text);
  ShowWindow(handle, w.row, w.col, 10, 30);
}

void CloseTopWindow() {
  if (demo.opened == 0) return;
  CloseWindow(demo.opened);
  --demo.opened;
}

void Log(const Event& ev) {
  const InputEvent& in = LastInput();
  char line[96];
  int key = in.kind == InputKind::Key ? in.key : 0;
  int detail = ev.code == event::HotKey ? ev.value : 0;
  std::snprintf(line, sizeof line, "n=%d ev=%d key=%d mods=%d at=%d,%d id=%d", ++demo.events, ev.code,
                key, in.mods, in.kind == InputKind::Mouse ? in.row : 0,
                in.kind == InputKind::Mouse ? in.col : 0, detail);
  std::string text = line;
  text.resize(kScreenCols, ' ');
  WriteText(kLogRow, 1, 0x70, text);
}

void PaintBase() {
  FillBox(1, 1, kScreenRows, kScreenCols, 0x17, 0xB0);
  WriteText(1, 1, 0x70, " kit demo ");
  std::string status = " Ctrl-X ends  Ctrl-O opens  Esc closes";
  status.resize(kScreenCols, ' ');
  WriteText(25, 1, 0x30, status);
  std::string log = "n=0";
  log.resize(kScreenCols, ' ');
  WriteText(kLogRow, 1, 0x70, log);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const bool windows = mode == "windows";
  OpenDisplay(DisplayKind::Terminal);
  InitWindowTables();
  InitWindowManager(8192);
  ClearMouseRegions();
  InitForms();
  SetWindowOptions(1, 1, 0);
  InitMouse();
  SetHotKey(1, std::string("\0<", 2));  // F2
  PaintBase();
  if (windows)
    for (int i = 0; i < 3; ++i) OpenNextWindow();
  for (;;) {
    const Event ev = NextEvent();
    Log(ev);
    if (TerminationRequested() && mode == "linger")
      for (;;) DisplayPause(1000);
    if (TerminationRequested() && mode == "save") {
      const SaveInProgress saving;
      DisplayPause(300);
      CloseDisplay();
      return 128 + TerminationSignal();
    }
    if (TerminationRequested()) break;
    if (ev.code == event::Esc) CloseTopWindow();
    if (ev.code == event::OtherKey) {
      if (ev.key == kCtrlX) break;
      if (ev.key == kCtrlO) OpenNextWindow();
    }
  }
  CloseDisplay();
  std::puts("kit demo ended");
  return 0;
}
