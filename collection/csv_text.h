#pragma once
// Comma-separated values as RFC 4180 has them: fields separated by commas,
// rows ended by CR LF, a field in double quotes when it holds a comma, a
// quote or a line end, a quote inside doubled. Text is UTF-8.
#include <string>
#include <string_view>
#include <vector>

namespace tally {

using CsvRow = std::vector<std::string>;

// Appends one row with its CR LF.
void AppendCsvRow(std::string& out, const CsvRow& fields);

// Rows read as their bytes arrive, in pieces of any size: a pure state
// machine, so a file of any length is read with one row in memory.
//
//   CsvScanner scan;
//   while (more input) { std::string_view piece = ...;
//     while (ScanCsvRow(scan, piece, row)) use(row); }
//   if (EndCsv(scan, row)) use(row);   then: scan.error, scan.errorRow
//
// LF alone ends a row as well as CR LF; the last row needs no line end; a
// UTF-8 byte-order mark at the start is skipped. A quote left open, text
// after a closing quote, a quote inside an unquoted field, a CR alone, and
// a row longer than kCsvRowLimit bytes are faults of their row: the scan
// stops there.
inline constexpr std::size_t kCsvRowLimit = 64 * 1024;

struct CsvScanner {
  enum class State { RowStart, FieldStart, Unquoted, Quoted, QuoteInQuoted, AfterCr };
  State state = State::RowStart;
  std::size_t markSeen = 0;  // bytes of the byte-order mark matched so far
  bool started = false;      // past the first byte of the input
  CsvRow row;
  std::string field;
  std::size_t rowBytes = 0;
  int rowNumber = 1;  // 1-based: the row being read
  int errorRow = 0;   // of the first fault; 0 when none
  std::string error;
};

// Consumes `input` from its start; true with `row` when a row ended (the
// rest of the input is left in `input`), false when the input is used up
// or the scan has stopped at a fault.
bool ScanCsvRow(CsvScanner& scan, std::string_view& input, CsvRow& row);
// At the end of the input: the last row when it had no line end; a quote
// still open is its row's fault.
bool EndCsv(CsvScanner& scan, CsvRow& row);

// The whole of a text at once (for texts already in memory).
struct CsvParse {
  std::vector<CsvRow> rows;
  int errorRow = 0;  // 1-based row of the first fault; 0 when none
  std::string error;
};
CsvParse ParseCsv(std::string_view text);

// UTF-8 to and from the code page 437 of the record files.
std::string Cp437FieldToUtf8(std::string_view cp437);
struct Cp437Text {
  std::string bytes;
  std::string error;  // empty when every character converted
};
Cp437Text Utf8ToCp437Field(std::string_view utf8);

}  // namespace tally
