#pragma once
// A collection's fixed-length records as CSV rows: one column per record
// field, named as the field. Texts lose their padding and become UTF-8
// (a control byte a field holds goes out as a blank, as in every output;
// coming in, one is refused as the forms refuse it), choice fields are
// their list's texts, numbers are decimal.
#include <string>
#include <vector>

#include "collection/csv_text.h"
#include "fields/field.h"
#include "shell/services/choice_lists.h"

namespace tally {

struct CsvColumn {
  const char* name;
  FieldRef field;
  const ChoiceList& (*list)() = nullptr;  // a choice field: the list of its texts
  std::int32_t least = -32768, most = 32767;  // a number's range
  // A text with a form of its own (a time, a year): puts the value as read
  // into the form the record keeps, or says what is wrong with it.
  std::string (*shape)(std::string& text) = nullptr;
};

struct RecordCsvLayout {
  int recordSize;
  std::vector<CsvColumn> columns;
};

}  // namespace tally

// A column named as the field `name` of the packed record `type`: a text, a
// number in least..most, or a choice field with its list.
#define TALLY_CSV_TEXT(type, name) ::tally::CsvColumn{#name, TALLY_FIELD_REF(type, name)}
#define TALLY_CSV_NUMBER(type, name, least, most) \
  ::tally::CsvColumn{#name, TALLY_FIELD_REF(type, name), nullptr, least, most}
#define TALLY_CSV_CHOICE(type, name, list) \
  ::tally::CsvColumn{#name, TALLY_FIELD_REF(type, name), list}
#define TALLY_CSV_SHAPED(type, name, rule) \
  ::tally::CsvColumn{#name, TALLY_FIELD_REF(type, name), nullptr, -32768, 32767, rule}

namespace tally {

CsvRow CsvHeader(const RecordCsvLayout& layout);
CsvRow RecordToCsv(const RecordCsvLayout& layout, const void* record);

// Where each column's value lies in the rows of a file with this header
// (columns may come in any order); empty error when every field is named
// exactly once and nothing else is.
struct CsvColumnOrder {
  std::vector<std::size_t> at;  // at[column] = index in the row
  std::string error;
};
CsvColumnOrder MatchCsvHeader(const RecordCsvLayout& layout, const CsvRow& header);

// Builds a record (texts blank-padded as a form stores them) from a row;
// the fault names its field, empty when the row fits.
std::string CsvToRecord(const RecordCsvLayout& layout, const CsvColumnOrder& order,
                        const CsvRow& row, void* record);

}  // namespace tally
