#pragma once
// The edit text of the focused field and what the editing keys do to it.
// Positions are 1-based; the text is as long as the mask.
#include <string>

namespace tally {

inline constexpr int kMaxEditText = 132;

struct FieldEdit {
  int dataType = 1;
  int width = 0;
  std::string mask;
  std::string text;
  std::string undo;  // the text when the field received the focus
  int cursor = 1;
  bool changed = false;
};

// Takes the text read from the record: cursor on the first input position,
// undo copy taken, changed flag cleared.
void BeginFieldEdit(FieldEdit& e, int dataType, int width, std::string mask, std::string text);

// Each returns true when the text changed.
bool EditTypeChar(FieldEdit& e, unsigned char c, bool insert);
bool EditBackspace(FieldEdit& e);
bool EditDelete(FieldEdit& e);
bool EditRestore(FieldEdit& e);  // Ctrl-U
bool EditBlank(FieldEdit& e);    // Ctrl-Y
void EditLeft(FieldEdit& e);
void EditRight(FieldEdit& e);
void EditHome(FieldEdit& e);
void EditEnd(FieldEdit& e);
// Puts the cursor on the input position at or after pos.
void EditMoveTo(FieldEdit& e, int pos);

}  // namespace tally
