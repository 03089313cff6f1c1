#include "collection/record_paging.h"

#include <cstring>

#include "fields/field_text.h"

namespace tally {

namespace {

bool HoldsRecord(RecordTable& t, const PagingRules& rules) { return rules.holdsRecord(t.form.data()); }

bool CarriedFilled(const RecordTable& t, const CarriedField& c) {
  return FieldIsFilled(t.form.data(), c.field);
}

// On a new record after the last stored one: the carried field, when the
// record has none, from the record before it, and the cursor on the object
// after the carried one; a record that has one starts on object 1.
EditResult StartNewRecord(RecordTable& t, const PagingRules& rules) {
  const CarriedField& c = rules.carried;
  if (c.field.width == 0) return {EditOutcome::Moved, 1};
  if (CarriedFilled(t, c)) return {EditOutcome::Moved, c.object};
  const auto at = static_cast<std::size_t>(c.field.offset);
  std::memcpy(t.form.data() + at, SlotBytes(t, t.current - 1) + at, static_cast<std::size_t>(c.field.width));
  // On the object after it even when the record before had none to give.
  return {EditOutcome::Moved, c.object + 1};
}

// The form is the slot but for the default shown in place of its 0.
bool OnlyDefaultShown(const RecordTable& t, const ShownDefault& d) {
  if (d.field.width == 0 || t.current < 1 || t.current > t.count) return false;
  const unsigned char* slot = SlotBytes(t, t.current);
  if (FieldNumber(slot, d.field) != 0 || FieldNumber(t.form.data(), d.field) != d.value) return false;
  const auto at = static_cast<std::size_t>(d.field.offset), end = at + static_cast<std::size_t>(d.field.width);
  return std::memcmp(slot, t.form.data(), at) == 0 &&
         std::memcmp(slot + end, t.form.data() + end, t.form.size() - end) == 0;
}

}  // namespace

void StoreShownForm(RecordTable& t, const PagingRules& rules) {
  if (!OnlyDefaultShown(t, rules.shownDefault)) StoreForm(t);
}

void ApplyShownDefault(RecordTable& t, const PagingRules& rules) {
  const ShownDefault& d = rules.shownDefault;
  if (d.field.width == 0 || FieldNumber(t.form.data(), d.field) != 0) return;
  std::memcpy(t.form.data() + d.field.offset, &d.value, sizeof d.value);
}

EditResult NextRecord(RecordTable& t, const PagingRules& rules) {
  if (!HoldsRecord(t, rules)) {
    const CarriedField& c = rules.carried;
    if (c.field.width != 0) return {EditOutcome::Stayed, CarriedFilled(t, c) ? c.object + 1 : c.object};
    return {EditOutcome::Stayed, rules.cursorWhenEmpty};
  }
  StoreShownForm(t, rules);
  if (t.current >= t.capacity) return {EditOutcome::Full, 0};
  LoadSlotIntoForm(t, t.current + 1);
  // A stored record is shown as it is: paging never edits it.
  if (t.current <= t.count) return {EditOutcome::Moved, 1};
  return StartNewRecord(t, rules);
}

EditResult PreviousRecord(RecordTable& t, const PagingRules& rules) {
  if (t.current <= 1) return {EditOutcome::Stayed, 0};
  if (HoldsRecord(t, rules)) {
    StoreShownForm(t, rules);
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
  if (rules.addKeepsForm && !OnlyDefaultShown(t, rules.shownDefault)) BeginNewRecord(t);
  else LoadSlotIntoForm(t, t.count + 1);
  return StartNewRecord(t, rules);
}

}  // namespace tally
