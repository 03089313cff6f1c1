#include "collection/exchange_sort.h"

#include <numeric>
#include <utility>
#include <vector>

#include "collection/fields/field_text.h"

namespace tally {

bool RecordComesBefore(const void* a, const void* b, const SortKey& key) {
  for (int f = 0; f < key.fieldCount; ++f) {
    const int c = CompareField(a, b, key.fields[static_cast<std::size_t>(f)]);
    if (c != 0) return c < 0;
  }
  return false;
}

void SortRecordTable(RecordTable& table, const SortKey& key) {
  const int count = table.count;
  if (count < 2) return;
  // order[k] is the slot now at position k + 1.
  std::vector<int> order(static_cast<std::size_t>(count));
  std::iota(order.begin(), order.end(), 1);
  for (int i = 0; i + 1 < count; ++i) {
    for (int j = i; j < count; ++j) {
      auto& oi = order[static_cast<std::size_t>(i)];
      auto& oj = order[static_cast<std::size_t>(j)];
      if (RecordComesBefore(SlotBytes(table, oj), SlotBytes(table, oi), key)) std::swap(oi, oj);
    }
  }
  ApplySlotOrder(table, order);
}

}  // namespace tally
