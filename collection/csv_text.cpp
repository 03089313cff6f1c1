/*
 * Turns rows of fields into CSV text and back, and field text between code page 437 and UTF-8.
 * Reading is a byte-by-byte state machine whose position lives in CsvScanner, so the text may
 * arrive in pieces cut anywhere. Callers repeat ScanCsvRow until it returns false, then call
 * EndCsv for a last row without a line end; ParseCsv does this for a text held whole.
 */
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

// Ends the row with CR LF. A field is quoted only when it needs to be, with inner quotes doubled:
// a"b becomes "a""b".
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

namespace {

constexpr std::string_view kMark = "\xEF\xBB\xBF";

// Keeps the fault in the scanner; a non-empty error makes later ScanCsvRow and EndCsv calls return
// false.
bool Fault(CsvScanner& s, const std::string& what) {
  s.errorRow = s.rowNumber;
  s.error = what;
  return false;
}

// Counted from 1: with one finished field in the row, the open one is 2.
std::string FieldNumber(const CsvScanner& s) { return std::to_string(s.row.size() + 1); }

void EndField(CsvScanner& s) {
  s.row.push_back(std::move(s.field));
  s.field.clear();
}

// The row that ended goes out; the next one starts. True: a row is there.
bool EndRow(CsvScanner& s, CsvRow& row) {
  EndField(s);
  row = std::move(s.row);
  s.row.clear();
  s.rowBytes = 0;
  ++s.rowNumber;
  s.state = CsvScanner::State::RowStart;
  return true;
}

// A comma, CR or LF outside quotes; false for any other byte. A comma ends
// the field, CR waits for its LF; LF is the caller's to end the row with.
bool Separator(CsvScanner& s, char c) {
  if (c == ',') {
    EndField(s);
    s.state = CsvScanner::State::FieldStart;
  } else if (c == '\r') {
    s.state = CsvScanner::State::AfterCr;
  }
  return c == ',' || c == '\r' || c == '\n';
}

}  // namespace

// False means the input ran out or a fault was found; s.error tells which. After a row, input
// holds the unread rest for the next call.
bool ScanCsvRow(CsvScanner& s, std::string_view& input, CsvRow& row) {
  using State = CsvScanner::State;
  while (!input.empty()) {
    if (!s.error.empty()) return false;
    const char c = input.front();
    if (!s.started) {
      // The byte-order mark, which may itself arrive in pieces.
      if (c == kMark[s.markSeen]) {
        input.remove_prefix(1);
        if (++s.markSeen == kMark.size()) s.started = true;
        continue;
      }
      s.started = true;
      // The bytes taken for a mark were the text's own.
      std::string_view replay = kMark.substr(0, s.markSeen);
      // The mark has no line feed, so no row can end here and the result is not needed. c is still
      // unread and is taken on the next turn.
      ScanCsvRow(s, replay, row);
      continue;
    }
    input.remove_prefix(1);
    if (++s.rowBytes > kCsvRowLimit)
      return Fault(s, "longer than " + std::to_string(kCsvRowLimit) + " bytes");
    switch (s.state) {
      case State::RowStart:
      case State::FieldStart:
        if (c == '"') {
          s.state = State::Quoted;
          break;
        }
        // A first byte that is no quote may already be a separator, so it falls through to the
        // unquoted rules: a blank line gives one empty field.
        s.state = State::Unquoted;
        [[fallthrough]];
      case State::Unquoted:
        if (c == '"')
          return Fault(s, "a quote inside field " + FieldNumber(s) + ", which is not in quotes");
        if (Separator(s, c)) {
          if (c == '\n') return EndRow(s, row);
        } else {
          s.field += c;
        }
        break;
      case State::Quoted:
        if (c == '"') {
          // Either the closing quote or the first of a doubled pair; the next byte decides, even
          // from a later piece.
          s.state = State::QuoteInQuoted;
        } else {
          s.field += c;
        }
        break;
      case State::QuoteInQuoted:
        if (c == '"') {
          s.field += '"';
          s.state = State::Quoted;
        } else if (!Separator(s, c)) {
          return Fault(s, "text after the closing quote of field " + FieldNumber(s));
        } else if (c == '\n') {
          return EndRow(s, row);
        }
        break;
      case State::AfterCr:
        if (c != '\n') return Fault(s, "a carriage return outside quotes");
        return EndRow(s, row);
    }
  }
  return false;
}

// Only at a row start is nothing pending. After a comma an empty last field is still due: "a,"
// gives two fields.
bool EndCsv(CsvScanner& s, CsvRow& row) {
  using State = CsvScanner::State;
  if (!s.error.empty()) return false;
  if (!s.started) {
    s.started = true;
    // A text that ended inside the mark still has those bytes held back.
    std::string_view replay = kMark.substr(0, s.markSeen);
    ScanCsvRow(s, replay, row);
  }
  switch (s.state) {
    case State::RowStart:
      return false;
    case State::Quoted:
      return Fault(s, "a quoted field is not closed");
    case State::AfterCr:
      return Fault(s, "a carriage return outside quotes");
    default:
      return EndRow(s, row);
  }
}

CsvParse ParseCsv(std::string_view text) {
  CsvParse result;
  CsvScanner scan;
  CsvRow row;
  while (ScanCsvRow(scan, text, row)) result.rows.push_back(std::move(row));
  if (EndCsv(scan, row)) result.rows.push_back(std::move(row));
  result.errorRow = scan.errorRow;
  result.error = scan.error;
  return result;
}

std::string Cp437FieldToUtf8(std::string_view cp437) {
  std::string out;
  for (char c : cp437) AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

// On an error, bytes keeps what was converted before it, so error must be checked first.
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
