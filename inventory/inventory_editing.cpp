#include "inventory/inventory_editing.h"

#include <algorithm>

#include "collection/fields/field_text.h"

namespace tally {

namespace {

bool ItemFilled(const InventoryRecord& r) { return FieldIsFilled(r.item, sizeof r.item); }
bool LocationFilled(const InventoryRecord& r) {
  return FieldIsFilled(r.location, sizeof r.location);
}

void Store(InventoryTable& t) {
  t.slots[static_cast<std::size_t>(t.current)] = t.form;
  t.count = std::max(t.count, t.current);
}

// Shows the new record after the last stored one with the location of the
// record before it; the cursor waits on the quantity when one came down.
EditResult ShowNewRecord(InventoryTable& t) {
  t.form = t.slots[static_cast<std::size_t>(t.current)];
  if (LocationFilled(t.form)) return {EditOutcome::Moved, 1};
  std::copy_n(t.slots[static_cast<std::size_t>(t.current - 1)].location, sizeof t.form.location,
              t.form.location);
  return {EditOutcome::Moved, LocationFilled(t.form) ? 2 : 1};
}

}  // namespace

void StoreInventoryForm(InventoryTable& t) {
  if (t.form.quantity > 0 || ItemFilled(t.form)) Store(t);
}

EditResult NextInventoryRecord(InventoryTable& t) {
  if (!ItemFilled(t.form)) return {EditOutcome::Stayed, LocationFilled(t.form) ? 2 : 1};
  Store(t);
  if (t.current >= kInventoryCapacity) return {EditOutcome::Full, 1};
  ++t.current;
  if (t.current > t.count) return ShowNewRecord(t);
  // A stored record is shown as it is: paging never edits it.
  t.form = t.slots[static_cast<std::size_t>(t.current)];
  return {EditOutcome::Moved, 1};
}

EditResult PreviousInventoryRecord(InventoryTable& t) {
  if (t.current <= 1) return {EditOutcome::Stayed, 1};
  if (ItemFilled(t.form)) {
    Store(t);
  } else {
    t.slots[static_cast<std::size_t>(t.current)] = t.slots[0];
    if (t.current == t.count) --t.count;
  }
  --t.current;
  t.form = t.slots[static_cast<std::size_t>(t.current)];
  return {EditOutcome::Moved, 1};
}

EditResult AddInventoryRecord(InventoryTable& t) {
  if (!ItemFilled(t.form)) return {EditOutcome::Stayed, 1};
  if (t.count >= kInventoryCapacity) return {EditOutcome::Full, 1};
  t.slots[static_cast<std::size_t>(t.current)] = t.form;
  t.current = t.count + 1;
  return ShowNewRecord(t);
}

void DeleteInventoryRecord(InventoryTable& t) {
  if (t.current <= t.count) {
    auto first = t.slots.begin() + t.current;
    std::copy(first + 1, t.slots.begin() + t.count + 1, first);
    t.slots[static_cast<std::size_t>(t.count)] = t.slots[0];
    --t.count;
  }
  t.form = t.slots[static_cast<std::size_t>(t.current)];
}

}  // namespace tally
