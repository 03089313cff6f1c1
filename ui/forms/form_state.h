#pragma once
// The form engine's state and the helpers its files share (not for the
// program: it uses ui/form_engine.h).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/forms/form_edit.h"
#include "ui/forms/form_engine.h"
#include "ui/forms/form_slots.h"
#include "ui/forms/form_object.h"
#include "ui/windows/window_internals.h"

namespace tally {

inline constexpr int kListCount = 5;  // list boxes show lists 1..5

struct FormSlot {
  bool used = false;
  FormObject object{};
  int ordinal = 0;  // within its group, 0 when it has none
};

struct WindowForm {
  std::uint8_t* buffer = nullptr;
  std::size_t size = 0;
  std::vector<int> slots;  // slot index of object id 1..n at [id - 1]
  int focus = 0;           // the last focused id, 0 none yet
};

// The object holding the focus, in one window at a time.
struct FocusEdit {
  int window = 0;  // 0: nothing is being edited
  int id = 0;
  FieldEdit field;
  std::vector<std::uint8_t> undoBytes;  // the value as it was on entry (Ctrl-U)
};

struct ListState {
  std::vector<std::string> items;
  int selection = 0;  // 1-based, 0 when the list is empty
};

struct FormMouse {
  int pressWindow = 0, pressId = 0;  // the object the left button went down on
  bool onThumb = false;              // it went down on a scroll bar's track: drags follow
  int lastClickWindow = 0, lastClickId = 0, lastClickItem = 0;
  std::uint64_t lastClickMs = 0;
  int userAreaRow = 0, userAreaCol = 0;  // the last press on a user area, inside it
};

struct FormEngineState {
  std::array<FormSlot, kMaxFormObjects> slots{};
  std::array<WindowForm, kMaxWindowHandles + 1> windows{};  // 0 unused
  FocusEdit edit;
  std::array<std::string, kMaskCount + 1> masks{};
  bool insertOn = false;
  int enterMode = 0;
  std::array<ListState, kListCount + 1> lists{};  // 0 unused
  FormMouse mouse;
};
FormEngineState& FormEngine();

// Lookup.
WindowForm* FormOf(int window);  // nullptr for a handle out of range
int ObjectCount(int window);
FormSlot* SlotOf(int window, int id);
FormObject* ObjectOf(int window, int id);
bool HasFormObjects(int window);
bool CanHoldFocus(const FormObject& object);
bool IsButtonType(int objectType);  // push, framed, shadowed
int OrdinalOf(const FormSlot& slot);
// Stops the program with "TYPE Error" for a dataType outside 1..32.
void CheckDataType(const FormObject& object);

// Values of the window's record.
int GroupValue(int window, const FormObject& object);
void SetGroupValue(int window, int id, int value);  // stores and redraws the group
int ObjectValue(int window, const FormObject& object);
void SetObjectValue(int window, int id, int value);  // check boxes, scroll bars

// Focus.
void EnterObject(int window, int id);  // the focus moves there (any cause)
void ResumeFocus(int window);          // the window's form takes the edit state
void ReloadFocusedEdit();              // the focused value changed in the record
void StoreFocusedField();
bool IsFocused(int window, int id);
// The next (dir 1) or previous (dir -1) object that can hold the focus, in id
// order, wrapping; 0 when there is no other. Leaving a radio button skips the
// rest of its group.
int StepFocus(int window, int from, int dir);
int StepInColumn(int window, int from, int dir);
int StepInRow(int window, int from, int dir);
int StepInRadioGroup(int window, int from, int dir);
int FirstFocusable(int window, int from, int dir);  // from itself on

// Activation (Space, hot key, click): true when something was activated.
bool ActivateObject(int window, int id);
// List boxes: moves the list's selection; true when it moved.
bool MoveListSelection(int window, int id, int selection);
int ListRows(const FormObject& object);  // the rows of items inside the box

// Drawing.
void DrawObject(int window, int id);
void DrawGroup(int window, int group);
void DrawListBoxesOf(int list);
void UpdateFormCursor();
void HideFormCursor(int window);

// Input.
// Sets `out` to the event and records its detail; true, for the input's
// handler to return.
bool ReportFormEvent(Event& out, int code, int detail);
bool FormKeyInput(int window, const InputEvent& in, Event& eventOut);
bool FormMouseInput(int window, const InputEvent& in, Event& eventOut);

}  // namespace tally
