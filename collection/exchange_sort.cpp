#include "collection/exchange_sort.h"

#include <cstring>
#include <numeric>
#include <utility>
#include <vector>

#include "fields/field_text.h"

namespace tally {

namespace {

int KeyLength(const SortKey& key) {
  int length = 0;
  for (int f = 0; f < key.fieldCount; ++f) length += key.fields[static_cast<std::size_t>(f)].width;
  return length;
}

// The key's fields of one record as bytes that compare with memcmp in the
// key's order: texts as they are, numbers big-endian with the sign bit
// flipped, so that one memcmp over contiguous keys replaces a comparison
// field by field.
void PackKey(const void* record, const SortKey& key, unsigned char* out) {
  for (int f = 0; f < key.fieldCount; ++f) {
    const FieldRef& field = key.fields[static_cast<std::size_t>(f)];
    if (field.kind == FieldKind::Text) {
      std::memcpy(out, static_cast<const char*>(record) + field.offset, static_cast<std::size_t>(field.width));
    } else {
      const auto v = static_cast<std::uint32_t>(FieldNumber(record, field));
      const int bytes = field.width;
      const std::uint32_t biased = v ^ (1u << (8 * bytes - 1));
      for (int b = 0; b < bytes; ++b)
        out[b] = static_cast<unsigned char>(biased >> (8 * (bytes - 1 - b)));
    }
    out += field.width;
  }
}

}  // namespace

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
  const auto length = static_cast<std::size_t>(KeyLength(key));
  std::vector<unsigned char> keys(static_cast<std::size_t>(count) * length);
  for (int s = 1; s <= count; ++s)
    PackKey(SlotBytes(table, s), key, keys.data() + static_cast<std::size_t>(s - 1) * length);
  // order[k] is the slot now at position k + 1; the exchanges are made on it.
  std::vector<int> order(static_cast<std::size_t>(count));
  std::iota(order.begin(), order.end(), 1);
  const unsigned char* base = keys.data() - length;  // slot s's key at base + s * length
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    const unsigned char* ki = base + static_cast<std::size_t>(order[i]) * length;
    for (std::size_t j = i; j < order.size(); ++j) {
      const unsigned char* kj = base + static_cast<std::size_t>(order[j]) * length;
      if (std::memcmp(kj, ki, length) < 0) {
        std::swap(order[i], order[j]);
        ki = kj;
      }
    }
  }
  ApplySlotOrder(table, order);
}

}  // namespace tally
