#pragma once
// A collection's records in memory while its screen is open: fixed slots
// 1..capacity, slot 0 the blank record (all zero bytes) copied in to clear a
// slot, count stored records in slots 1..count, and the form buffer the
// record form edits in place. A collection creates one on entry, loads it
// (record_file.h), binds FormBuffer to its form and releases it on leaving.
//
//   RecordTable t = CreateRecordTable(sizeof(VideoRecord), 200);
//   SlotAs<VideoRecord>(t, 3).year ...; FormAs<VideoRecord>(t).title ...
#include <cstddef>
#include <span>
#include <vector>

namespace tally {

struct RecordTable {
  int recordSize = 0;
  int capacity = 0;
  int count = 0;
  int current = 1;                   // 1..count + 1; count + 1 is a new record
  std::vector<unsigned char> slots;  // (capacity + 1) records, slot 0 first
  std::vector<unsigned char> form;   // one record
};

RecordTable CreateRecordTable(int recordSize, int capacity);
void ReleaseRecordTable(RecordTable& table);
// Every slot back to zero bytes, count 0, current 1; the form keeps its
// buffer, so a form bound to it stays bound.
void ClearRecordTable(RecordTable& table);

unsigned char* SlotBytes(RecordTable& table, int slot);
const unsigned char* SlotBytes(const RecordTable& table, int slot);

// The records are packed structs of alignment 1, so the bytes are the record.
template <class Record>
Record& SlotAs(RecordTable& table, int slot) {
  return *reinterpret_cast<Record*>(SlotBytes(table, slot));
}
template <class Record>
const Record& SlotAs(const RecordTable& table, int slot) {
  return *reinterpret_cast<const Record*>(SlotBytes(table, slot));
}
// Slots 1..count, for the standard algorithms.
template <class Record>
std::span<Record> StoredSlots(RecordTable& table) {
  return {&SlotAs<Record>(table, 1), static_cast<std::size_t>(table.count)};
}
template <class Record>
std::span<const Record> StoredSlots(const RecordTable& table) {
  return {&SlotAs<Record>(table, 1), static_cast<std::size_t>(table.count)};
}
template <class Record>
Record& FormAs(RecordTable& table) {
  return *reinterpret_cast<Record*>(table.form.data());
}

// The form into slot current, counting it when it extends the table. The
// caller decides whether the form holds a record (its title, its item ...).
void StoreForm(RecordTable& table);
// Slot n into the form; current = n.
void LoadSlotIntoForm(RecordTable& table, int slot);
// Add: the form into slot current as it is, then current = count + 1 with
// that (empty) slot in the form. False when the table is full: nothing changes.
bool BeginNewRecord(RecordTable& table);
// Delete slot current when it is stored: the slots after it move down, the
// last is cleared, count drops, and the form shows slot current again. A
// record never stored removes nothing; the form is reloaded either way.
// True when a record was removed.
bool DeleteCurrentRecord(RecordTable& table);
// Swaps the slots into `order` (order[k] is the slot that goes to slot k + 1),
// copying each record once.
void ApplySlotOrder(RecordTable& table, const std::vector<int>& order);

}  // namespace tally
