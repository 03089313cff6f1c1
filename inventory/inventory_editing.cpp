#include "inventory/inventory_editing.h"

#include <algorithm>

#include "fields/field_text.h"
#include "inventory/inventory_record.h"

namespace tally {

namespace {

InventoryRecord& Form(RecordTable& t) { return FormAs<InventoryRecord>(t); }

bool ItemFilled(const InventoryRecord& r) { return FieldIsFilled(r.item, sizeof r.item); }
bool LocationFilled(const InventoryRecord& r) {
  return FieldIsFilled(r.location, sizeof r.location);
}

// The new record after the last stored one gets the location of the
// record before it; the cursor then waits on the quantity.
EditResult CarryLocationDown(RecordTable& t) {
  InventoryRecord& form = Form(t);
  if (LocationFilled(form)) return {EditOutcome::Moved, 1};
  const InventoryRecord& before = SlotAs<InventoryRecord>(t, t.current - 1);
  std::copy_n(before.location, sizeof form.location, form.location);
  return {EditOutcome::Moved, LocationFilled(form) ? 2 : 1};
}

}  // namespace

void StoreInventoryForm(RecordTable& t) {
  if (Form(t).quantity > 0 || ItemFilled(Form(t))) StoreForm(t);
}

EditResult NextInventoryRecord(RecordTable& t) {
  if (!ItemFilled(Form(t))) return {EditOutcome::Stayed, LocationFilled(Form(t)) ? 2 : 1};
  StoreForm(t);
  if (t.current >= t.capacity) return {EditOutcome::Full, 1};
  LoadSlotIntoForm(t, t.current + 1);
  // A stored record is shown as it is: paging never edits it.
  if (t.current <= t.count) return {EditOutcome::Moved, 1};
  return CarryLocationDown(t);
}

EditResult PreviousInventoryRecord(RecordTable& t) {
  if (t.current <= 1) return {EditOutcome::Stayed, 1};
  if (ItemFilled(Form(t))) {
    StoreForm(t);
  } else {
    std::copy_n(SlotBytes(t, 0), t.recordSize, SlotBytes(t, t.current));
    if (t.current == t.count) --t.count;
  }
  LoadSlotIntoForm(t, t.current - 1);
  return {EditOutcome::Moved, 1};
}

EditResult AddInventoryRecord(RecordTable& t) {
  if (!ItemFilled(Form(t))) return {EditOutcome::Stayed, 1};
  if (!BeginNewRecord(t)) return {EditOutcome::Full, 1};
  return CarryLocationDown(t);
}

}  // namespace tally
