// Keys given to the current window's form: editing the focused field,
// moving the focus, activating buttons, hot letters.
//
// Control codes other than the editing keys are keys, not characters: they
// reach the program as events instead of landing in a text. On a user area
// Tab, Shift-Tab, Esc and F1 keep their meaning, so the focus and help can
// always leave it, and a hot letter (plain or with Alt) still presses its
// button; every other key there is event 1.
#include <algorithm>

#include "ui/terminal/event_codes.h"
#include "ui/resources/help_screen.h"
#include "ui/forms/form_engine.h"
#include "ui/forms/form_slots.h"
#include "ui/forms/form_state.h"
#include "ui/forms/form_values.h"
#include "ui/terminal/key_codes.h"

namespace tally {

namespace {

bool IsLetter(std::uint16_t k) { return (k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z'); }
char UpperLetter(int c) { return static_cast<char>((c >= 'a' && c <= 'z') ? c - 32 : c); }

// Alt with a letter can arrive in two forms, as a key code of its own or as the plain letter with
// the Alt modifier set. Both are tried, and 0 means that neither applies.
char AltLetter(const InputEvent& in) {
  if (const char c = LetterOfAltKey(in.key); c != 0) return c;
  if ((in.mods & mods::Alt) != 0 && IsLetter(in.key)) return UpperLetter(in.key);
  return 0;
}

// Target 0 is how the Step functions say that no object fits. That case, and a move onto the
// object already focused, is reported as NoOtherObject, so the key counts as taken either way.
bool MoveFocusTo(int window, int target, Event& out) {
  if (target == 0 || IsFocused(window, target)) {
    out = {event::NoOtherObject};
    return true;
  }
  EnterObject(window, target);
  return ReportFormEvent(out, event::FocusMoved, target);
}

// The key is used up even when ActivateObject reports nothing; the event is then empty but the
// result is still true.
bool Activate(int window, int id, Event& out) {
  if (ActivateObject(window, id)) return ReportFormEvent(out, event::ObjectActivated, id);
  out = {};
  return true;
}

// The first test relies on the numeric order of the objtype constants: a new type numbered between
// Field and UserArea would take hot keys without further change.
bool TakesHotKey(int objectType) {
  return (objectType >= objtype::Field && objectType <= objtype::UserArea) ||
         objectType == objtype::FramedButton || objectType == objtype::ListBox ||
         objectType == objtype::ShadowedButton;
}

// False when no object has the letter.
bool HotKey(int window, char letter, Event& out) {
  // Ids are tried in ascending order, so when two objects share a letter the lower id wins,
  // provided it can hold the focus.
  for (int id = 1; id <= ObjectCount(window); ++id) {
    const FormObject* o = ObjectOf(window, id);
    if (!TakesHotKey(o->objectType) || !CanHoldFocus(*o)) continue;
    if (UpperLetter(static_cast<unsigned char>(o->hotKey)) != letter) continue;
    // Noted before EnterObject, since afterwards IsFocused is true in any case.
    const bool moved = !IsFocused(window, id);
    if (moved) EnterObject(window, id);
    // A field is only focused by its letter. Other objects get the focus first and are then
    // activated; if activation reports nothing, the event is the focus move, or empty when the
    // focus was already there.
    if (o->objectType != objtype::Field && ActivateObject(window, id))
      return ReportFormEvent(out, event::ObjectActivated, id);
    if (moved) return ReportFormEvent(out, event::FocusMoved, id);
    out = {};
    return true;
  }
  return false;
}

// Shared by fields and the other objects that have no Enter action of their own. In Reported mode
// a changed field is stored before the event goes out, so the program finds the new value in the
// record when it sees event::Enter.
bool EnterKey(int window, const FormObject& o, Event& out) {
  if (FormEngine().enterMode == enter_key::NextObject) return MoveFocusTo(window, StepFocus(window, o.id, 1), out);
  if (o.objectType == objtype::Field && FormEngine().edit.field.changed) StoreFocusedField();
  out = {event::Enter};
  return true;
}

bool FieldWritable(int window, const FormObject& o) {
  const WindowForm* f = FormOf(window);
  return f->buffer != nullptr && ValueInBounds(o, f->size);
}

void RestoreUndoBytes(int window, const FormObject& o) {
  WindowForm* f = FormOf(window);
  const std::vector<std::uint8_t>& bytes = FormEngine().edit.undoBytes;
  if (bytes.empty() || !FieldWritable(window, o)) return;
  // The bytes belong to the record bound now, because SetFormBuffer reloads the focused edit, and
  // with it these bytes, whenever the window gets another buffer.
  std::copy(bytes.begin(), bytes.end(), f->buffer + o.offset);
}

// Returns false for a key the field does not take. Without a record that covers the field, typing
// and deleting are ignored but still count as taken, while cursor and focus keys go on working.
bool FieldKey(int window, const FormObject& o, std::uint16_t k, Event& out) {
  FieldEdit& f = FormEngine().edit.field;
  const bool writable = FieldWritable(window, o);
  bool changed = false;
  out = {};
  if (k >= 32 && k <= 255) {
    if (writable) changed = EditTypeChar(f, static_cast<unsigned char>(k), FormEngine().insertOn);
  } else {
    switch (k) {
      case key::Backspace:
        if (writable) changed = EditBackspace(f);
        break;
      case key::Del:
        if (writable) changed = EditDelete(f);
        break;
      case key::CtrlU:
        if (writable) {
          // The result of EditRestore is deliberately not put into changed: the store after the
          // switch would then write the text over the bytes that RestoreUndoBytes has just put
          // back.
          EditRestore(f);
          RestoreUndoBytes(window, o);  // the exact value, not its rounded picture
        }
        break;
      case key::CtrlY:
        if (writable) changed = EditBlank(f);
        break;
      case key::Left: EditLeft(f); break;
      case key::Right: EditRight(f); break;
      case key::Home: EditHome(f); break;
      case key::End: EditEnd(f); break;
      case key::Up: return MoveFocusTo(window, StepInColumn(window, o.id, -1), out);
      case key::Down: return MoveFocusTo(window, StepInColumn(window, o.id, 1), out);
      case key::Enter: return EnterKey(window, o, out);
      default: return false;
    }
  }
  // The record is written after each change and not when the field is left, so moving the focus
  // away needs no store of its own.
  if (changed) StoreFocusedField();
  DrawObject(window, o.id);
  UpdateFormCursor();
  return true;
}

bool ListKey(int window, const FormObject& o, std::uint16_t k, Event& out) {
  const int selection = ListSelection(o.group);
  const int page = ListRows(o);
  // Targets are not limited here: Up on item 1 asks for 0, and End asks for 1073741824, meaning as
  // far as possible. Bringing them into the list is left to MoveListSelection.
  int target = 0;
  switch (k) {
    case key::Up: target = selection - 1; break;
    case key::Down: target = selection + 1; break;
    case key::Home: target = 1; break;
    case key::End: target = 1 << 30; break;
    case key::PgUp: target = selection - page; break;
    case key::PgDn: target = selection + page; break;
    default: return false;
  }
  out = {};
  // The selection is read again for the event, because the item reached can differ from the target
  // asked for.
  if (MoveListSelection(window, o.id, target)) ReportFormEvent(out, event::ListMoved, ListSelection(o.group));
  UpdateFormCursor();
  return true;
}

// An arrow key inside a radio group moves and selects in one step, so the event is ObjectActivated
// and not FocusMoved. A button with no partner, or with group 0, becomes its own target and is
// activated again.
bool RadioStep(int window, const FormObject& o, int dir, Event& out) {
  int target = StepInRadioGroup(window, o.id, dir);
  if (target == 0) target = o.id;
  if (!IsFocused(window, target)) EnterObject(window, target);
  return Activate(window, target, out);
}

// Handles everything but fields, user areas and the keys a list box took itself. False means that
// the form has no use for the key.
bool OtherObjectKey(int window, const FormObject& o, std::uint16_t k, Event& out) {
  const bool button = IsButtonType(o.objectType);
  const bool radio = o.objectType == objtype::RadioButton;
  out = {};
  switch (k) {
    case key::Space:
      if (button || radio || o.objectType == objtype::CheckBox) return Activate(window, o.id, out);
      return false;
    case key::Enter:
      // A button is pressed by Enter in both Enter modes; the mode counts for the other types
      // only.
      if (button) return Activate(window, o.id, out);
      return EnterKey(window, o, out);
    case key::Up:
      if (radio) return RadioStep(window, o, -1, out);
      return MoveFocusTo(window, StepInColumn(window, o.id, -1), out);
    case key::Down:
      if (radio) return RadioStep(window, o, 1, out);
      return MoveFocusTo(window, StepInColumn(window, o.id, 1), out);
    case key::Left:
    case key::Right: {
      const int dir = k == key::Left ? -1 : 1;
      if (radio) return RadioStep(window, o, dir, out);
      if (button) return MoveFocusTo(window, StepInRow(window, o.id, dir), out);
      // A check box swallows Left and Right: true with an empty event, so the program sees no key.
      if (o.objectType == objtype::CheckBox) return true;
      return false;
    }
    default: break;
  }
  // These objects take no text, so a plain letter can serve as a hot key without Alt.
  if (IsLetter(k)) return HotKey(window, UpperLetter(k), out);
  return false;
}

}  // namespace

// The order of the tests decides which meaning of a key wins: Ins, then Alt letters, then Tab, Esc
// and F1, then the inactive object, the user area, the Ctrl moves, and last the object's own keys.
// Moving one test past another changes what a key does on some object type.
bool FormKeyInput(int window, const InputEvent& in, Event& out) {
  out = {};
  // The current window may have changed since the last key, so the focus is brought over before
  // anything is looked up.
  ResumeFocus(window);
  const std::uint16_t k = in.key;
  // If no object of this window can hold the focus, the edit state may still belong to another
  // window; id 0 keeps its object out of play.
  const int id = FormEngine().edit.window == window ? FormEngine().edit.id : 0;
  const FormObject* o = ObjectOf(window, id);
  const bool onUserArea = o != nullptr && o->objectType == objtype::UserArea && CanHoldFocus(*o);
  // On a user area Ins is the program's key, so it must not switch the insert mode there.
  if (k == key::Ins && !onUserArea) {
    FormEngine().insertOn = !FormEngine().insertOn;
    UpdateFormCursor();
    return false;  // Ins still reaches the program as its event
  }
  // Looked up before the focused object is considered, so the hot letters work from a field too,
  // where the plain letter would be typed as text.
  if (const char letter = AltLetter(in); letter != 0) return HotKey(window, letter, out);
  if (o == nullptr) return false;

  const bool shifted = (in.mods & mods::Shift) != 0;
  // Shift-Tab can arrive as its own code or as Tab with the Shift modifier. The second form must
  // be caught before the switch, whose Tab case would move forward.
  if (k == key::ShiftTab || (k == key::Tab && shifted))
    return MoveFocusTo(window, StepFocus(window, id, -1), out);
  switch (k) {
    case key::Tab: return MoveFocusTo(window, StepFocus(window, id, 1), out);
    case key::Esc: out = {event::Esc}; return true;
    case key::F1:
      // Set again, although EnterObject did so, so that help fits the focused object even if
      // another screen was selected in between.
      SetCurrentHelpScreen(o->helpScreen);
      out = {event::F1};
      return true;
    default: break;
  }
  // The object was made inactive while it held the focus: this key moves
  // the focus on instead of acting on it.
  if (!CanHoldFocus(*o)) return MoveFocusTo(window, StepFocus(window, id, 1), out);
  if (o->objectType == objtype::UserArea) {
    // A letter that belongs to no button falls through and goes to the program with the other
    // keys.
    if (IsLetter(k) && HotKey(window, UpperLetter(k), out)) return true;
    return ReportFormEvent(out, event::OtherKey, k);
  }
  switch (k) {
    case key::CtrlLeft: return MoveFocusTo(window, StepInRow(window, id, -1), out);
    case key::CtrlRight: return MoveFocusTo(window, StepInRow(window, id, 1), out);
    // Both searches include their starting object. If the focus is already on the first or last
    // object, MoveFocusTo reports NoOtherObject.
    case key::CtrlHome: return MoveFocusTo(window, FirstFocusable(window, 1, 1), out);
    case key::CtrlEnd:
      return MoveFocusTo(window, FirstFocusable(window, ObjectCount(window), -1), out);
    default: break;
  }
  // Asked before the PgUp and PgDn tests, so a list box scrolls with these keys while on other
  // objects they become events. Keys the list refuses, such as Enter or a letter, go on to
  // OtherObjectKey.
  if (o->objectType == objtype::ListBox && ListKey(window, *o, k, out)) return true;
  if (k == key::PgUp) {
    out = {event::PgUp};
    return true;
  }
  if (k == key::PgDn) {
    out = {event::PgDn};
    return true;
  }
  if (o->objectType == objtype::Field) return FieldKey(window, *o, k, out);
  return OtherObjectKey(window, *o, k, out);
}

bool FormTakeInput(const InputEvent& in, Event& eventOut) {
  eventOut = {};
  const int window = CurrentWindow();
  // Without an open window that has objects, the input is left to the caller.
  if (!HasFormObjects(window)) return false;
  if (in.kind == InputKind::Key) return FormKeyInput(window, in, eventOut);
  if (in.kind == InputKind::Mouse) return FormMouseInput(window, in, eventOut);
  return false;
}

}  // namespace tally
