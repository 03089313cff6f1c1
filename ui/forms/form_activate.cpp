// Pressing buttons, checking boxes, choosing radio buttons and moving list
// selections: the value words of the record and the lists of list boxes.
#include <algorithm>

#include "ui/forms/form_engine.h"
#include "ui/forms/form_slots.h"
#include "ui/forms/form_state.h"

namespace tally {

bool ActivateObject(int window, int id) {
  const FormSlot* s = SlotOf(window, id);
  if (s == nullptr) return false;
  const FormObject& o = s->object;
  const int ordinal = OrdinalOf(*s);
  switch (o.objectType) {
    case objtype::PushButton:
    case objtype::FramedButton:
    case objtype::ShadowedButton: {
      // Pressing the pressed button again makes it the default once more.
      const int value = GroupValue(window, o) == -ordinal ? ordinal : -ordinal;
      SetGroupValue(window, id, value);
      return true;
    }
    case objtype::CheckBox:
      SetObjectValue(window, id, ObjectValue(window, o) != 0 ? 0 : 1);
      return true;
    case objtype::RadioButton:
      SetGroupValue(window, id, ordinal);
      return true;
    default: return false;
  }
}

void PressObject(int id, int action) {
  const int window = CurrentWindow();
  const FormSlot* s = SlotOf(window, id);
  if (s == nullptr) return;
  const FormObject& o = s->object;
  if (o.objectType == objtype::CheckBox) {
    SetObjectValue(window, id, action);
    return;
  }
  // Only objects with a value word; a field's bytes are not a group word.
  if (!IsButtonType(o.objectType) && o.objectType != objtype::RadioButton) return;
  const int ordinal = OrdinalOf(*s);
  const int value = action == press::Select ? ordinal : action == press::Push ? -ordinal : 0;
  SetGroupValue(window, id, value);
}

int ListRows(const FormObject& o) {
  const int rows = o.width >= 3 && o.decimals >= 3 ? o.width - 2 : o.width;
  return std::max(rows, 1);
}

int ListSelection(int list) {
  if (list < 1 || list > kListCount) return 0;
  return FormEngine().lists[static_cast<std::size_t>(list)].selection;
}

bool MoveListSelection(int window, int id, int selection) {
  FormObject* o = ObjectOf(window, id);
  if (o == nullptr || o->group < 1 || o->group > kListCount) return false;
  ListState& l = FormEngine().lists[static_cast<std::size_t>(o->group)];
  const int count = static_cast<int>(l.items.size());
  if (count == 0) return false;
  selection = std::clamp(selection, 1, count);
  // Keep the selected item inside the box.
  const int rows = ListRows(*o);
  int top = std::max<int>(o->listTop, 1);
  if (selection < top) top = selection;
  if (selection >= top + rows) top = selection - rows + 1;
  o->listTop = static_cast<std::int16_t>(top);
  if (selection == l.selection) {
    DrawObject(window, id);
    return false;
  }
  l.selection = selection;
  DrawListBoxesOf(o->group);
  return true;
}

}  // namespace tally
