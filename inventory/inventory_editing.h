#pragma once
// How the Home Inventory form moves through its RecordTable. A record exists
// for paging and adding when its item is filled; a menu command also keeps
// one with a quantity. The location is carried down only onto a new record.
#include "collection/record_table.h"

namespace tally {

// Before every menu command: stores the form when its quantity is above 0
// or its item is filled (an item typed without a quantity is kept).
void StoreInventoryForm(RecordTable& t);

enum class EditOutcome { Moved, Stayed, Full };

struct EditResult {
  EditOutcome outcome;
  int field;  // the object the cursor goes to
};

// PgDn and the forward wrap. Full: the form was stored on the last slot.
EditResult NextInventoryRecord(RecordTable& t);
// PgUp: an emptied item clears its slot and drops it when it was the last.
EditResult PreviousInventoryRecord(RecordTable& t);
// Menu 201, after the form was stored. Full: nothing changed.
EditResult AddInventoryRecord(RecordTable& t);

}  // namespace tally
