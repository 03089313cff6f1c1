// The form engine's state, the binding of records to windows and the object
// table.
#include "ui/forms/form_engine.h"
#include "ui/forms/form_slots.h"
#include "ui/windows/window_internals.h"

#include <algorithm>
#include <string>

#include "ui/forms/form_masks.h"
#include "ui/forms/form_state.h"
#include "ui/forms/form_values.h"
#include "ui/terminal/kit_fatal.h"
#include "ui/windows/mouse_regions.h"

namespace tally {

// The state is a function-local static, built on the first call, so code that runs during static
// initialization of other files can use it too.
FormEngineState& FormEngine() {
  static FormEngineState state;
  return state;
}

namespace {

// The area of the window that answers the mouse for the object.
void EnterMouseRegion(int window, const FormObject& o) {
  // What width and decimals mean depends on the type. A list box or user area keeps its height in
  // width and its width in decimals, so width 5 and decimals 20 give 5 rows of 20 columns. A
  // vertical scroll bar keeps its length in rows in width and is one column wide.
  int height = 1, width = o.width;
  switch (o.objectType) {
    case objtype::FramedButton: height = 3; break;
    case objtype::ListBox:
    case objtype::UserArea:
      height = o.width;
      width = o.decimals;
      break;
    case objtype::VScrollBar:
      height = o.width;
      width = 1;
      break;
    default: break;
  }
  AddMouseRegion(window, o.row, o.col, height, width, region::FormObject, o.id);
}

}  // namespace

// Handles run from 1 and index the table directly. The result is non-null for a handle in range
// even when no such window is open; code that needs an open window has to ask FindWindow as well.
WindowForm* FormOf(int window) {
  if (window < 1 || window > kMaxWindowHandles) return nullptr;
  return &FormEngine().windows[static_cast<std::size_t>(window)];
}

int ObjectCount(int window) {
  const WindowForm* f = FormOf(window);
  return f == nullptr ? 0 : static_cast<int>(f->slots.size());
}

// Looks an object up in two steps: its 1-based id picks an entry of the window's own list, and
// that entry is an index into the pool all windows share. Id 3 reads f->slots[2]. The pointer
// leads into the pool itself, so a change made through it is seen by later lookups.
FormSlot* SlotOf(int window, int id) {
  const WindowForm* f = FormOf(window);
  if (f == nullptr || id < 1 || id > static_cast<int>(f->slots.size())) return nullptr;
  return &FormEngine().slots[static_cast<std::size_t>(f->slots[static_cast<std::size_t>(id - 1)])];
}

FormObject* ObjectOf(int window, int id) {
  FormSlot* s = SlotOf(window, id);
  return s == nullptr ? nullptr : &s->object;
}

// The count alone is not enough, since FormOf also answers for handles that have no open window.
bool HasFormObjects(int window) { return ObjectCount(window) > 0 && FindWindow(window) != nullptr; }

bool IsButtonType(int objectType) {
  return objectType == objtype::PushButton || objectType == objtype::FramedButton ||
         objectType == objtype::ShadowedButton;
}

bool CanHoldFocus(const FormObject& o) {
  if (o.active <= 0) return false;
  switch (o.objectType) {
    case objtype::Field: case objtype::PushButton: case objtype::CheckBox:
    case objtype::RadioButton: case objtype::UserArea: case objtype::FramedButton:
    case objtype::ListBox: case objtype::ShadowedButton:
      return true;
    default: return false;
  }
}

// An object without a group stands alone, as the first of its own group.
int OrdinalOf(const FormSlot& slot) { return slot.ordinal > 0 ? slot.ordinal : 1; }

void CheckDataType(const FormObject& o) {
  if (o.dataType < 1 || o.dataType > kMaskCount) KitFatal("TYPE Error");
}

namespace {
// A closed window's objects go, and its handle's next window must not reach
// the record this one was bound to.
void ForgetClosedWindow(int handle) {
  // Freeing comes first: it clears the edit state if the focus is in this window, so SetFormBuffer
  // then finds no focused object here to reload.
  FreeFormObjects(handle);
  SetFormBuffer(handle, nullptr, 0);
}
}  // namespace

void InitForms() {
  // Replacing the whole state also wipes the mask table, so the built-in masks have to be
  // installed after this line.
  FormEngine() = FormEngineState{};
  InstallBuiltInMasks();
  SetWindowClosedHook(ForgetClosedWindow);
}

void SetFormBuffer(int window, void* buffer, std::size_t size) {
  WindowForm* f = FormOf(window);
  if (f == nullptr) return;
  f->buffer = static_cast<std::uint8_t*>(buffer);
  // With a null buffer the caller's size is ignored and 0 is kept, so size never describes memory
  // that is not there.
  f->size = buffer == nullptr ? 0 : size;
  // The edit text and undo bytes of the focused object were taken from the old record. Without a
  // reload the next keystroke would store text from that record into the new one.
  if (FormEngine().edit.window == window) ReloadFocusedEdit();
}

// Takes back everything the engine holds for the window's objects: pool slots, focus, edit state,
// mouse memory and regions. The record binding stays, so a form loaded next uses the same buffer.
void FreeFormObjects(int window) {
  WindowForm* f = FormOf(window);
  if (f == nullptr) return;
  // A fresh FormSlot is not marked used, which is what AddFormObject looks for when it needs a
  // slot.
  for (int index : f->slots) FormEngine().slots[static_cast<std::size_t>(index)] = FormSlot{};
  f->slots.clear();
  f->focus = 0;
  if (FormEngine().edit.window == window) {
    HideFormCursor(window);
    FormEngine().edit = FocusEdit{};
  }
  // Window 0 stands for none here. A remembered press or click must not be matched with an object
  // that later gets the same window number.
  if (FormEngine().mouse.pressWindow == window) FormEngine().mouse.pressWindow = 0;
  if (FormEngine().mouse.lastClickWindow == window) FormEngine().mouse.lastClickWindow = 0;
  RemoveMouseRegions(window, region::FormObject);
}

// Appends a copy of the object to the window's form. Ids follow the order of adding and have no
// gaps, because objects are freed by the window and not singly; the id and window number in the
// passed object are overwritten.
void AddFormObject(int window, const FormObject& object) {
  const Window& w = WindowAt(window);  // "Window n not open"
  WindowForm* f = FormOf(window);
  if (f == nullptr) KitFatal("Window " + std::to_string(window) + " not open");
  const int id = static_cast<int>(f->slots.size()) + 1;
  if (IsButtonType(object.objectType) && (w.flags & wflag::Resizable) != 0)
    KitFatal("Cannot open button in re-sizable window");
  const auto free = std::find_if(FormEngine().slots.begin(), FormEngine().slots.end(),
                                 [](const FormSlot& s) { return !s.used; });
  if (free == FormEngine().slots.end())
    KitFatal("Out of handles at button " + std::to_string(id) + " in window " +
             std::to_string(window));
  FormSlot& slot = *free;
  slot = {.used = true, .object = object};
  slot.object.id = static_cast<std::int16_t>(id);
  slot.object.window = static_cast<std::int16_t>(window);
  // The ordinal is the object's place among the members of its group, counted over lower ids: with
  // members at ids 1 and 4, a new one at id 6 gets ordinal 3. List boxes are left out because
  // their group number names the list they show. Objects that skip this step keep no ordinal, and
  // OrdinalOf then answers 1.
  if (object.group != 0 && object.objectType != objtype::ListBox) {
    int ordinal = 1;
    for (int other = 1; other < id; ++other) {
      const FormObject* o = ObjectOf(window, other);
      if (o->group == object.group && o->objectType != objtype::ListBox) ++ordinal;
    }
    slot.ordinal = ordinal;
  }
  // The window's list stores the slot's index in the pool, not the object's id; SlotOf depends on
  // this.
  f->slots.push_back(static_cast<int>(free - FormEngine().slots.begin()));
  EnterMouseRegion(window, slot.object);
}

int FormObjectCount(int window) { return ObjectCount(window); }

FormObject* FindFormObject(int window, int id) { return ObjectOf(window, id); }

void SetEnterKeyMode(int mode) {
  // Any value other than Reported counts as NextObject.
  FormEngine().enterMode = mode == enter_key::Reported ? enter_key::Reported : enter_key::NextObject;
}

int FocusedObject(int window) {
  const WindowForm* f = FormOf(window);
  return f == nullptr ? 0 : f->focus;
}

// Returns true in every case, so that a key or mouse handler can fill in the event and report the
// input as taken in one return statement.
bool ReportFormEvent(Event& out, int code, int value) {
  out = Event{.code = code, .value = value};
  return true;
}

void ReadUserAreaClick(int& row, int& col) {
  row = FormEngine().mouse.userAreaRow;
  col = FormEngine().mouse.userAreaCol;
}

void SetFieldActive(int id, int flag) {
  // The flag is clamped before it is narrowed to 16 bits. A plain cast would turn 65536 into 0 and
  // make the object inactive, while the clamp gives 32767 and keeps it active.
  if (FormObject* o = ObjectOf(CurrentWindow(), id); o != nullptr)
    o->active = static_cast<std::int16_t>(std::clamp(flag, -32768, 32767));
}

// Values of the record.

int GroupValue(int window, const FormObject& o) {
  CheckDataType(o);
  const WindowForm* f = FormOf(window);
  return ReadValueWord(o, f->buffer, f->size);
}

int ObjectValue(int window, const FormObject& o) { return GroupValue(window, o); }

void SetObjectValue(int window, int id, int value) {
  const FormObject* o = ObjectOf(window, id);
  if (o == nullptr) return;
  CheckDataType(*o);
  WindowForm* f = FormOf(window);
  WriteValueWord(*o, value, f->buffer, f->size);
  DrawObject(window, id);
}

// Writes the same way as SetObjectValue but redraws more: members of a group show one shared word,
// so a new value can change the look of members other than the one named. Group 0 means no group,
// and there the object alone is redrawn.
void SetGroupValue(int window, int id, int value) {
  const FormObject* o = ObjectOf(window, id);
  if (o == nullptr) return;
  CheckDataType(*o);
  WindowForm* f = FormOf(window);
  WriteValueWord(*o, value, f->buffer, f->size);
  if (o->group == 0)
    DrawObject(window, id);
  else
    DrawGroup(window, o->group);
}

}  // namespace tally
