#pragma once
// The pull-down menu bar on row 1 and pop-up menus, loaded from TALLY.API.
#include <cstdint>
#include <string>

#include "ui/terminal/input_event.h"

namespace tally {

inline constexpr int kMenuSlots = 15;      // slots 1..15
inline constexpr int kMenuItems = 15;      // items 1..15 (0 is the title)
inline constexpr int kMaxBarMenus = 10;

namespace itemstate {
inline constexpr int Selectable = 129, Checked = 130, Disabled = 128, Blank = 127, Shading = 126,
                     Separator = 125;
}

struct MenuItem {
  int state = itemstate::Selectable;
  int helpScreen = 0;
  char hotLetter = ' ';
  std::string text;
};

struct Menu {
  int itemCount = 0;
  int width = 0;
  MenuItem items[kMenuItems + 1];  // 0 is the title on the bar
};

// A menu bar set (which 0: slots 1..n), a single menu into slot `which`
// (1..15) or the colour set (which -1) from entry `entry` of a resource file
// (TALLY.API). 0 when the file is missing; 1 otherwise: nothing changes
// when the entry is not found, and of a damaged entry only the menus that
// are whole are taken.
int LoadMenu(const std::string& fileName, int entry, int which);
// LoadMenu's and ClearMenus' `which` for the menu bar's set.
inline constexpr int kMenuBarSet = 0;
int LoadMenuColours(const std::string& fileName, int entry);

void ResetMenus();           // everything empty, bar off (start-up and tests)
void ClearMenus(int which);  // 0 the bar, 1 and 2 as the program uses them, else that slot
void DisableMenuBar();
void EnableMenuBar();
int MenuBarState();  // 0 off, 1 idle, 2 active, 3 open

// Where the bar stands: its state, the menu and item in use, and the help
// screen it goes back to when it goes idle.
struct MenuBarPlace {
  int state = 0;
  int menu = 0, item = 0;
  int savedHelpScreen = 0;
};
// Switches the bar off for a window that takes the keyboard (the help
// viewer), closing an open pull-down, and says where it stood.
MenuBarPlace SuspendMenuBar();
// Puts the bar back where it stood: an open pull-down opens again on its
// highlighted item, an active title is active again.
void ResumeMenuBar(const MenuBarPlace& place);
// lettersChoose (non-zero): a hot letter chooses its item at once, else it
// only moves the highlight there. stayOpen: the pull-down stays open after
// a choice. Col 0 centres the pop-up.
void SetMenuOptions(int lettersChoose, int stayOpen);
void PopUpMenu(int slot, int row, int col, int ignored, int lettersChoose, int windowFlags);
void ClosePopUpMenu();
// Items of a loaded menu slot (0 when the slot is empty).
int MenuItemCount(int slot);
// Where bare Alt cannot be seen, the hint shows "Press <F10> key ..." instead.
std::string MenuHintText();

}  // namespace tally
