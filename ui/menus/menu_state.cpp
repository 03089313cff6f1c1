/*
 * Keeps the one state record that the menu bar, its pull-downs and the pop-up share, and the slot,
 * letter and highlight helpers built on it. MenuTakeInput is where input enters: an open pop-up is
 * offered it first, and what that does not take goes to the bar. The reset and clear calls close
 * windows before emptying what those windows show.
 */
#include "ui/menus/menu_state.h"

#include <algorithm>

#include "ui/terminal/display.h"
#include "ui/terminal/key_codes.h"
#include "ui/windows/mouse_regions.h"
#include "ui/windows/window_internals.h"

namespace tally {

namespace {
Menu emptyMenu;  // what a bad slot number reads and writes, so callers never go out of bounds
}  // namespace

MenuKitState& MenuKit() {
  static MenuKitState state;
  return state;
}

Menu& MenuSlot(int slot) {
  if (slot < 1 || slot > kMenuSlots) {
    // Wiped on each bad access, so one caller's stray write is not read by the next.
    emptyMenu = Menu{};
    return emptyMenu;
  }
  return MenuKit().slots[slot];
}

void SetBarMenuCount(int count) {
  MenuKit().barCount = std::clamp(count, 0, kMaxBarMenus);
  MenuKit().rowCleared = false;
  // The bar's place outlives a change of set only while it still fits: menu 5 in a new set of 3
  // falls back to menu 1 with no item.
  if (MenuKit().currentMenu < 1 || MenuKit().currentMenu > MenuKit().barCount) {
    MenuKit().currentMenu = 1;
    MenuKit().currentItem = 0;
  }
}

int BarMenuCount() { return MenuKit().barCount; }

void SetMenuColours(const std::int16_t words[23]) {
  std::copy(words, words + kMenuColourWords, MenuKit().colours);
}

std::int16_t MenuColour(int word) {
  if (word < 0 || word >= kMenuColourWords) return 0;
  return MenuKit().colours[word];
}

void ResetMenus() {
  // The closes come first because the assignment below forgets the pop-up's and pull-down's window
  // handles.
  if (MenuKit().popUp.open) ClosePopUpMenu();
  CloseBarPullDown();
  RemoveMouseRegions(0, region::MenuTitle);
  MenuKit() = MenuKitState{};
}

void ClearMenus(int which) {
  MenuKitState& m = MenuKit();
  if (which == 0) {
    CloseBarPullDown();
    RemoveMouseRegions(0, region::MenuTitle);
    // Uses the old count, so it runs before the count is zeroed; slots above it keep their menus.
    for (int s = 1; s <= m.barCount; ++s) m.slots[s] = Menu{};
    m.barCount = 0;
    m.rowCleared = false;
    m.barState = barstate::Off;
    m.currentMenu = 1;
    m.currentItem = 0;
    return;
  }
  if (which < 1 || which > kMenuSlots) return;
  if (m.popUp.open && m.popUp.slot == which) ClosePopUpMenu();
  if (m.barState == barstate::Open && which == m.currentMenu) CloseBarPullDown();
  m.slots[which] = Menu{};
}

int MenuBarState() { return MenuKit().barState; }

int MenuItemCount(int slot) { return slot >= 1 && slot <= kMenuSlots ? MenuSlot(slot).itemCount : 0; }

void SetMenuOptions(int lettersChoose, int stayOpen) {
  MenuKit().lettersChoose = lettersChoose;
  MenuKit().stayOpen = stayOpen;
}

std::string MenuHintText() {
  return DisplayReportsBareAlt() ? "Press <Alt> key to activate menus."
                                 : "Press <F10> key to activate menus.";
}

// Relies on the order of the state values: 129 and 130 pass, while 128 and the lower ones do not.
bool IsSelectable(const MenuItem& item) { return item.state > itemstate::Disabled; }

int NextSelectable(const Menu& menu, int from, int step) {
  const int n = std::clamp(menu.itemCount, 0, kMenuItems);
  if (n == 0) return 0;
  int item = from;
  // n steps come back to `from` itself: with item 2 of 4 the only selectable one, the walk 3, 4,
  // 1, 2 returns 2.
  for (int tries = 0; tries < n; ++tries) {
    item += step;
    if (item > n) item = 1;
    if (item < 1) item = n;
    if (IsSelectable(menu.items[item])) return item;
  }
  return 0;
}

char UpperLetter(int ch) {
  if (ch >= 'a' && ch <= 'z') return static_cast<char>(ch - 'a' + 'A');
  return static_cast<char>(ch);
}

int ItemWithHotLetter(const Menu& menu, char letter) {
  const char want = UpperLetter(static_cast<unsigned char>(letter));
  // A blank is the default hot letter, so a typed space would otherwise match an item that has
  // none.
  if (want == ' ' || want == 0) return 0;
  const int n = std::clamp(menu.itemCount, 0, kMenuItems);
  for (int i = 1; i <= n; ++i)
    if (IsSelectable(menu.items[i]) &&
        UpperLetter(static_cast<unsigned char>(menu.items[i].hotLetter)) == want)
      return i;
  return 0;
}

char AltLetterOf(const InputEvent& in) {
  if (in.kind != InputKind::Key) return 0;
  if (const char l = LetterOfAltKey(in.key); l != 0) return UpperLetter(static_cast<unsigned char>(l));
  if ((in.mods & mods::Alt) != 0 && in.key > ' ' && in.key < 127)
    return UpperLetter(static_cast<unsigned char>(in.key));
  return 0;
}

char PlainLetterOf(const InputEvent& in) {
  if (in.kind != InputKind::Key || (in.mods & mods::Alt) != 0) return 0;
  if (in.key <= ' ' || in.key > 255 || in.key == 127) return 0;
  return UpperLetter(static_cast<unsigned char>(in.key));
}

bool ModalWindowShown() {
  for (int h : ShownWindows()) {
    const Window* w = FindWindow(h);
    if (w != nullptr && w->modal) return true;
  }
  return false;
}

bool MenuTakeInput(const InputEvent& in, Event& eventOut) {
  eventOut = {};
  if (MenuKit().popUp.open && PopUpTakeInput(in, eventOut)) return true;
  return BarTakeInput(in, eventOut);
}

}  // namespace tally
