/*
 * Turns stored fields, numbers and clock values into strings for reports. FieldText picks the path
 * by field kind: numbers become plain digits, while text goes through StoredText, which blanks
 * control bytes.
 */
#include "collection/report_text.h"

#include <cstdio>
#include <cstdlib>

#include "fields/field_text.h"
#include "platform/dos_clock.h"

namespace tally {

std::string FieldText(const void* record, const FieldRef& field) {
  if (field.kind != FieldKind::Text) return std::to_string(FieldNumber(record, field));
  return StoredText(static_cast<const char*>(record) + field.offset, static_cast<std::size_t>(field.width));
}

std::string StoredText(const char* field, std::size_t width, std::size_t take) {
  // The length is the smaller of take and width, so the default take yields the full field.
  // Trailing blanks stay until Trimmed is called.
  std::string text(field, take < width ? take : width);
  // A control byte (from an older file) would drive a printer or end a line.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return text;
}

std::string NumberText(std::int32_t value) {
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

std::string RightAligned(std::int32_t value, int width) {
  std::string digits = std::to_string(value);
  // Padding is added only when the digits are short: 42 in width 5 gets three blanks, 123456 in
  // width 5 stays whole.
  if (static_cast<int>(digits.size()) < width)
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
  return digits;
}

std::string MoneyText(std::int32_t value) {
  // 64 bits, so that the lowest 32-bit value has a magnitude.
  std::string text = (value < 0 ? "-$" : "$") + std::to_string(std::llabs(static_cast<long long>(value)));
  // So 5 gives four blanks and "$5", -5 gives three blanks and "-$5", and 1234567 is left at eight
  // characters.
  if (text.size() < 6) text.insert(0, 6 - text.size(), ' ');
  return text;
}

std::string ReportDateText() {
  const DosDate d = GetDate();
  char text[16];
  // The remainders cap each part's digits, which keeps the text within the 16-byte buffer.
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", d.month % 100, d.day % 100, d.year % 10000);
  return text;
}

std::string ReportTimeText() {
  const DosTime t = GetTime();
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
  return text;
}

std::string Trimmed(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

}  // namespace tally
