#pragma once
// Data-entry forms: objects of a window bound to a record of the program,
// edited in place.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/forms/form_object.h"
#include "ui/terminal/input_event.h"

namespace tally {

inline constexpr int kMaxFormObjects = 100;  // in all windows together
inline constexpr int kMaskCount = 32;

void InitForms();
// The objects of form `entry` of a resource file (TALLY.API) into the
// window, its old objects freed. 0 when the file is missing; 1 otherwise,
// the old objects kept when the entry is not found, and as many objects as
// are whole when it is cut short.
int LoadForm(const std::string& fileName, int entry, int window);
// Binds a window's form to the program's record; size bounds every object.
void SetFormBuffer(int window, void* buffer, std::size_t size);
// Mask table entries 11..32 (11..17 built in; the program sets 18 and 21).
void SetMask(int number, const std::string& mask);
const std::string& MaskText(int number);

// Keys on a user area (type 5) are the program's: each comes as OtherKey
// with the key as its value, except Tab and Shift-Tab (the focus moves on),
// Esc, F1 and the hot letters, plain or with Alt, which press their buttons
// as anywhere else. A click on a user area that already holds the focus is
// OtherKey as well, with the value 0.

// On the current window.
void DrawForm();
void GoToField(int id);
void RedrawField(int id);
// 0: skipped by the focus and by clicks; on the focused object the next key
// moves the focus on (event 13) instead of acting there.
void SetFieldActive(int id, int flag);
// Where the last press on a user area fell, from row 1, column 1 at the
// area's top left.
void ReadUserAreaClick(int& row, int& col);
// PressObject's actions on a button or radio button's group word: +its
// position (Select, the word's "not pressed" sign), -its position (Push, as
// a click does) or 0 (Release). A check box takes the action as its value.
namespace press {
inline constexpr int Release = 0, Select = 1, Push = 2;
}
void PressObject(int id, int action);
// What Enter does on a field: move on to the next object, or end the
// field and report event::Enter to the program.
namespace enter_key {
inline constexpr int NextObject = 0, Reported = 1;
}
void SetEnterKeyMode(int mode);
int FocusedObject(int window);
// The selected item of the list list boxes of group 1..5 show (0: none).
int ListSelection(int list);

}  // namespace tally
