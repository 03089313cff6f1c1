/*
 * Keeps the table of numbered edit masks: InitForms fills entries 11 to 17, SetMask stores the
 * program's own from 18 up, and MaskText looks one up. InitForms has to run first, because it
 * replaces the whole table and drops masks set earlier.
 */
#include "ui/form_engine.h"

#include <array>

#include "ui/kit_fatal.h"

namespace tally {

namespace {
struct FormEngineState {
  std::array<std::string, kMaskCount + 1> masks{};
};
FormEngineState formState;
const std::string kNoMask;
}  // namespace

void InitForms() {
  formState = FormEngineState{};
  formState.masks[11] = "L";
  formState.masks[12] = "99-99-9999";
  formState.masks[13] = "99:99";
  formState.masks[14] = "999-9999";
  formState.masks[15] = "999-99-9999";
  formState.masks[16] = "9999-9999-9999-9999";
  formState.masks[17] = "99999-9999";
}
void SetFormBuffer(int, void*, std::size_t) {}
void SetMask(int number, const std::string& mask) {
  // The built-in masks can't be replaced: other numbers are ignored without a report. Longer text
  // is cut to 128 characters.
  if (number >= 18 && number <= kMaskCount) formState.masks[number] = mask.substr(0, 128);
}
// Refers into the table itself, so a later SetMask shows through the reference.
const std::string& MaskText(int number) {
  if (number < 1 || number > kMaskCount) return kNoMask;
  return formState.masks[number];
}
void FreeFormObjects(int) {}
void AddFormObject(int, const FormObject&) {}
int FormObjectCount(int) { return 0; }
FormObject* FindFormObject(int, int) { return nullptr; }
void DrawForm() {}
void GoToField(int) {}
void RedrawField(int) {}
void SetFieldActive(int, int) {}
void PressObject(int, int) {}
void SetEnterKeyMode(int) {}
int FocusedObject(int) { return 0; }
void SetListItems(int, const std::vector<std::string>&) {}
int ListSelection(int) { return 0; }
bool FormTakeInput(const InputEvent&, int& eventOut) {
  eventOut = 0;
  return false;
}

}  // namespace tally
