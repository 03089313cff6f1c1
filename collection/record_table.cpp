/*
 * Keeps fixed-size records in one contiguous byte block and edits them through a separate
 * one-record form buffer. LoadSlotIntoForm brings a slot into the form and moves current with it;
 * StoreForm copies the form back and raises count. Slot addresses are a plain multiplication with
 * no bounds check, so callers keep slot numbers within 0 to capacity.
 */
#include "collection/record_table.h"

#include <algorithm>
#include <cstring>

namespace tally {

RecordTable CreateRecordTable(int recordSize, int capacity) {
  RecordTable t;
  t.recordSize = recordSize;
  t.capacity = capacity;
  t.count = 0;
  t.current = 1;
  t.slots.assign(static_cast<std::size_t>(capacity + 1) * static_cast<std::size_t>(recordSize), 0);
  t.form.assign(static_cast<std::size_t>(recordSize), 0);
  return t;
}

void ClearRecordTable(RecordTable& table) {
  std::fill(table.slots.begin(), table.slots.end(), 0);
  table.count = 0;
  table.current = 1;
}

void ReleaseRecordTable(RecordTable& table) {
  table.slots.clear();
  table.slots.shrink_to_fit();
  table.count = 0;
  table.current = 1;
}

unsigned char* SlotBytes(RecordTable& table, int slot) {
  return table.slots.data() + static_cast<std::size_t>(slot) * static_cast<std::size_t>(table.recordSize);
}

const unsigned char* SlotBytes(const RecordTable& table, int slot) {
  return table.slots.data() + static_cast<std::size_t>(slot) * static_cast<std::size_t>(table.recordSize);
}

void StoreForm(RecordTable& table) {
  if (table.current < 1 || table.current > table.capacity) return;
  std::memcpy(SlotBytes(table, table.current), table.form.data(), table.form.size());
  // Storing on slot count + 1 extends the table: with count 4, current 5 makes count 5, while
  // current 3 leaves it at 4.
  if (table.count < table.current) table.count = table.current;
}

void LoadSlotIntoForm(RecordTable& table, int slot) {
  std::memcpy(table.form.data(), SlotBytes(table, slot), table.form.size());
  table.current = slot;
}

bool BeginNewRecord(RecordTable& table) {
  if (table.count >= table.capacity) return false;
  // This copy does not raise count, so a new record must have gone through StoreForm before;
  // otherwise slot count + 1 is the slot just written.
  std::memcpy(SlotBytes(table, table.current), table.form.data(), table.form.size());
  LoadSlotIntoForm(table, table.count + 1);
  return true;
}

bool DeleteCurrentRecord(RecordTable& table) {
  const int current = table.current;
  const bool stored = current >= 1 && current <= table.count;
  if (stored) {
    const auto size = static_cast<std::size_t>(table.recordSize);
    // The ranges overlap, hence memmove. With count 5 and current 2, slots 3 to 5 move to 2 to 4
    // and slot 5 is then blanked.
    std::memmove(SlotBytes(table, current), SlotBytes(table, current + 1),
                 static_cast<std::size_t>(table.count - current) * size);
    std::memcpy(SlotBytes(table, table.count), SlotBytes(table, 0), size);
    --table.count;
  }
  LoadSlotIntoForm(table, current);
  return stored;
}

void ApplySlotOrder(RecordTable& table, const std::vector<int>& order) {
  const auto size = static_cast<std::size_t>(table.recordSize);
  // Records are gathered in a second buffer because writing straight into the slots would
  // overwrite ones still to be read. An order of 3, 1, 2 puts the old slot 3 first.
  std::vector<unsigned char> sorted(order.size() * size);
  for (std::size_t k = 0; k < order.size(); ++k)
    std::memcpy(sorted.data() + k * size, SlotBytes(table, order[k]), size);
  std::memcpy(SlotBytes(table, 1), sorted.data(), sorted.size());
}

}  // namespace tally
