#pragma once
// Editing masks of form fields: which characters each position takes, where
// the literals lie, and the case rules of the text data types.
#include <string>
#include <string_view>

#include "ui/forms/form_object.h"

namespace tally {

inline constexpr int kMaxMaskLength = 128;

// Masks 11..17 as the kit has them; 18..32 empty (InitForms).
void InstallBuiltInMasks();

// The field's mask: "X" x width (types 1..4), "#" x width with the decimal
// point (5..10), or mask table entry dataType (11..32). Empty otherwise.
std::string FieldMask(const FormObject& object);
std::string NumberMask(int width, int decimals);

// "Aa9#NLX" take input; anything else is a literal shown in place.
bool IsInputPosition(char maskChar);
// True when the mask character takes c (a space is taken everywhere).
bool MaskAccepts(char maskChar, unsigned char c);
// The character as stored at a position of that mask ("A" upper, "a" lower).
unsigned char ShapeTyped(char maskChar, unsigned char c);

// 1-based positions; 0 when there is none.
int FirstInputPosition(std::string_view mask);
int LastInputPosition(std::string_view mask);
int NextInputPosition(std::string_view mask, int pos);      // after pos
int PreviousInputPosition(std::string_view mask, int pos);  // before pos
// The first input position at or after pos, else the last one before it.
int InputPositionAtOrAfter(std::string_view mask, int pos);

// Writes every literal of the mask into text (sized to the mask).
void PutLiterals(std::string_view mask, std::string& text);
// Blanks every input position, keeping the literals.
void BlankInputs(std::string_view mask, std::string& text);

// dataType 2 capitalises each word, 3 upper case, 4 lower case, 11 upper case.
void ApplyCaseRule(int dataType, std::string& text);

}  // namespace tally
