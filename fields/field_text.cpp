/*
 * Reads, tests and compares fields inside raw record bytes, locating them by FieldRef offset,
 * width and kind. The FieldRef versions send text to the byte routines and numbers through
 * FieldNumber, so sorting and searching need not know the record type.
 */
#include "fields/field_text.h"

#include <climits>
#include <cstring>

namespace tally {

bool FieldIsFilled(const char* field, int width) {
  for (int i = 0; i < width; ++i) {
    const auto c = static_cast<unsigned char>(field[i]);
    // The first byte that is not a blank decides: "  A" is filled, blanks followed by a zero byte
    // are not. The unsigned cast makes bytes from 0x80 up count as filled.
    if (c != ' ') return c > ' ';
  }
  return false;
}

bool FieldIsFilled(const void* record, const FieldRef& field) {
  const char* bytes = static_cast<const char*>(record) + field.offset;
  if (field.kind == FieldKind::Text) return FieldIsFilled(bytes, field.width);
  return FieldNumber(record, field) != 0;
}

int CompareFieldText(const char* a, const char* b, int width) {
  // Bytes compare as unsigned values, so "Z" sorts before "a", unlike the case-insensitive
  // FieldBeginsWith.
  return width <= 0 ? 0 : std::memcmp(a, b, static_cast<std::size_t>(width));
}

std::int32_t FieldNumber(const void* record, const FieldRef& field) {
  const char* bytes = static_cast<const char*>(record) + field.offset;
  if (field.kind == FieldKind::Int16) {
    std::int16_t v;
    // Copying avoids a misaligned read, since packed records may put a number at an odd offset.
    std::memcpy(&v, bytes, sizeof v);
    return v;
  }
  if (field.kind == FieldKind::Int32) {
    std::int32_t v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
  }
  return 0;
}

int CompareField(const void* a, const void* b, const FieldRef& field) {
  if (field.kind == FieldKind::Text)
    return CompareFieldText(static_cast<const char*>(a) + field.offset,
                            static_cast<const char*>(b) + field.offset, field.width);
  const std::int32_t x = FieldNumber(a, field), y = FieldNumber(b, field);
  // Comparing instead of subtracting avoids overflow between values of opposite sign.
  return x < y ? -1 : (x > y ? 1 : 0);
}

namespace {
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool FieldBeginsWith(const char* field, int width, std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // This check keeps the loop inside the field. A text of blanks only is empty by now and matches
  // every field.
  if (static_cast<int>(text.size()) > width) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (Lower(field[i]) != Lower(text[i])) return false;
  return true;
}

int ReadDecimal(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  int value = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    // With a 32-bit int the limit is 214748363, so 2147483639 is still read exactly and 2147483640
    // already gives INT_MAX.
    if (value > (INT_MAX - 9) / 10) return INT_MAX;  // a field of digits never wraps
    value = value * 10 + (text[pos] - '0');
  }
  return value;
}

}  // namespace tally
