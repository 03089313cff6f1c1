#pragma once
// The fields of the program's form buffers, taken from the record
// definitions themselves, so that a form binds to a field by name and can
// never drift from its record.
#include <string>
#include <vector>

#include "fields/field.h"

namespace tally::res {

struct RecordField {
  const char* buffer;  // the record's type name, e.g. "VideoRecord"
  const char* field;
  FieldRef ref;
  int offset() const { return ref.offset; }
  int size() const { return ref.width; }
  bool text() const { return ref.kind == FieldKind::Text; }  // otherwise an integer
};

const std::vector<RecordField>& RecordFields();
// Null when the buffer or its field is unknown.
const RecordField* FindRecordField(const std::string& buffer, const std::string& field);
bool IsKnownBuffer(const std::string& buffer);

}  // namespace tally::res
