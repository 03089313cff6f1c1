// A test program for forms, menus and dialogs in a real terminal, run in a
// directory that holds TALLY.API and TALLY.HLP: the ZevavOdor record form
// (form 11 on screen 15) under the ZevavOdor menu bar (set 2), the menu hint
// at row 1 column 46, and a log line on row 25 with every event NextEvent
// returns and its value.
//   A menu choice shows the dialog "Chose <value>" (Yes/No) and adds its
//   answer to the log line ("dialog 1"). An item of menu 5 or Ctrl-Q ends
//   the program, which then writes the form buffer to "record.bin".
//   F1 shows the focused object's help page and F2 the list of keys; the
//   log line then ends in "help closed".
#include <cstdio>
#include <cstring>
#include <string>

#include "ui/kit.h"
#include "ui/menus/menu_slots.h"
#include "video/video_record.h"

namespace {

using namespace tally;

constexpr int kLogRow = 25;
constexpr std::uint16_t kCtrlQ = 17;  // a control code: forms report it, never type it

struct DemoState {
  VideoRecord record;
  int events = 0;
};
DemoState demo;

void WriteLog(const std::string& text) {
  std::string line = text;
  line.resize(kScreenCols, ' ');
  WriteText(kLogRow, 1, 0x70, line);
}

// The value the log shows: that of the events the form and menus report.
int DetailOf(const Event& ev) {
  switch (ev.code) {
    case event::MenuChoice:
    case event::HotKey:
    case event::ObjectActivated:
    case event::FocusMoved:
    case event::OtherKey:
      return ev.value;
    default:
      return 0;
  }
}

bool WriteRecordFile() {
  std::FILE* f = std::fopen("record.bin", "wb");
  if (f == nullptr) return false;
  const bool whole = std::fwrite(&demo.record, sizeof demo.record, 1, f) == 1;
  return std::fclose(f) == 0 && whole;
}

HelpControl LibraryControl() {
  HelpControl hc;
  std::memset(hc.path, ' ', sizeof hc.path);
  hc.mode = 2;
  return hc;
}

}  // namespace

int main() {
  std::memset(&demo.record, 0, sizeof demo.record);
  OpenDisplay(DisplayKind::Terminal);
  InitWindowTables();
  InitWindowManager(8192);
  ClearMouseRegions();
  InitForms();
  SetWindowOptions(1, 1, 0);
  InitMouse();
  SetMask(18, "99/99/99");
  SetMask(21, "99:99");
  FillBox(1, 1, kScreenRows, kScreenCols, 0x17, 0xB0);

  LoadMenu("TALLY.API", 2, 0);
  LoadMenuColours("TALLY.API", 1);
  SetMenuOptions(2, 0);
  EnableMenuBar();
  WriteText(1, 46, MenuColour(0), MenuHintText());

  if (LoadScreenHidden(15, LibraryControl()) == 0) {
    CloseDisplay();
    std::puts("forms demo: no TALLY.HLP here");
    return 2;
  }
  const int window = LastLoadedScreenWindow();
  SetFormBuffer(window, &demo.record, sizeof demo.record);
  if (LoadForm("TALLY.API", 11, window) == 0) {
    CloseDisplay();
    std::printf("forms demo: form 11 not loaded\n");
    return 2;
  }
  GoToField(1);
  DrawForm();
  ShowWindow(window, 0, 0, 21, 74);
  SetHotKey(1, std::string("\0<", 2));  // F2: the list of keys
  WriteLog("n=0 ready");

  for (;;) {
    const Event ev = NextEvent();
    if (TerminationRequested()) break;
    const int detail = DetailOf(ev);
    const std::string line =
        "n=" + std::to_string(++demo.events) + " ev=" + std::to_string(ev.code) +
        " detail=" + std::to_string(detail);
    WriteLog(line);
    // F1 shows the focused object's page, F2 the list of keys (screen 16).
    if (ev.code == event::F1 || (ev.code == event::HotKey && detail == 1)) {
      if (LoadScreen(ev.code == event::F1 ? CurrentHelpScreen() : 16, LibraryControl()) != 0) {
        RunHelpViewer();
        WriteLog(line + " help closed");
      }
    }
    if (ev.code == event::MenuChoice) {
      if (detail / 100 == 5) break;
      const int answer =
          DialogBox(0, 0, 112, 127, "Chose " + std::to_string(detail), "Yes", "Y", "No", "N");
      WriteLog(line + " dialog " + std::to_string(answer));
    }
    if (ev.code == event::OtherKey && ev.key == kCtrlQ) break;
  }
  const bool written = WriteRecordFile();
  CloseDisplay();
  std::puts(written ? "forms demo ended" : "forms demo: record.bin not written");
  return written ? 0 : 1;
}
