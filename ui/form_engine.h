#pragma once
// Data-entry forms: objects of a window bound to a record of the program,
// edited in place.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/form_object.h"
#include "ui/input_event.h"

namespace tally {

inline constexpr int kMaxFormObjects = 100;  // in all windows together
inline constexpr int kMaskCount = 32;

void InitForms();
// Binds a window's form to the program's record; size bounds every object.
void SetFormBuffer(int window, void* buffer, std::size_t size);
// Mask table entries 11..32 (11..17 built in; the program sets 18 and 21).
void SetMask(int number, const std::string& mask);
const std::string& MaskText(int number);

// Object slots, used by LoadForm and by DialogBox's form built in code.
// Frees every object of the window; its object count becomes 0.
void FreeFormObjects(int window);
// Adds the object as the window's next id; fatal on the kit's limits.
void AddFormObject(int window, const FormObject& object);
int FormObjectCount(int window);
FormObject* FindFormObject(int window, int id);

// On the current window.
void DrawForm();
void GoToField(int id);
void RedrawField(int id);
void SetFieldActive(int id, int flag);
void PressObject(int id, int action);
void SetEnterKeyMode(int mode);
int FocusedObject(int window);
int EnterKeyMode();
// The object's number within its group (0 without a group).
int FormObjectOrdinal(int window, int id);
// The keyboard's Insert state, toggled by Ins; the cursor is an underline while it is on.
bool FormInsertState();
void SetFormInsertState(bool on);
// The items list boxes of group 1..5 show.
void SetListItems(int list, const std::vector<std::string>& items);
int ListSelection(int list);

// Called by GetEvent: gives the input to the current window's form.
// True when the form took it; eventOut is then the event to report (0: none).
bool FormTakeInput(const InputEvent& in, int& eventOut);

}  // namespace tally
