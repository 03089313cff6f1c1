/*
 * Shows one pop-up menu at a time in its own window and turns keys and mouse input into choices.
 * PopUpMenu fills the shared popUp record, PopUpTakeInput hands input to the key or mouse handler
 * that works from it, and ClosePopUpMenu clears it. A true result means the input was used up,
 * with eventOut written only for a choice. A choice leaves the menu on the screen until
 * ClosePopUpMenu or another PopUpMenu call takes it down.
 */
#include <algorithm>

#include "ui/terminal/event_codes.h"
#include "ui/resources/help_screen.h"
#include "ui/terminal/key_codes.h"
#include "ui/menus/menu_state.h"
#include "ui/windows/window_internals.h"

namespace tally {

namespace {

int ItemCountOf(const Menu& menu) { return std::clamp(menu.itemCount, 0, kMenuItems); }

// Item 0 leaves nothing highlighted and keeps the current help screen. The slot and window in
// popUp must be set already.
void Highlight(int item) {
  OpenPopUp& p = MenuKit().popUp;
  const Menu& menu = MenuSlot(p.slot);
  p.item = item;
  if (item >= 1 && item <= ItemCountOf(menu)) SetCurrentHelpScreen(menu.items[item].helpScreen);
  DrawMenuItems(p.window, menu, item, true);
}

bool Choose(int item, Event& eventOut) {
  const OpenPopUp& p = MenuKit().popUp;
  // Item 7 of slot 3 is reported as 307.
  eventOut = Event{.code = event::MenuChoice, .value = p.slot * 100 + item};
  return true;
}

bool SelectableItem(const Menu& menu, int item) {
  return item >= 1 && item <= ItemCountOf(menu) && IsSelectable(menu.items[item]);
}

// The item row under a screen cell, or 0.
int ItemAt(int row, int col) {
  const OpenPopUp& p = MenuKit().popUp;
  if (WindowAtScreen(row, col) != p.window) return 0;
  const Window* w = FindWindow(p.window);
  if (w == nullptr) return 0;
  if (col <= w->col || col >= w->col + w->visibleCols - 1) return 0;
  // The top border is offset 0, so the offset is the item number: with the window at row 5, screen
  // row 8 is item 3.
  const int item = row - w->row;
  return item >= 1 && item <= ItemCountOf(MenuSlot(p.slot)) ? item : 0;
}

bool PopUpKey(const InputEvent& in, Event& eventOut) {
  OpenPopUp& p = MenuKit().popUp;
  const Menu& menu = MenuSlot(p.slot);
  switch (in.key) {
    case key::Up:
    case key::Down:
      Highlight(NextSelectable(menu, p.item, in.key == key::Up ? -1 : 1));
      return true;
    case key::Enter:
      if (SelectableItem(menu, p.item)) return Choose(p.item, eventOut);
      return true;
    default:
      break;
  }
  char letter = PlainLetterOf(in);
  // Alt with a letter works like the letter alone while a pop-up is open.
  if (letter == 0) letter = AltLetterOf(in);
  if (letter != 0) {
    if (const int item = ItemWithHotLetter(menu, letter); item != 0) {
      Highlight(item);
      if (p.lettersChoose != 0) return Choose(item, eventOut);
      return true;
    }
  }
  // Esc, F1 and the rest are the program's; F1 then shows the highlighted item's help.
  if (SelectableItem(menu, p.item)) SetCurrentHelpScreen(menu.items[p.item].helpScreen);
  return false;
}

bool PopUpMouse(const InputEvent& in, Event& eventOut) {
  OpenPopUp& p = MenuKit().popUp;
  const Menu& menu = MenuSlot(p.slot);
  const int item = ItemAt(in.row, in.col);
  if (in.action == MouseAction::Press && in.button == MouseButton::Left) {
    if (item == 0) return false;
    // Tracking starts on any item row, even one that cannot be chosen, so the pointer can be
    // dragged from there to one that can.
    p.tracking = true;
    if (SelectableItem(menu, item)) Highlight(item);
    return true;
  }
  if (!p.tracking) return false;
  if (in.action == MouseAction::Drag || in.action == MouseAction::Move) {
    if (SelectableItem(menu, item) && item != p.item) Highlight(item);
    return true;
  }
  if (in.action == MouseAction::Release) {
    p.tracking = false;
    // A release anywhere else chooses nothing and leaves the pop-up open.
    if (SelectableItem(menu, item)) return Choose(item, eventOut);
    return true;
  }
  return true;
}

}  // namespace

void PopUpMenu(int slot, int row, int col, int /*ignored*/, int lettersChoose, int windowFlags) {
  // Comes before the slot check, so a slot out of range still takes down the pop-up that was open.
  ClosePopUpMenu();
  if (slot < 1 || slot > kMenuSlots) return;
  const Menu& menu = MenuSlot(slot);
  const int handle = NextFreeWindow();
  if (handle == 0) return;
  // One row for each item plus the top and bottom border: 5 items make 7 rows.
  const int rows = ItemCountOf(menu) + 2;
  const int cols = std::clamp(menu.width + 4, 4, kScreenCols);
  const int saved = CurrentWindow();
  CreateWindow(handle, rows, cols, MenuColour(menucolour::PopUp), 0,
               MenuColour(menucolour::PopUpShadow), 0, windowFlags);
  ShowWindow(handle, row, col, rows, cols);
  if (saved != 0 && FindWindow(saved) != nullptr) SelectWindow(saved);
  OpenPopUp& p = MenuKit().popUp;
  // Filled in before Highlight, which finds the menu and the window through it.
  p = {.open = true, .slot = slot, .window = handle, .lettersChoose = lettersChoose};
  Highlight(SelectableItem(menu, 1) ? 1 : NextSelectable(menu, 0, 1));
}

void ClosePopUpMenu() {
  OpenPopUp& p = MenuKit().popUp;
  if (p.open && FindWindow(p.window) != nullptr) {
    const int saved = CurrentWindow();
    CloseWindow(p.window);
    if (saved != p.window && saved != 0 && FindWindow(saved) != nullptr) SelectWindow(saved);
  }
  // Cleared even when the window is already gone, so that no stale handle is kept.
  p = OpenPopUp{};
}

bool PopUpTakeInput(const InputEvent& in, Event& eventOut) {
  const OpenPopUp& p = MenuKit().popUp;
  if (!p.open || FindWindow(p.window) == nullptr) return false;
  // A modal window over the pop-up (help, a dialog) has the input to itself.
  if (ModalWindowShown() && !WindowAt(p.window).modal) return false;
  if (in.kind == InputKind::Key) return PopUpKey(in, eventOut);
  if (in.kind == InputKind::Mouse) return PopUpMouse(in, eventOut);
  return false;
}

}  // namespace tally
