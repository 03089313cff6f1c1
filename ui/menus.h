#pragma once
// The pull-down menu bar on row 1 and pop-up menus, loaded from TALLY.API.
#include <cstdint>
#include <string>

#include "ui/input_event.h"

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

// Slot access for the loader; slot 1..15.
Menu& MenuSlot(int slot);
void SetBarMenuCount(int count);
int BarMenuCount();
void SetMenuColours(const std::int16_t words[23]);
std::int16_t MenuColour(int word);

void ResetMenus();           // everything empty, bar off (start-up and tests)
void ClearMenus(int which);  // 0 the bar, 1 and 2 as the program uses them, else that slot
void DisableMenuBar();
void EnableMenuBar();
int MenuBarState();  // 0 off, 1 idle, 2 active, 3 open
void SetMenuOptions(int lettersChoose, int stayOpen);
void PopUpMenu(int slot, int row, int col, int ignored, int lettersChoose, int windowFlags);
void ClosePopUpMenu();
// Where bare Alt cannot be seen, the hint shows "Press <F10> key ..." instead.
std::string MenuHintText();

// Called by GetEvent before the form: true when a menu took the input.
bool MenuTakeInput(const InputEvent& in, int& eventOut);

}  // namespace tally
