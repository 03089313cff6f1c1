/*
 * Converts fixed-length records to CSV rows and back, driven by the columns of a RecordCsvLayout.
 * Going out, CsvHeader and RecordToCsv walk the columns in the same order, so names and values
 * line up. Coming in, MatchCsvHeader maps each column to its place in the file's rows, and
 * CsvToRecord follows that map to hand each value to PutField. Faults travel back as text, empty
 * meaning success.
 */
#include "collection/record_csv.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "collection/report_text.h"
#include "fields/field_text.h"

namespace tally {
namespace {

// Up to a zero byte (never written), control bytes as blanks, without
// trailing blanks.
std::string FieldTextOf(const char* bytes, int width) {
  std::string text;
  for (std::size_t n = 0; n < static_cast<std::size_t>(width) && bytes[n] != '\0'; ++n)
    text += static_cast<unsigned char>(bytes[n]) < 0x20 ? ' ' : bytes[n];
  return Trimmed(text);
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

void PutNumber(char* at, const FieldRef& field, std::int32_t value) {
  if (field.kind == FieldKind::Int32) {
    std::memcpy(at, &value, sizeof value);
  } else {
    // A number of any other kind is stored in two bytes, so its column's least and most must stay
    // within -32768 to 32767.
    const auto v = static_cast<std::int16_t>(value);
    std::memcpy(at, &v, sizeof v);
  }
}

// Blanks around a number are a spreadsheet's, not the value's.
std::string WithoutOuterBlanks(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  // For "  12 " first is 2 and the last non-blank is at 3, so the length is 3 - 2 + 1 = 2.
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Checks one value before writing it, so a fault leaves the bytes at `at` alone. Choices are
// tested before plain numbers because both are stored as numbers.
std::string PutField(const CsvColumn& c, const std::string& value, char* at) {
  const std::string name = std::string("field ") + c.name + ": ";
  if (c.field.kind == FieldKind::Text) {
    std::string shaped = value;
    if (c.shape != nullptr) {
      if (const std::string fault = c.shape(shaped); !fault.empty()) return name + fault;
    }
    const Cp437Text text = Utf8ToCp437Field(shaped);
    if (!text.error.empty()) return name + text.error;
    // The glyphs code page 437 shows at the control bytes are still control
    // bytes in a record: the forms refuse them.
    for (const char b : text.bytes) {
      // Where char is signed, a byte such as 0x82 (é) would be negative and pass for a control
      // byte without this cast.
      const auto byte = static_cast<unsigned char>(b);
      if (byte >= 0x20) continue;
      char code[8];
      std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(byte));
      return name + Cp437FieldToUtf8(std::string(1, b)) + " is the control character " + code +
             ", which a field cannot hold";
    }
    // Measured after conversion, when each character is one byte: é takes two bytes in UTF-8 but
    // counts once here.
    if (text.bytes.size() > static_cast<std::size_t>(c.field.width))
      return name + std::to_string(text.bytes.size()) + " characters, at most " +
             std::to_string(c.field.width) + " fit";
    std::memset(at, ' ', static_cast<std::size_t>(c.field.width));
    std::memcpy(at, text.bytes.data(), text.bytes.size());
    return "";
  }
  if (c.list != nullptr) {
    const ChoiceList& list = c.list();
    const std::string wanted = WithoutOuterBlanks(value);
    if (wanted.empty()) {
      PutNumber(at, c.field, 0);
      return "";
    }
    std::string known;
    for (int p = 1; p <= ChoiceCount(list); ++p) {
      const std::string text = Trimmed(ChoiceText(list, p));
      if (SameIgnoringAsciiCase(text, wanted)) {
        PutNumber(at, c.field, p);
        return "";
      }
      known += (p > 1 ? ", " : "") + text;
    }
    return name + Quoted(value) + " is not one of " + known;
  }
  const std::string digits = WithoutOuterBlanks(value);
  if (digits.empty()) {
    PutNumber(at, c.field, 0);
    return "";
  }
  const bool negative = digits[0] == '-';
  // A lone minus has size 1 and is refused, as are "+5" and "1.5": only digits may follow the
  // optional minus.
  if (digits.size() == (negative ? 1u : 0u) ||
      digits.find_first_not_of("0123456789", negative ? 1 : 0) != std::string::npos)
    return name + Quoted(value) + " is not a whole number";
  // strtoll sets errno on overflow but never clears it, so an old ERANGE would condemn a good
  // number.
  errno = 0;
  const long long n = std::strtoll(digits.c_str(), nullptr, 10);
  if (errno == ERANGE || n < c.least || n > c.most)
    return name + digits + " is out of range (" + std::to_string(c.least) + " to " +
           std::to_string(c.most) + ")";
  PutNumber(at, c.field, static_cast<std::int32_t>(n));
  return "";
}

}  // namespace

CsvRow CsvHeader(const RecordCsvLayout& layout) {
  CsvRow row;
  for (const CsvColumn& c : layout.columns) row.emplace_back(c.name);
  return row;
}

CsvRow RecordToCsv(const RecordCsvLayout& layout, const void* record) {
  CsvRow row;
  for (const CsvColumn& c : layout.columns) {
    const char* at = static_cast<const char*>(record) + c.field.offset;
    if (c.field.kind == FieldKind::Text) {
      row.push_back(Cp437FieldToUtf8(FieldTextOf(at, c.field.width)));
    } else if (c.list != nullptr) {
      // A position the list does not offer is nothing chosen.
      const ChoiceList& list = c.list();
      const std::int32_t p = FieldNumber(record, c.field);
      // Position 0 or one past the list goes out empty, and PutField reads empty as 0, so an
      // unoffered position comes back as 0.
      row.push_back(p >= 1 && p <= ChoiceCount(list) ? Trimmed(ChoiceText(list, p)) : "");
    } else {
      row.push_back(std::to_string(FieldNumber(record, c.field)));
    }
  }
  return row;
}

CsvColumnOrder MatchCsvHeader(const RecordCsvLayout& layout, const CsvRow& header) {
  CsvColumnOrder order;
  // header.size() marks a column not found yet, since no index can equal it. For columns a, b and
  // header b, a, `at` starts as {2, 2} and ends as {1, 0}.
  order.at.assign(layout.columns.size(), header.size());
  for (std::size_t h = 0; h < header.size(); ++h) {
    std::size_t k = 0;
    while (k < layout.columns.size() && header[h] != layout.columns[k].name) ++k;
    if (k == layout.columns.size()) {
      order.error = Quoted(header[h]) + " is not a field of these records";
      return order;
    }
    if (order.at[k] != header.size()) {
      order.error = "field " + header[h] + " is named twice";
      return order;
    }
    order.at[k] = h;
  }
  for (std::size_t k = 0; k < layout.columns.size(); ++k) {
    if (order.at[k] == header.size()) {
      order.error = std::string("field ") + layout.columns[k].name + " is missing";
      return order;
    }
  }
  return order;
}

std::string CsvToRecord(const RecordCsvLayout& layout, const CsvColumnOrder& order,
                        const CsvRow& row, void* record) {
  // A matched header names each column once, so at.size() is also the header's width; this test
  // keeps the indexes in `at` inside the row.
  if (row.size() != order.at.size())
    return std::to_string(row.size()) + " fields where the header has " +
           std::to_string(order.at.size());
  // Bytes that no column covers become zero. A fault further down leaves the record partly filled,
  // so the caller must not use it then.
  std::memset(record, 0, static_cast<std::size_t>(layout.recordSize));
  for (std::size_t k = 0; k < layout.columns.size(); ++k) {
    const CsvColumn& c = layout.columns[k];
    const std::string fault =
        PutField(c, row[order.at[k]], static_cast<char*>(record) + c.field.offset);
    if (!fault.empty()) return fault;
  }
  return "";
}

}  // namespace tally
