#include "shell/main_screen.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "audio/audio_screen.h"
#include "inventory/inventory_screen.h"
#include "output/utilities.h"
#include "platform/dos_clock.h"
#include "resources/resource_ids.h"
#include "shell/date_time_dialogs.h"
#include "shell/services/choice_lists.h"
#include "shell/services/error_handler.h"
#include "shell/services/help_display.h"
#include "shell/services/resume_point.h"
#include "shell/services/settings_trailer.h"
#include "shell/services/shell_state.h"
#include "shell/services/standard_dialog.h"
#include "shell/services/status_line.h"
#include "ui/kit.h"
#include "video/video_screen.h"

namespace tally {

namespace {

std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// What a menu gives back when Esc left it: no item has this number.
constexpr int kMenuLeft = 0;

// Waits for a menu choice; F1 shows help. Returns the item, or kMenuLeft for
// Esc when Esc leaves the menu.
int WaitForMenuItem(bool escLeaves) {
  for (;;) {
    const Event ev = NextEvent();
    // A hang-up or termination: the dialogs above have unwound with Esc;
    // nothing of the shell's needs saving, and the settings stay unwritten.
    if (TerminationRequested()) EndOnTermination();
    if (ev.code == event::MenuChoice) return ev.value % 100;
    if (ev.code == event::F1) ShowCurrentHelp();
    if (ev.code == event::Esc && escLeaves) return kMenuLeft;
  }
}

// A menu that cannot be read from TALLY.API leaves the user no way on (Esc
// does not leave the main menu): say so and end.
void CheckMenuLoaded(int slot) {
  if (MenuItemCount(slot) > 0) return;
  StandardDialog(" The menus cannot be read: TALLY.API is damaged. ");
  ClearScreen(0x07);
  throw ProgramEnd{1};
}

}  // namespace

void WriteTitleBar() { WriteText(1, 1, BarAttr(), Padded(kTitleText, 80)); }

void PaintBackground() {
  const ColourScheme& c = Shell().colours;
  FillBox(1, 1, 24, 80, MakeAttr(c.desktopForeground, c.desktopBackground), 32);
  WriteText(25, 1, BarAttr(), std::string(80, ' '));
  WriteText(1, 1, BarAttr(), std::string(80, ' '));
  WriteTitleBar();
}

void WriteMenuStatusText() {
  // A column before the screens' status text, as wide.
  const auto write = [](std::string_view text) { WriteStatusText(1, kScreenStatusWidth, text); };
  if (const std::string notice = TakeStatusNotice(); !notice.empty()) {
    write(" " + notice);
    return;
  }
  std::string text = " ";
  text += static_cast<char>(24);
  text += static_cast<char>(25);
  text += "=Move   ENTER=Select";
  write(text);
}

void ShowStatusDate(bool on) {
  std::array<std::string, 7> names;
  for (int day = 0; day < 7; ++day) names[static_cast<std::size_t>(day)] = ChoiceText(WeekdayNames(), day);
  ShowWeekday(0, 25, 49, BarAttr(), names, on);
  ShowDate(0, 25, 60, BarAttr(), on);
  ShowClock(0, 25, 72, BarAttr(), on);
}

namespace {

struct PanelTitle {
  std::string text;
  int row, col;
};

// What differs between the two menu screens of the shell: the title panel
// above the pop-up and the pop-up itself.
struct MenuScreen {
  int panelRows, panelCols, panelRow, panelShownRows;
  std::vector<PanelTitle> titles;
  int menuEntry, menuSlot, popUpRow;
  bool escLeaves;
};

// Builds the panel and the pop-up, waits for a choice and takes both down
// again. Returns the item, kMenuLeft for Esc where Esc leaves.
int ChooseFromMenu(const MenuScreen& m) {
  WriteMenuStatusText();
  const ColourScheme& c = Shell().colours;
  const int panel = NextFreeWindow();
  CreateWindow(panel, m.panelRows, m.panelCols, MakeAttr(c.barBackground, c.panelBackground),
               frame::LinesAboveAndBelow, shadow::RightBelow, 0, 0);
  for (const PanelTitle& t : m.titles)
    PrintAt(t.row, t.col, MakeAttr(c.panelTitleForeground, c.panelBackground), t.text);
  LoadMenu("TALLY.API", m.menuEntry, m.menuSlot);
  CheckMenuLoaded(m.menuSlot);
  LoadMenuColours("TALLY.API", kStandardMenuColours);
  ShowWindow(panel, m.panelRow, 0, m.panelShownRows, m.panelCols);
  PopUpMenu(m.menuSlot, m.popUpRow, /*col=*/0, 0, /*lettersChoose=*/1, /*windowFlags=*/0);
  ShowMouse();
  const int item = WaitForMenuItem(m.escLeaves);
  ClosePopUpMenu();
  CloseWindow(panel);
  return item;
}

// One build of the main menu and the action of the item chosen; true when
// the user confirmed Quit.
bool MainMenuPass() {
  ArmErrorHandler();
  Shell().activeArea = area::MainMenu;
  ClearMenus(kMenuBarSet);
  ClearMenus(1);
  ClearMenus(2);
  WriteTitleBar();
  ShowStatusDate(true);
  static const MenuScreen menu{
      .panelRows = 5, .panelCols = 20, .panelRow = 6, .panelShownRows = 5,
      .titles = {{.text = "Keepwell", .row = 1, .col = 6},
                 {.text = "Heirloomery", .row = 2, .col = 4},
                 {.text = "Module  v1.02", .row = 3, .col = 3}},
      .menuEntry = kMainMenu, .menuSlot = 10, .popUpRow = 10, .escLeaves = false};
  const int item = ChooseFromMenu(menu);
  SetIdleTimer(kTicksPerSecond);

  switch (item) {
    case main_menu_item::Inventory:
      RunInventoryScreen();
      return false;
    case main_menu_item::Audio:
      RunAudioScreen();
      return false;
    case main_menu_item::Video:
      RunVideoScreen();
      return false;
    case main_menu_item::Options:
      RunOptionsMenu();
      return false;
    case main_menu_item::Quit:
      return ConfirmQuit();
    default:
      return false;
  }
}

// One build of the options menu and the action of its item; true when the
// user goes back to the main menu.
bool OptionsMenuPass() {
  Shell().activeArea = area::OptionsMenu;
  static const MenuScreen menu{
      .panelRows = 3, .panelCols = 25, .panelRow = 6, .panelShownRows = 4,
      .titles = {{.text = "Options Menu", .row = 1, .col = 6}},
      .menuEntry = kOptionsMenu, .menuSlot = 11, .popUpRow = 8, .escLeaves = true};
  switch (ChooseFromMenu(menu)) {
    case kMenuLeft:
    case options_menu_item::MainMenu:
      return true;
    case options_menu_item::ChangeTime:
      SetTimeDialog();
      return false;
    case options_menu_item::ChangeDate:
      SetDateDialog();
      return false;
    case options_menu_item::PrintManuals:
      PrintDocumentation();
      return false;
    case options_menu_item::BackUp:
      BackUpDataFiles();
      return false;
    case options_menu_item::CopyProgram:
      CopyProgramFiles();
      return false;
    default:
      return false;
  }
}

}  // namespace

void RunMainMenu() {
  while (!RunScreenPass(area::MainMenu, MainMenuPass)) {
  }
}

void RunOptionsMenu() {
  while (!RunScreenPass(area::OptionsMenu, OptionsMenuPass)) {
  }
}

bool ConfirmQuit() {
  WriteStatusText(1, 49, "");
  const int answer =
      StandardDialog("Are you sure you want to Quit?", "Yes", "Y", "No", "N");
  SetScreenCursor(1, 1, false);
  if (answer != 1) return false;
  HideMouse();
  MouseOff();
  Attempt([] { WriteSettingsTrailer(); });
  ShowStatusDate(false);
  ClearScreen(MakeAttr(colour::LightGrey, colour::Black));
  return true;
}

}  // namespace tally
