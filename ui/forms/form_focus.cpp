// Which object holds the focus, how it moves, and the edit state it carries.
#include <algorithm>

#include "ui/terminal/event_codes.h"
#include "ui/resources/help_screen.h"
#include "ui/forms/form_engine.h"
#include "ui/forms/form_slots.h"
#include "ui/forms/form_masks.h"
#include "ui/forms/form_state.h"
#include "ui/forms/form_values.h"

namespace tally {

namespace {

// Maps any id onto 1..count. The remainder of a negative number is negative in C++, hence the
// second addition: with 5 objects, id 6 becomes 1 and id 0 becomes ((-1) + 5) % 5 + 1 = 5.
int Wrap(int id, int count) {
  if (count <= 0) return 0;
  return ((id - 1) % count + count) % count + 1;
}

// Walks from `from` in id order (wrapping, never back onto `from`) to the
// first object that can hold the focus and passes `fits`.
template <typename Fits>
int Step(int window, int from, int dir, Fits fits) {
  const int n = ObjectCount(window);
  // Stopping at n - 1 steps visits each other object once and leaves out the start. With 4
  // objects, going forward from 3, the order is 4, 1, 2. A result of 0 means that no other object
  // fits.
  for (int k = 1; k < n; ++k) {
    const int id = Wrap(from + dir * k, n);
    const FormObject* o = ObjectOf(window, id);
    if (o != nullptr && CanHoldFocus(*o) && fits(*o)) return id;
  }
  return 0;
}

// Reads the focused object's value into the edit state.
void LoadEdit(int window, int id) {
  FocusEdit& e = FormEngine().edit;
  const FormObject* o = ObjectOf(window, id);
  const WindowForm* f = FormOf(window);
  // Cleared before the early return, so bytes of the previously focused object cannot be restored
  // into another one.
  e.undoBytes.clear();
  if (o == nullptr) return;
  CheckDataType(*o);
  // The raw bytes are kept beside the text because the text may show the value less exactly. When
  // the record is missing or too short they stay empty, and RestoreUndoBytes then does nothing.
  if (f->buffer != nullptr && ValueInBounds(*o, f->size)) {
    const std::size_t span = std::max(ValueSpan(*o), static_cast<std::size_t>(o->length));
    e.undoBytes.assign(f->buffer + o->offset, f->buffer + o->offset + span);
  }
  if (o->objectType == objtype::Field)
    BeginFieldEdit(e.field, o->dataType, o->width, FieldMask(*o),
                   ReadFieldText(*o, f->buffer, f->size));
  else
    e.field = FieldEdit{};
}

}  // namespace

bool IsFocused(int window, int id) {
  // Window 0 in the edit state means that nothing has the focus, so a query for window 0 must not
  // match it.
  return window != 0 && FormEngine().edit.window == window && FormEngine().edit.id == id;
}

// Treats the radio buttons of one group as a single stop when leaving them: from id 3 in a group
// of ids 3, 4 and 5, a forward step tries 6 next. Moving inside the group is StepInRadioGroup's
// work. Radio buttons with group 0 are stepped through one by one.
int StepFocus(int window, int from, int dir) {
  const FormObject* cur = ObjectOf(window, from);
  const bool inRadioGroup =
      cur != nullptr && cur->objectType == objtype::RadioButton && cur->group != 0;
  return Step(window, from, dir, [&](const FormObject& o) {
    return !(inRadioGroup && o.objectType == objtype::RadioButton && o.group == cur->group);
  });
}

int StepInColumn(int window, int from, int dir) {
  const FormObject* cur = ObjectOf(window, from);
  if (cur == nullptr) return 0;
  return Step(window, from, dir, [&](const FormObject& o) { return o.col == cur->col; });
}

int StepInRow(int window, int from, int dir) {
  const FormObject* cur = ObjectOf(window, from);
  if (cur == nullptr) return 0;
  return Step(window, from, dir, [&](const FormObject& o) { return o.row == cur->row; });
}

int StepInRadioGroup(int window, int from, int dir) {
  const FormObject* cur = ObjectOf(window, from);
  if (cur == nullptr || cur->group == 0) return 0;
  return Step(window, from, dir, [&](const FormObject& o) {
    return o.objectType == objtype::RadioButton && o.group == cur->group;
  });
}

// Unlike Step, this starts with from itself (k = 0), so it can return the id it was given. With
// the last id and direction -1 it finds the last object able to hold the focus.
int FirstFocusable(int window, int from, int dir) {
  const int n = ObjectCount(window);
  for (int k = 0; k < n; ++k) {
    const int id = Wrap(from + dir * k, n);
    const FormObject* o = ObjectOf(window, id);
    if (o != nullptr && CanHoldFocus(*o)) return id;
  }
  return 0;
}

// Moves the focus, within a window or across windows. The caller must pass a valid window and
// should have checked that the object can hold the focus, because neither is tested here.
void EnterObject(int window, int id) {
  FocusEdit& e = FormEngine().edit;
  // The old place is copied out because e refers to the live state, which is overwritten a few
  // lines below.
  const int oldWindow = e.window, oldId = e.id;
  if (oldWindow != 0 && oldWindow != window) HideFormCursor(oldWindow);
  e.window = window;
  e.id = id;
  // The edit state exists once for all windows, so each window also remembers its own focus;
  // ResumeFocus returns to it when the window is current again.
  FormOf(window)->focus = id;
  // The old object is redrawn after the new focus is recorded, because until then IsFocused would
  // still answer true for it. Its window may have been closed or its form freed meanwhile, hence
  // the checks.
  if (oldWindow != 0 && (oldWindow != window || oldId != id) && FindWindow(oldWindow) != nullptr &&
      ObjectOf(oldWindow, oldId) != nullptr)
    DrawObject(oldWindow, oldId);
  // The edit state is loaded before the new object is drawn and the cursor placed, so that both
  // work from this object's text and not from the last one's.
  LoadEdit(window, id);
  if (const FormObject* o = ObjectOf(window, id); o != nullptr)
    SetCurrentHelpScreen(o->helpScreen);
  DrawObject(window, id);
  UpdateFormCursor();
}

void ResumeFocus(int window) {
  const FocusEdit& e = FormEngine().edit;
  // Nothing is done when the focus is already here, even if its object has become inactive;
  // FormKeyInput handles that case by moving on with the next key.
  if (e.window == window && ObjectOf(window, e.id) != nullptr) return;
  int id = FormOf(window)->focus;
  const FormObject* o = ObjectOf(window, id);
  // The remembered object may be gone, inactive or never set (0). The search then starts over at
  // id 1.
  if (o == nullptr || !CanHoldFocus(*o)) id = FirstFocusable(window, 1, 1);
  if (id == 0) return;
  EnterObject(window, id);
}

void ReloadFocusedEdit() {
  FocusEdit& e = FormEngine().edit;
  const FormObject* o = ObjectOf(e.window, e.id);
  if (o == nullptr) return;
  // Loading puts the cursor back on the first input position, so its place is saved here and
  // restored afterwards. The undo copy is not kept: it now holds the reloaded value.
  const int cursor = e.field.cursor;
  LoadEdit(e.window, e.id);
  if (o->objectType == objtype::Field) EditMoveTo(e.field, cursor);
}

void StoreFocusedField() {
  FocusEdit& e = FormEngine().edit;
  FormObject* o = ObjectOf(e.window, e.id);
  if (o == nullptr || o->objectType != objtype::Field) return;
  CheckDataType(*o);
  WindowForm* f = FormOf(e.window);
  if (f->buffer == nullptr || !ValueInBounds(*o, f->size)) return;
  // A number clamped to its type or cut at a stray character shows what the
  // record now holds, so the screen never disagrees with it. Without a
  // decimal point it stands where typing began, the cursor after it, so
  // typing on goes on from the stored value.
  if (!WriteFieldText(*o, e.field.text, f->buffer, f->size)) {
    // With five columns and a stored 12, shown is "   12" and first is 3. If the mask has no
    // point, the text becomes "12   " and the cursor goes to 5 - 3 + 1 = 3, right behind the
    // digits. With a point the text stays where it is and the cursor goes to the last column.
    std::string shown = ReadFieldText(*o, f->buffer, f->size);
    int cursor = static_cast<int>(shown.size());
    const std::size_t first = shown.find_first_not_of(' ');
    if (e.field.mask.find('.') == std::string::npos && first != std::string::npos) {
      shown = shown.substr(first) + std::string(first, ' ');
      cursor = static_cast<int>(shown.size() - first) + 1;
    }
    e.field.text = shown;
    EditMoveTo(e.field, cursor);
  }
  // Reached only when the text was handed to the record; the early returns above leave the mark as
  // it was.
  o->changed = 1;
}

void GoToField(int id) {
  const int window = CurrentWindow();
  const int n = ObjectCount(window);
  if (n == 0 || FindWindow(window) == nullptr) return;
  // An id past either end goes to the opposite end and is not counted round: with 5 objects, 9
  // gives 1 and -3 gives 5. From there the search runs forward, past objects that cannot hold the
  // focus.
  if (id > n) id = 1;
  if (id < 1) id = n;
  const int target = FirstFocusable(window, id, 1);
  if (target == 0) return;
  EnterObject(window, target);
}

}  // namespace tally
