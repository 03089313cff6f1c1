#pragma once
// The sort every collection offers: an exchange sort over slots 1..count by
// a key of up to three fields, compared in order (the key field, then its
// tie-break). Texts compare as unsigned bytes over the whole width, numbers
// as signed values; the order is ascending and not stable, exactly that of
// exchanging the slots themselves. The exchanges are made on an index and
// the slots are moved once at the end, so a record is copied only once.
//
//   constexpr SortKey kByYear{{TALLY_FIELD_REF(VideoRecord, year),
//                              TALLY_FIELD_REF(VideoRecord, title)}, 2};
//   SortRecordTable(table, kByYear);
#include <array>

#include "collection/record_table.h"
#include "fields/field.h"

namespace tally {

struct SortKey {
  std::array<FieldRef, 3> fields{};
  int fieldCount = 0;
};

// Record a comes before record b by the key.
bool RecordComesBefore(const void* a, const void* b, const SortKey& key);

void SortRecordTable(RecordTable& table, const SortKey& key);

}  // namespace tally
