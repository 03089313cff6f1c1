/*
 * Runs the pull-down menu bar on row 1 as a state machine over the shared MenuKit state: off,
 * idle, active (a title is lit) and open (its pull-down is shown). BarTakeInput hands keys to
 * BarKey and mouse input to BarMouse, which change state through GoIdle, GoActive and OpenMenu. A
 * true result means the input was used up; eventOut is written only when there is something to
 * report, such as a choice. An open menu borrows a window handle and the current help screen, and
 * going idle gives both back.
 */
#include <algorithm>
#include <string>

#include "ui/terminal/event_codes.h"
#include "ui/resources/help_screen.h"
#include "ui/terminal/key_codes.h"
#include "ui/menus/menu_state.h"
#include "ui/windows/mouse_regions.h"
#include "ui/windows/window_internals.h"

namespace tally {

namespace {

constexpr int kFirstTitleColumn = 3;

int TitleLength(int menu) {
  return static_cast<int>(MenuSlot(menu).items[0].text.size());
}

// First text column of a title, which has one blank on either side: with titles of 4 and 6
// letters, the first three menus start at columns 3, 9 and 17.
int TitleColumn(int menu) {
  int col = kFirstTitleColumn;
  for (int m = 1; m < menu; ++m) col += TitleLength(m) + 2;
  return col;
}

int ItemCountOf(int menu) { return std::clamp(MenuSlot(menu).itemCount, 0, kMenuItems); }

// Expects the letter in upper case already, as only the stored hot letter is converted. Returns 0
// for no match; the first menu wins when two share a letter.
int TitleWithHotLetter(char letter) {
  if (letter == 0 || letter == ' ') return 0;
  for (int m = 1; m <= MenuKit().barCount; ++m)
    if (UpperLetter(static_cast<unsigned char>(MenuSlot(m).items[0].hotLetter)) == letter) return m;
  return 0;
}

// Gives the program its current window back after a pull-down was opened or closed, unless that
// window no longer exists.
void RestoreCurrentWindow(int saved) {
  if (saved != 0 && FindWindow(saved) != nullptr) SelectWindow(saved);
}

// Item 0 means nothing is highlighted and leaves the help screen alone, so the title's help set by
// HighlightTitle stays in force.
void SetHighlight(int item) {
  MenuKitState& m = MenuKit();
  m.currentItem = item;
  const Menu& menu = MenuSlot(m.currentMenu);
  if (item >= 1 && item <= ItemCountOf(m.currentMenu))
    SetCurrentHelpScreen(menu.items[item].helpScreen);
  if (m.pullDownWindow != 0) DrawMenuItems(m.pullDownWindow, menu, item, false);
}

// From idle: remember the help screen so that going idle again gives it back.
void Activate() {
  MenuKitState& m = MenuKit();
  // Has to run before the caller changes barState: once it is no longer Idle, the program's help
  // screen would not be saved.
  if (m.barState == barstate::Idle) m.savedHelpScreen = CurrentHelpScreen();
  if (m.currentMenu < 1 || m.currentMenu > m.barCount) m.currentMenu = 1;
}

void HighlightTitle(int menu) {
  MenuKitState& m = MenuKit();
  // The same menu keeps its item, which is how Esc followed by Down returns to the item that was
  // lit.
  if (menu != m.currentMenu) m.currentItem = 0;
  m.currentMenu = menu;
  SetCurrentHelpScreen(MenuSlot(menu).items[0].helpScreen);
}

void GoIdle() {
  MenuKitState& m = MenuKit();
  CloseBarPullDown();
  // The old state tells whether a help screen was saved, so this test comes before barState
  // becomes Idle.
  if (m.barState == barstate::Active || m.barState == barstate::Open)
    SetCurrentHelpScreen(m.savedHelpScreen);
  m.barState = barstate::Idle;
  m.mouseTracking = false;
  DrawMenuBar(false);
}

void GoActive(int menu) {
  MenuKitState& m = MenuKit();
  Activate();
  CloseBarPullDown();
  HighlightTitle(menu);
  m.barState = barstate::Active;
  DrawMenuBar(false);
}

// How OpenMenu picks the highlight: the first item that can be chosen, the previous item if it
// still can be, or none while the mouse is leading.
enum class Start { FirstSelectable, Resume, Nothing };

// A menu without items opens as its highlighted title alone.
void OpenMenu(int menu, Start start) {
  MenuKitState& m = MenuKit();
  Activate();
  const int previousItem = menu == m.currentMenu ? m.currentItem : 0;
  CloseBarPullDown();
  HighlightTitle(menu);
  m.barState = barstate::Open;
  const Menu& slot = MenuSlot(menu);
  const int n = ItemCountOf(menu);
  if (n > 0) {
    // Without a free handle or room on the window stack the title only stays highlighted.
    const int handle = NextFreeWindow();
    if (handle == 0 || static_cast<int>(ShownWindows().size()) >= kMaxShownWindows) {
      m.barState = barstate::Active;
      DrawMenuBar(false);
      return;
    }
    const int saved = CurrentWindow();
    const int rows = n + 2;
    // A width of 20 gives 24 columns: a border at each end, text from column 3 and a blank after
    // it. The start column is then held to 57 at most, so a menu under a title far to the right
    // still fits on the screen.
    const int cols = std::clamp(slot.width + 4, 4, kScreenCols);
    const int col = std::clamp(TitleColumn(menu) - 1, 1, kScreenCols - cols + 1);
    CreateWindow(handle, rows, cols, MenuColour(menucolour::PullDown), 0,
                 MenuColour(menucolour::PullDownShadow), 0, wflag::KeepOnTop);
    ShowWindow(handle, 2, col, rows, cols);
    m.pullDownWindow = handle;
    RestoreCurrentWindow(saved);
  }
  int item = 0;
  if (start == Start::FirstSelectable) item = NextSelectable(slot, 0, 1);
  if (start == Start::Resume) {
    item = previousItem;
    if (item < 1 || item > n || !IsSelectable(slot.items[item])) item = NextSelectable(slot, 0, 1);
  }
  SetHighlight(item);
  DrawMenuBar(false);
}

// The value is menu * 100 + item: item 5 of menu 2 gives 205, and a title without items gives 200.
// The bar then goes idle, unless stayOpen is set and a menu is open.
bool Choose(int menu, int item, Event& eventOut) {
  MenuKitState& m = MenuKit();
  eventOut = Event{.code = event::MenuChoice, .value = menu * 100 + item};
  m.mouseTracking = false;
  if (m.stayOpen == 0 || m.barState != barstate::Open) GoIdle();
  return true;
}

// Wraps at both ends: with 4 menus, the left neighbour of 1 is 4 and the right neighbour of 4 is
// 1.
int Neighbour(int menu, int step) {
  const int count = MenuKit().barCount;
  int next = menu + step;
  if (next < 1) next = count;
  if (next > count) next = 1;
  return next;
}

bool ActiveBarKey(const InputEvent& in, Event& eventOut) {
  MenuKitState& m = MenuKit();
  const int menu = m.currentMenu;
  switch (in.key) {
    case key::Left:
    case key::Right:
      GoActive(Neighbour(menu, in.key == key::Left ? -1 : 1));
      return true;
    case key::Down:
      if (ItemCountOf(menu) > 0) OpenMenu(menu, Start::Resume);
      return true;
    case key::Enter:
      if (ItemCountOf(menu) == 0) return Choose(menu, 0, eventOut);
      OpenMenu(menu, Start::Resume);
      return true;
    case key::Esc:
      GoIdle();
      return true;
    case key::F1:
      eventOut = {event::F1};
      return true;
    default:
      break;
  }
  if (const char letter = PlainLetterOf(in); letter != 0) {
    if (const int t = TitleWithHotLetter(letter); t != 0) {
      // A plain letter opens its menu. A title without items is chosen at once only when
      // lettersChoose is set, and is otherwise just lit.
      if (ItemCountOf(t) > 0)
        OpenMenu(t, Start::FirstSelectable);
      else if (m.lettersChoose != 0)
        return Choose(t, 0, eventOut);
      else
        GoActive(t);
    }
  }
  return true;  // the active bar keeps the keyboard
}

bool OpenMenuKey(const InputEvent& in, Event& eventOut) {
  MenuKitState& m = MenuKit();
  const int menu = m.currentMenu;
  const Menu& slot = MenuSlot(menu);
  switch (in.key) {
    case key::Up:
    case key::Down:
      SetHighlight(NextSelectable(slot, m.currentItem, in.key == key::Up ? -1 : 1));
      return true;
    case key::Left:
    case key::Right:
      OpenMenu(Neighbour(menu, in.key == key::Left ? -1 : 1), Start::FirstSelectable);
      return true;
    case key::Enter:
      if (ItemCountOf(menu) == 0) return Choose(menu, 0, eventOut);
      if (m.currentItem >= 1 && m.currentItem <= ItemCountOf(menu) &&
          IsSelectable(slot.items[m.currentItem]))
        return Choose(menu, m.currentItem, eventOut);
      return true;
    case key::Esc:
      // Esc steps back one level, to the lit title; a second Esc leaves the bar.
      GoActive(menu);
      return true;
    case key::F1:
      eventOut = {event::F1};
      return true;
    default:
      break;
  }
  if (const char letter = PlainLetterOf(in); letter != 0) {
    if (const int item = ItemWithHotLetter(slot, letter); item != 0) {
      SetHighlight(item);
      if (m.lettersChoose != 0) return Choose(menu, item, eventOut);
    }
  }
  return true;  // an open menu keeps the keyboard
}

// The order matters: Alt alone and F10 toggle the bar, Alt with a letter is tried in every state,
// and only then does the handler for the current state see the key. On an idle bar the remaining
// keys are passed on.
bool BarKey(const InputEvent& in, Event& eventOut) {
  MenuKitState& m = MenuKit();
  if (in.key == key::AltTap || in.key == key::F10) {
    if (m.barState == barstate::Idle)
      GoActive(m.currentMenu);
    else
      GoIdle();
    return true;
  }
  if (const char letter = AltLetterOf(in); letter != 0) {
    const int t = TitleWithHotLetter(letter);
    if (t != 0) {
      // Unlike a plain letter on the active bar, Alt chooses a title without items whatever
      // lettersChoose says.
      if (ItemCountOf(t) == 0) return Choose(t, 0, eventOut);
      OpenMenu(t, Start::FirstSelectable);
      return true;
    }
    // An open menu's own items answer Alt with their letter as well.
    if (m.barState == barstate::Open) {
      if (const int item = ItemWithHotLetter(MenuSlot(m.currentMenu), letter); item != 0) {
        SetHighlight(item);
        if (m.lettersChoose != 0) return Choose(m.currentMenu, item, eventOut);
        return true;
      }
    }
    // No menu of that letter: the key belongs to the form and the hot keys.
    if (m.barState != barstate::Idle) GoIdle();
    return false;
  }
  if (m.barState == barstate::Active) return ActiveBarKey(in, eventOut);
  if (m.barState == barstate::Open) return OpenMenuKey(in, eventOut);
  return false;
}

// Looks up the regions that DrawMenuBar registers under window 0 with the menu number as id, so a
// title can be hit only once it has been drawn.
int TitleAt(int row, int col) {
  const MouseRegion* r = FindMouseRegion(row, col);
  if (r == nullptr || r->owner != region::MenuTitle || r->window != 0) return 0;
  return r->id >= 1 && r->id <= MenuKit().barCount ? r->id : 0;
}

// The item of the open pull-down under a screen cell; -1 when not over an item row.
int ItemAt(int row, int col) {
  const MenuKitState& m = MenuKit();
  if (m.pullDownWindow == 0 || WindowAtScreen(row, col) != m.pullDownWindow) return -1;
  const Window* w = FindWindow(m.pullDownWindow);
  if (w == nullptr) return -1;
  const int item = row - w->row;  // the top border row is item 0
  if (col <= w->col || col >= w->col + w->visibleCols - 1) return -1;
  if (item < 1 || item > ItemCountOf(m.currentMenu)) return -1;
  return item;
}

// Moving onto another title switches menus, and an item that cannot be chosen clears the
// highlight. Away from titles and item rows the last highlight stays.
void TrackPointer(int row, int col) {
  MenuKitState& m = MenuKit();
  if (const int t = TitleAt(row, col); t != 0) {
    if (m.barState != barstate::Open || t != m.currentMenu) OpenMenu(t, Start::Nothing);
    return;
  }
  const int item = ItemAt(row, col);
  if (item < 0) return;
  const Menu& slot = MenuSlot(m.currentMenu);
  const int lit = IsSelectable(slot.items[item]) ? item : 0;
  if (lit != m.currentItem) SetHighlight(lit);
}

// A left press starts tracking, drags and moves follow the pointer, and the release decides: an
// item is chosen, a title opens its menu, and anywhere else the bar goes idle.
bool BarMouse(const InputEvent& in, Event& eventOut) {
  MenuKitState& m = MenuKit();
  const bool left = in.button == MouseButton::Left;
  if (in.action == MouseAction::Press && left) {
    const int t = TitleAt(in.row, in.col);
    const bool overMenu = m.pullDownWindow != 0 && WindowAtScreen(in.row, in.col) == m.pullDownWindow;
    // A press elsewhere with no menu open belongs to the program, though an active bar goes idle
    // first. With a menu open the press is kept, and its release closes the menu.
    if (t == 0 && !overMenu && m.barState != barstate::Open) {
      if (m.barState == barstate::Active) GoIdle();
      return false;
    }
    // Noted before TrackPointer, which may open the menu. Afterwards a first click on a title
    // would look like a click on a menu already open, and the release would close it again.
    m.openAtPress = m.barState == barstate::Open ? m.currentMenu : 0;
    m.mouseTracking = true;
    TrackPointer(in.row, in.col);
    return true;
  }
  // Presses of the other buttons are swallowed while a menu is open.
  if (!m.mouseTracking) return m.barState == barstate::Open && in.action == MouseAction::Press;
  if (in.action == MouseAction::Drag || in.action == MouseAction::Move) {
    TrackPointer(in.row, in.col);
    return true;
  }
  if (in.action != MouseAction::Release) return true;
  m.mouseTracking = false;
  if (const int t = TitleAt(in.row, in.col); t != 0) {
    if (t == m.openAtPress && m.barState == barstate::Open) {
      GoIdle();
      return true;
    }
    if (ItemCountOf(t) == 0) return Choose(t, 0, eventOut);
    OpenMenu(t, Start::FirstSelectable);
    return true;
  }
  const int item = ItemAt(in.row, in.col);
  if (item > 0 && IsSelectable(MenuSlot(m.currentMenu).items[item]))
    return Choose(m.currentMenu, item, eventOut);
  GoIdle();
  return true;
}

}  // namespace

void DrawMenuBar(bool clearRow) {
  const MenuKitState& m = MenuKit();
  using namespace menucolour;
  const int bar = MenuColour(Bar);
  if (clearRow) {
    WriteText(1, 1, bar, std::string(kScreenCols, ' '));
    MenuKit().rowCleared = true;
  }
  // Titles are registered afresh below, so the old regions go first; otherwise each redraw would
  // add another set.
  RemoveMouseRegions(0, region::MenuTitle);
  const bool inUse = m.barState == barstate::Active || m.barState == barstate::Open;
  for (int menu = 1; menu <= m.barCount; ++menu) {
    const MenuItem& title = MenuSlot(menu).items[0];
    const int col = TitleColumn(menu);
    if (col > kScreenCols) break;
    const int len = static_cast<int>(title.text.size());
    const bool lit = inUse && menu == m.currentMenu;
    const int attr = lit ? MenuColour(BarOpen) : bar;
    WriteText(1, col - 1, attr, " " + title.text + " ");
    if (inUse && !lit) {
      const int hot = HotLetterColumn(title.text, title.hotLetter);
      if (hot >= 0)
        WriteText(1, col + hot, MenuColour(BarHot),
                  std::string(1, title.text[static_cast<std::size_t>(hot)]));
    }
    // Cuts the region at the screen edge: a title of 6 letters at column 77 wants 8 columns from
    // 76 but gets 5.
    const int width = std::min(len + 2, kScreenCols - (col - 1) + 1);
    AddMouseRegion(0, 1, col - 1, 1, width, region::MenuTitle, menu);
  }
}

void CloseBarPullDown() {
  MenuKitState& m = MenuKit();
  if (m.pullDownWindow != 0 && FindWindow(m.pullDownWindow) != nullptr) {
    const int saved = CurrentWindow();
    CloseWindow(m.pullDownWindow);
    // If the pull-down itself was current there is nothing to go back to, and 0 skips the restore.
    RestoreCurrentWindow(saved == m.pullDownWindow ? 0 : saved);
  }
  m.pullDownWindow = 0;
}

void DisableMenuBar() {
  MenuKitState& m = MenuKit();
  // GoIdle closes the pull-down and gives back the saved help screen; the Idle state it sets is
  // then replaced by Off.
  if (m.barState == barstate::Active || m.barState == barstate::Open) GoIdle();
  m.barState = barstate::Off;
  m.mouseTracking = false;
}

void EnableMenuBar() {
  MenuKitState& m = MenuKit();
  CloseBarPullDown();
  m.barState = barstate::Idle;
  m.mouseTracking = false;
  // Row 1 is cleared once for a new bar set; later redraws keep what the
  // screen wrote beside the titles (the hint at column 46).
  if (m.barCount > 0) DrawMenuBar(!m.rowCleared);
}

MenuBarPlace SuspendMenuBar() {
  const MenuKitState& m = MenuKit();
  // Copied before the bar is disabled, as that overwrites barState. ResumeMenuBar takes the copy
  // to restore the same title or item.
  const MenuBarPlace place{.state = m.barState,
                           .menu = m.currentMenu,
                           .item = m.currentItem,
                           .savedHelpScreen = m.savedHelpScreen};
  DisableMenuBar();
  return place;
}

void ResumeMenuBar(const MenuBarPlace& place) {
  MenuKitState& m = MenuKit();
  if (place.state == barstate::Off) {
    DisableMenuBar();
    return;
  }
  EnableMenuBar();
  if (m.barCount == 0 || place.menu < 1 || place.menu > m.barCount) return;
  if (place.state == barstate::Active) {
    GoActive(place.menu);
  } else if (place.state == barstate::Open) {
    // Start::Resume takes the item from these two fields, so they are set before the call.
    m.currentMenu = place.menu;
    m.currentItem = place.item;
    OpenMenu(place.menu, Start::Resume);
  }
  // Comes last because reopening from idle has just saved whatever help screen was current; this
  // puts back the one from before the suspension.
  m.savedHelpScreen = place.savedHelpScreen;
}

bool BarTakeInput(const InputEvent& in, Event& eventOut) {
  MenuKitState& m = MenuKit();
  if (m.barState == barstate::Off || m.barCount == 0) return false;
  // A modal window has the input to itself, even while the bar is active or open.
  if (ModalWindowShown()) return false;
  if (in.kind == InputKind::Key) return BarKey(in, eventOut);
  if (in.kind == InputKind::Mouse) return BarMouse(in, eventOut);
  return false;
}

}  // namespace tally
