// The mouse on the current window's form: a press gives the focus, a
// release on the same button presses it (check boxes and radio buttons
// toggle and choose the same way), list boxes select, scroll bars step and
// follow a dragged thumb, and a click on a focused user area is the program's.
#include <algorithm>

#include "ui/terminal/display.h"
#include "ui/terminal/event_codes.h"
#include "ui/forms/form_engine.h"
#include "ui/forms/form_slots.h"
#include "ui/forms/form_state.h"
#include "ui/windows/mouse_regions.h"

namespace tally {

namespace {

// The limit is inclusive: a second click exactly 500 ms after the first still counts as a double
// click.
constexpr std::uint64_t kDoubleClickMs = 500;

bool IsScrollBar(int type) { return type == objtype::VScrollBar || type == objtype::HScrollBar; }

// The object of this window's form under the pointer, and where inside the window.
const FormObject* ObjectUnder(int window, const InputEvent& in, int& row, int& col) {
  // row and col are meaningful only when an object is returned. A region of another window, or an
  // object whose active is 0 or less, counts as nothing under the pointer.
  const MouseRegion* r = FindMouseRegion(in.row, in.col);
  if (r == nullptr || r->owner != region::FormObject || r->window != window) return nullptr;
  const Window* w = FindWindow(window);
  if (w == nullptr || !ScreenToInside(*w, in.row, in.col, row, col)) return nullptr;
  const FormObject* o = ObjectOf(window, r->id);
  return o != nullptr && o->active > 0 ? o : nullptr;
}

// width is the bar's length in either direction. Both end cells are arrows, so a bar of width 10
// has 8 track cells and values 0..7; shorter bars stop at 0.
int ScrollValueMax(const FormObject& o) { return std::max(o.width - 3, 0); }

// k is the distance from the bar's first cell. With width 10, k 0 and k 9 step by one, while k
// 1..8 jump straight to values 0..7. The event is reported even when an arrow at its limit leaves
// the value unchanged.
bool ScrollBarPress(int window, const FormObject& o, int row, int col, Event& out) {
  const bool vertical = o.objectType == objtype::VScrollBar;
  const int k = vertical ? row - o.row : col - o.col;
  const int value = std::clamp(ObjectValue(window, o), 0, ScrollValueMax(o));
  int next = value, code = 0;
  if (k <= 0) {
    next = std::max(value - 1, 0);
    code = vertical ? event::ScrollUpV : event::ScrollLeftH;
  } else if (k >= o.width - 1) {
    next = std::min(value + 1, ScrollValueMax(o));
    code = vertical ? event::ScrollDownV : event::ScrollRightH;
  } else {
    next = k - 1;
    code = vertical ? event::ScrollThumbV : event::ScrollThumbH;
  }
  // Drag input reads this flag later: after a press on an arrow, drags are swallowed instead of
  // moving the value.
  FormEngine().mouse.onThumb = code == event::ScrollThumbV || code == event::ScrollThumbH;
  SetObjectValue(window, o.id, next);
  return ReportFormEvent(out, code, next);
}

bool ThumbDrag(int window, const FormObject& o, const InputEvent& in, Event& out) {
  const Window* w = FindWindow(window);
  int row = 0, col = 0;
  if (w == nullptr || !ScreenToInside(*w, in.row, in.col, row, col)) return true;
  const bool vertical = o.objectType == objtype::VScrollBar;
  // Only the axis along the bar matters, so the pointer may drift sideways, and going past an end
  // holds the value there. The inner max keeps the clamp's bounds in order for very short bars.
  const int k = std::clamp(vertical ? row - o.row : col - o.col, 1, std::max(o.width - 2, 1));
  const int value = std::clamp(k - 1, 0, ScrollValueMax(o));
  if (value == ObjectValue(window, o)) return true;
  SetObjectValue(window, o.id, value);
  return ReportFormEvent(out, vertical ? event::ScrollThumbV : event::ScrollThumbH, value);
}

// f is the frame's thickness, 1 only when the box is at least 3 by 3, so r is 0 on the first item
// row. With a frame, o.row 5, listTop 4 and a press on row 7, r is 1 and the item is 5.
bool ListPress(int window, const FormObject& o, int row, bool moved, Event& out) {
  FormMouse& m = FormEngine().mouse;
  const int f = o.width >= 3 && o.decimals >= 3 ? 1 : 0;
  const int top = std::max<int>(o.listTop, 1);
  const int r = row - o.row - f;
  int item = 0;
  if (r < 0)
    item = ListSelection(o.group) - 1;  // the top line scrolls up
  else if (r >= ListRows(o))
    item = ListSelection(o.group) + 1;  // the bottom line scrolls down
  else
    item = top + r;
  const std::uint64_t now = DisplayMilliseconds();
  const ListState& list =
      FormEngine().lists[static_cast<std::size_t>(std::clamp<int>(o.group, 0, kListCount))];
  // Frame lines and the empty rows below the last item are not items. They are remembered as item
  // 0, which can't match a later click because real items start at 1.
  const bool onItem = r >= 0 && r < ListRows(o) && item <= static_cast<int>(list.items.size());
  const bool twice = onItem && m.lastClickWindow == window && m.lastClickId == o.id &&
                     m.lastClickItem == item && now - m.lastClickMs <= kDoubleClickMs;
  m.lastClickWindow = window;
  m.lastClickId = o.id;
  m.lastClickItem = onItem ? item : 0;
  m.lastClickMs = now;
  // The selection moves before anything is reported, so each list event carries the selection as
  // it stands afterwards. One input yields one event: a double click outranks a moved selection,
  // which outranks a moved focus.
  const bool selected = MoveListSelection(window, o.id, item);
  UpdateFormCursor();
  if (twice) {
    m.lastClickWindow = 0;  // a third click starts afresh
    return ReportFormEvent(out, event::ListDoubleClick, ListSelection(o.group));
  }
  if (selected) return ReportFormEvent(out, event::ListMoved, ListSelection(o.group));
  if (moved) return ReportFormEvent(out, event::FocusMoved, o.id);
  return true;
}

}  // namespace

bool FormMouseInput(int window, const InputEvent& in, Event& out) {
  out = {};
  FormMouse& m = FormEngine().mouse;
  int row = 0, col = 0;

  if (in.action == MouseAction::WheelUp || in.action == MouseAction::WheelDown) {
    // The wheel acts on the list under the pointer, whether or not it has the focus, and leaves
    // the focus where it is.
    const FormObject* o = ObjectUnder(window, in, row, col);
    if (o == nullptr || o->objectType != objtype::ListBox) return false;
    const int dir = in.action == MouseAction::WheelUp ? -1 : 1;
    if (MoveListSelection(window, o->id, ListSelection(o->group) + dir))
      ReportFormEvent(out, event::ListMoved, ListSelection(o->group));
    UpdateFormCursor();
    return true;
  }
  if (in.button != MouseButton::Left) return false;

  if (in.action == MouseAction::Drag) {
    // The bar is found from the remembered press, not from the pointer, so a drag goes on after
    // the pointer leaves the bar.
    const FormObject* pressed = m.pressWindow == window ? ObjectOf(window, m.pressId) : nullptr;
    if (pressed == nullptr || !IsScrollBar(pressed->objectType)) return false;
    if (!m.onThumb) return true;  // held on an arrow
    return ThumbDrag(window, *pressed, in, out);
  }

  if (in.action == MouseAction::Release) {
    const int pressedId = m.pressWindow == window ? m.pressId : 0;
    // The press is forgotten before the hit test, so a release anywhere ends it. Releasing away
    // from the pressed object activates nothing, but is still taken if the press was on this form.
    m.pressWindow = m.pressId = 0;
    const FormObject* o = ObjectUnder(window, in, row, col);
    if (o == nullptr || o->id != pressedId) return pressedId != 0;
    const int type = o->objectType;
    if (IsButtonType(type) || type == objtype::CheckBox || type == objtype::RadioButton) {
      if (ActivateObject(window, o->id)) return ReportFormEvent(out, event::ObjectActivated, o->id);
    }
    return true;
  }

  if (in.action != MouseAction::Press) return false;
  const FormObject* o = ObjectUnder(window, in, row, col);
  if (o == nullptr) return false;
  m.pressWindow = window;
  m.pressId = o->id;
  m.onThumb = false;
  // Scroll bars are handled before the focus code, so using one does not take the focus from the
  // field being edited.
  if (IsScrollBar(o->objectType)) return ScrollBarPress(window, *o, row, col, out);
  if (!CanHoldFocus(*o)) return true;
  const bool moved = !IsFocused(window, o->id);
  if (moved) {
    ResumeFocus(window);
    // ResumeFocus may already have put the focus on this object, so it is tested again to avoid
    // entering twice. moved keeps its earlier value, and the focus event is still reported.
    if (!IsFocused(window, o->id)) EnterObject(window, o->id);
  }
  if (o->objectType == objtype::ListBox) return ListPress(window, *o, row, moved, out);
  if (o->objectType == objtype::UserArea) {
    m.userAreaRow = row - o->row + 1;
    m.userAreaCol = col - o->col + 1;
    // The program draws its own bar there: a click that moves nothing is
    // still its to see, as event 1 with no key.
    if (!moved) return ReportFormEvent(out, event::OtherKey, 0);
  }
  // The click that brings the focus does not place the cursor; a click on a field already focused
  // does. Positions are 1-based: with the field at column 10, a click at column 12 gives position
  // 3.
  if (o->objectType == objtype::Field && !moved) {
    EditMoveTo(FormEngine().edit.field, col - o->col + 1);
    UpdateFormCursor();
  }
  if (moved) return ReportFormEvent(out, event::FocusMoved, o->id);
  return true;
}

}  // namespace tally
