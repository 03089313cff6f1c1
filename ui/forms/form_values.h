#pragma once
// Values of form objects in the program's record: reading them into the text
// a field shows, storing edited text back, and the decimal number rules.
//
// Numbers typed into a field are read as a decimal: blanks anywhere are
// ignored, then an optional "-", digits and one "."; reading stops at the
// first character that does not fit, and no digits at all give 0. Integer
// types and the currency's ten-thousandths round halves to the even
// neighbour. A number beyond its type's range is clamped to the nearest
// value the type holds (singles to the largest finite single), so nothing
// typed ever wraps or becomes infinite.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/forms/form_object.h"

namespace tally {

bool IsNumericType(int dataType);  // 6..10
// Bytes the object's value needs: the numeric size, 2 for the value words of
// buttons, check boxes and scroll bars, else its length.
std::size_t ValueSpan(const FormObject& object);
// The object's bytes lie inside the record (offset + length and the span).
bool ValueInBounds(const FormObject& object, std::size_t bufferSize);

// `exact`, when given, becomes false when the value was clamped or reading
// stopped at a character other than a decimal point.
std::int64_t ParseScaledDecimal(std::string_view text, int scale, std::int64_t min,
                                std::int64_t max, bool* exact = nullptr);
double ParseDecimal(std::string_view text, bool* exact = nullptr);
// value / 10^scale with `decimals` digits after the point, halves to even.
std::string FormatScaled(std::int64_t value, int scale, int decimals);
// "" for a value that is not finite.
std::string FormatReal(double value, int decimals);
// Right-aligned in width; "*" x width when it does not fit (or is empty).
std::string FitRight(std::string_view text, int width);

// The text a field shows and edits, as long as its mask: text from the
// record (a zero byte reads as a blank) with the mask's literals and the case
// rules of types 2..4, or the number formatted for the mask. An object out of
// bounds reads as blanks.
std::string ReadFieldText(const FormObject& object, const std::uint8_t* buffer,
                          std::size_t size);
// Stores the edited text: text types padded with blanks to length (type 11
// upper-cased), numbers converted. Nothing is written out of bounds. False
// when a number was clamped or cut, so what is stored is not what was typed.
bool WriteFieldText(const FormObject& object, std::string_view text, std::uint8_t* buffer,
                    std::size_t size);

// The 16-bit value word of a button group, check box or scroll bar; 0 when
// out of bounds.
int ReadValueWord(const FormObject& object, const std::uint8_t* buffer, std::size_t size);
bool WriteValueWord(const FormObject& object, int value, std::uint8_t* buffer, std::size_t size);

}  // namespace tally
