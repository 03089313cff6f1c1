#pragma once
// The rules every collection applies to fixed-width, blank-padded fields.
#include <cstdint>
#include <string_view>

#include "fields/field.h"

namespace tally {

// Filled only when the bytes compare greater, as unsigned values, than a run
// of blanks of the same width: blank, zero-byte and control-character fields
// are empty.
bool FieldIsFilled(const char* field, int width);
bool FieldIsFilled(const void* record, const FieldRef& field);

// Byte by byte as unsigned values over the whole width: <0, 0, >0.
int CompareFieldText(const char* a, const char* b, int width);
// A field of two records by its kind: text as above, numbers signed.
int CompareField(const void* a, const void* b, const FieldRef& field);
// The field's value when it is a number (0 for a text field).
std::int32_t FieldNumber(const void* record, const FieldRef& field);

// The search rule: `text` with its trailing blanks dropped is, ignoring the
// case of ASCII letters, the beginning of the field. An empty text matches.
bool FieldBeginsWith(const char* field, int width, std::string_view text);

// The decimal number in text: leading blanks skipped, reading stops at the
// first character that is not a digit; none gives 0, too many digits INT_MAX.
int ReadDecimal(std::string_view text);

}  // namespace tally
