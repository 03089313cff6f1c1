#include "collection/csv_text.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "ui/terminal/cp437.h"

namespace tally {
namespace {

bool NeedsQuotes(std::string_view field) {
  return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

}  // namespace

void AppendCsvRow(std::string& out, const CsvRow& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    const std::string& f = fields[i];
    if (!NeedsQuotes(f)) {
      out += f;
      continue;
    }
    out += '"';
    for (char c : f) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  out += "\r\n";
}

CsvParse ParseCsv(std::string_view text) {
  CsvParse result;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::size_t i = 0;
  while (i < text.size()) {
    const int rowNumber = static_cast<int>(result.rows.size()) + 1;
    CsvRow row;
    for (;;) {
      std::string field;
      if (i < text.size() && text[i] == '"') {
        ++i;
        bool closed = false;
        while (i < text.size()) {
          if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            closed = true;
            break;
          }
          field += text[i++];
        }
        if (!closed) {
          result.errorRow = rowNumber;
          result.error = "a quoted field is not closed";
          return result;
        }
        if (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
          result.errorRow = rowNumber;
          result.error = "text after the closing quote of field " + std::to_string(row.size() + 1);
          return result;
        }
      } else {
        while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
          if (text[i] == '"') {
            result.errorRow = rowNumber;
            result.error = "a quote inside field " + std::to_string(row.size() + 1) +
                           ", which is not in quotes";
            return result;
          }
          field += text[i++];
        }
      }
      row.push_back(std::move(field));
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      break;
    }
    if (i < text.size() && text[i] == '\r') {
      ++i;
      if (i < text.size() && text[i] != '\n') {
        result.errorRow = rowNumber;
        result.error = "a carriage return outside quotes";
        return result;
      }
    }
    if (i < text.size() && text[i] == '\n') ++i;
    result.rows.push_back(std::move(row));
  }
  return result;
}

std::string Cp437FieldToUtf8(std::string_view cp437) {
  std::string out;
  for (char c : cp437) AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

Cp437Text Utf8ToCp437Field(std::string_view utf8) {
  Cp437Text result;
  for (std::size_t i = 0; i < utf8.size();) {
    const long cp = NextUtf8CodePoint(utf8, i);
    if (cp < 0) {
      result.error = "the text is not UTF-8";
      return result;
    }
    // Control characters (a tab, a line break) have no place in a field;
    // the glyphs code page 437 keeps at those byte values do.
    const std::optional<std::uint8_t> ch =
        cp < 0x20 || cp == 0x7F ? std::nullopt : UnicodeToCp437(static_cast<char32_t>(cp));
    if (!ch) {
      char code[24];
      std::snprintf(code, sizeof code, "U+%04lX", static_cast<unsigned long>(cp));
      result.error = std::string(code) + " is not a character of code page 437";
      return result;
    }
    result.bytes += static_cast<char>(*ch);
  }
  return result;
}

}  // namespace tally
