#pragma once
// The menu module's own state and the helpers its files share. Not for use
// outside the menu files.
#include <cstdint>
#include <string>

#include "ui/terminal/input_event.h"
#include "ui/menus/menu_slots.h"
#include "ui/menus/menus.h"

namespace tally {

inline constexpr int kMenuColourWords = 23;

namespace menucolour {
inline constexpr int Bar = 0, BarOpen = 1, BarHot = 2;
inline constexpr int PullDown = 3, PullDownHighlight = 4, PullDownHot = 5, PullDownSeparator = 6,
                     PullDownPointer = 7;
inline constexpr int PopUp = 8, PopUpHighlight = 9, PopUpHot = 10, PopUpSeparator = 11,
                     PopUpPointer = 12;
inline constexpr int PullDownBorder = 13, PullDownShadow = 14, PopUpBorder = 15, PopUpShadow = 16;
}  // namespace menucolour

namespace barstate {
inline constexpr int Off = 0, Idle = 1, Active = 2, Open = 3;
}

struct OpenPopUp {
  bool open = false;
  int slot = 0;
  int window = 0;
  int item = 0;  // highlighted, 0 none
  int lettersChoose = 0;
  bool tracking = false;  // the left button went down on one of its items
};

struct MenuKitState {
  Menu slots[kMenuSlots + 1];  // 0 unused
  int barCount = 0;
  std::int16_t colours[kMenuColourWords] = {};
  int barState = barstate::Off;
  int currentMenu = 1;  // persists between activations
  int currentItem = 0;
  int lettersChoose = 0;
  int stayOpen = 0;
  bool rowCleared = false;  // row 1 was cleared for the present bar set
  int pullDownWindow = 0;  // window of the open pull-down, 0 none
  int savedHelpScreen = 0;  // the help screen in force before the bar was activated
  bool mouseTracking = false;  // the left button went down while the bar was in use
  int openAtPress = 0;         // the menu that was open when the button went down
  OpenPopUp popUp;
};

MenuKitState& MenuKit();

bool IsSelectable(const MenuItem& item);
// The first selectable item after (step 1) or before (step -1) `from`,
// wrapping; 0 when the menu has none.
int NextSelectable(const Menu& menu, int from, int step);
// The first selectable item whose hot letter matches (upper case); 0 when none.
int ItemWithHotLetter(const Menu& menu, char letter);
char UpperLetter(int ch);
// The letter of Alt with a letter, in either form a screen reports it; 0 otherwise.
char AltLetterOf(const InputEvent& in);
// A plain typed character (no Alt), upper-cased; 0 otherwise.
char PlainLetterOf(const InputEvent& in);

// Styles 0 and 9..12 have no side lines: their separators stay inside and
// the highlighted item gets a pointer at the left.
bool MenuStyleHasSideLines(int style);
// Where the hot letter shows in a text (first match, upper case); -1 none.
int HotLetterColumn(const std::string& text, char hot);
// Paints a menu's items into its window's image (pull-down or pop-up look).
void DrawMenuItems(int window, const Menu& menu, int highlighted, bool popUp);

// The bar on row 1 and its pull-downs.
void DrawMenuBar(bool clearRow);
bool BarTakeInput(const InputEvent& in, Event& eventOut);
void CloseBarPullDown();

// The pop-up.
bool PopUpTakeInput(const InputEvent& in, Event& eventOut);

// True while a modal window (dialog, help viewer) is shown.
bool ModalWindowShown();

}  // namespace tally
