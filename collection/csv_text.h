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

struct CsvParse {
  std::vector<CsvRow> rows;
  int errorRow = 0;  // 1-based row of the first fault; 0 when none
  std::string error;
};
// Splits text into rows. LF alone ends a row as well as CR LF; the last row
// needs no line end; a UTF-8 byte-order mark at the start is skipped. A
// quote left open, or text after a closing quote, is a fault of its row.
CsvParse ParseCsv(std::string_view text);

// UTF-8 to and from the code page 437 of the record files.
std::string Cp437FieldToUtf8(std::string_view cp437);
struct Cp437Text {
  std::string bytes;
  std::string error;  // empty when every character converted
};
Cp437Text Utf8ToCp437Field(std::string_view utf8);

}  // namespace tally
