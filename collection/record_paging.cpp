#include "collection/record_paging.h"

#include <cstring>

#include "fields/field_text.h"

namespace tally {

namespace {

bool HoldsRecord(RecordTable& t, const PagingRules& rules) { return rules.holdsRecord(t.form.data()); }

bool CarriedFilled(const RecordTable& t, const CarriedField& c) {
  return FieldIsFilled(t.form.data(), c.field);
}

// On a new record after the last stored one: the carried field from the
// record before it, the cursor on the object after the carried one.
EditResult StartNewRecord(RecordTable& t, const PagingRules& rules) {
  const CarriedField& c = rules.carried;
  if (c.field.width == 0) return {EditOutcome::Moved, 1};
  if (CarriedFilled(t, c)) return {EditOutcome::Moved, c.object};
  const auto at = static_cast<std::size_t>(c.field.offset);
  std::memcpy(t.form.data() + at, SlotBytes(t, t.current - 1) + at, static_cast<std::size_t>(c.field.width));
  return {EditOutcome::Moved, CarriedFilled(t, c) ? c.object + 1 : c.object};
}

}  // namespace

EditResult NextRecord(RecordTable& t, const PagingRules& rules) {
  if (!HoldsRecord(t, rules)) {
    const CarriedField& c = rules.carried;
    if (c.field.width != 0) return {EditOutcome::Stayed, CarriedFilled(t, c) ? c.object + 1 : c.object};
    return {EditOutcome::Stayed, rules.cursorWhenEmpty};
  }
  StoreForm(t);
  if (t.current >= t.capacity) return {EditOutcome::Full, 0};
  LoadSlotIntoForm(t, t.current + 1);
  // A stored record is shown as it is: paging never edits it.
  if (t.current <= t.count) return {EditOutcome::Moved, 1};
  return StartNewRecord(t, rules);
}

EditResult PreviousRecord(RecordTable& t, const PagingRules& rules) {
  if (t.current <= 1) return {EditOutcome::Stayed, 0};
  if (HoldsRecord(t, rules)) {
    StoreForm(t);
  } else if (rules.previousClearsEmptied) {
    std::memcpy(SlotBytes(t, t.current), SlotBytes(t, 0), static_cast<std::size_t>(t.recordSize));
    if (t.current == t.count) --t.count;
  }
  LoadSlotIntoForm(t, t.current - 1);
  return {EditOutcome::Moved, 1};
}

EditResult AddRecord(RecordTable& t, const PagingRules& rules) {
  if (rules.addNeedsRecord && !HoldsRecord(t, rules)) return {EditOutcome::Stayed, 1};
  if (t.count >= t.capacity) return {EditOutcome::Full, 0};
  if (rules.addKeepsForm) BeginNewRecord(t);
  else LoadSlotIntoForm(t, t.count + 1);
  return StartNewRecord(t, rules);
}

}  // namespace tally
