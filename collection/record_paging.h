#pragma once
// How a collection's form moves through its RecordTable: PgDn (and the
// forward wrap from the form's last object), PgUp and Add. The rules are
// pure: they store and load the form and say where the cursor goes; the
// screen draws. What the collections do differently is a named field.
//
//   const EditResult r = NextRecord(table, rules);
//   if (r.outcome == EditOutcome::Full) ... the "database is full" dialog
#include "collection/record_table.h"
#include "fields/field.h"

namespace tally {

// A field a new record takes from the record before it (Home Inventory's
// location), and the form object that edits it.
struct CarriedField {
  FieldRef field;  // width 0: none
  int object = 0;
};

// A choice field a form shows with a value when the record holds 0
// (ZevavOdor's format as VHS). The value goes into the record only with a
// change of the user's: a record paged past as it was stays as it was.
struct ShownDefault {
  FieldRef field;  // width 0: none
  std::int16_t value = 0;
};

struct PagingRules {
  // The form holds a record that may be left for the next one: ZevavOdor's
  // and AudioFile's title, Home Inventory's item.
  bool (*holdsRecord)(const void* form);
  // PgDn on a form without one: the cursor goes to this object (0: it stays
  // where it is). A carried field that is there sends it to the object
  // after the carried field's instead.
  int cursorWhenEmpty = 0;
  // PgUp from a form without a record clears its slot (and drops it when it
  // was the last), instead of leaving the slot as it was stored.
  bool previousClearsEmptied = false;
  // Add on a form without a record only puts the cursor on object 1.
  bool addNeedsRecord = false;
  // Add first copies the form into its slot as it is, even without a record.
  bool addKeepsForm = false;
  CarriedField carried{};
  ShownDefault shownDefault{};
};

enum class EditOutcome { Moved, Stayed, Full };

struct EditResult {
  EditOutcome outcome;
  int field;  // the object the cursor goes to; 0: it stays where it is
};

// The form into slot current (StoreForm), unless all it differs in from the
// slot is the shown default.
void StoreShownForm(RecordTable& table, const PagingRules& rules);
// The shown default into the form, when its record holds 0 there.
void ApplyShownDefault(RecordTable& table, const PagingRules& rules);

// Full: the form was stored on the last slot the table has.
EditResult NextRecord(RecordTable& table, const PagingRules& rules);
EditResult PreviousRecord(RecordTable& table, const PagingRules& rules);
// After the menu command stored the form. Full: nothing changed.
EditResult AddRecord(RecordTable& table, const PagingRules& rules);

}  // namespace tally
