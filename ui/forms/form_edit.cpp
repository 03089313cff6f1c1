/*
 * Edits one field's text in memory under a mask, without drawing or touching the record.
 * BeginFieldEdit must come first: it gives text the length of the mask, which lets the other
 * functions use one position, counted from 1, for both. Typing and deleting report whether the
 * text differs from before, while the cursor may move either way.
 */
#include "ui/forms/form_edit.h"

#include <algorithm>

#include "ui/forms/form_masks.h"

namespace tally {

namespace {

int Length(const FieldEdit& e) { return static_cast<int>(e.mask.size()); }
// Positions outside the mask count as no input, which is what ends the scan in SegmentEnd at the
// last character.
bool IsInput(const FieldEdit& e, int pos) {
  return pos >= 1 && pos <= Length(e) && IsInputPosition(e.mask[static_cast<std::size_t>(pos - 1)]);
}
char& At(FieldEdit& e, int pos) { return e.text[static_cast<std::size_t>(pos - 1)]; }

// Input positions run in segments between literals; deleting and inserting
// shift only the segment under the cursor, so a date's month never slides
// into its day and digits never cross a decimal point.
int SegmentEnd(const FieldEdit& e, int pos) {
  int end = pos;
  while (IsInput(e, end + 1)) ++end;
  return end;
}

// In "12-34" at position 1 this gives "2 -34": the freed blank stays before the literal.
void ShiftLeftAt(FieldEdit& e, int pos) {
  const int end = SegmentEnd(e, pos);
  for (int p = pos; p < end; ++p) At(e, p) = At(e, p + 1);
  At(e, end) = ' ';
}

// The segment's last character is lost and the one at pos stays doubled until the caller
// overwrites it.
void ShiftRightAt(FieldEdit& e, int pos) {
  const int end = SegmentEnd(e, pos);
  for (int p = end; p > pos; --p) At(e, p) = At(e, p - 1);
}

int InputCharsHeld(const FieldEdit& e) {
  int n = 0;
  for (int p = 1; p <= Length(e); ++p)
    if (IsInput(e, p) && e.text[static_cast<std::size_t>(p - 1)] != ' ') ++n;
  return n;
}

// Gives the position counted from 1, so 0 can mean no point; "999.99" gives 4.
int DecimalPoint(const FieldEdit& e) {
  if (e.dataType < 5 || e.dataType > 10) return 0;
  const auto p = e.mask.find('.');
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

void Home(FieldEdit& e) {
  const int first = FirstInputPosition(e.mask);
  e.cursor = first == 0 ? 1 : first;
}

}  // namespace

void BeginFieldEdit(FieldEdit& e, int dataType, int width, std::string mask, std::string text) {
  e.dataType = dataType;
  e.width = width;
  e.mask = std::move(mask);
  if (e.mask.size() > static_cast<std::size_t>(kMaxEditText)) e.mask.resize(kMaxEditText);
  e.text = std::move(text);
  e.text.resize(e.mask.size(), ' ');
  // Taken after the resize, so that comparing it with text later shows edits and not a difference
  // in length.
  e.undo = e.text;
  e.changed = false;
  Home(e);
}

bool EditTypeChar(FieldEdit& e, unsigned char c, bool insert) {
  if (!IsInput(e, e.cursor)) return false;
  const char m = e.mask[static_cast<std::size_t>(e.cursor - 1)];
  if (!MaskAccepts(m, c)) return false;
  const std::string before = e.text;
  // The first character typed into an untouched field replaces the old value instead of mixing
  // with it. Moving the cursor first keeps the value.
  const bool fresh = !e.changed && e.cursor == FirstInputPosition(e.mask);
  if (e.dataType < 12 && fresh) BlankInputs(e.mask, e.text);

  // With a decimal point in the mask, "." jumps to the digits after it.
  if (const int point = DecimalPoint(e); c == '.' && point != 0) {
    // In "999.99" with the cursor at 2, the point is at 4 and the cursor goes to 5. Past the
    // point, "." does nothing.
    if (e.cursor < point) {
      if (const int next = NextInputPosition(e.mask, point); next != 0) e.cursor = next;
    }
  } else {
    if (insert && e.dataType < 12) ShiftRightAt(e, e.cursor);
    At(e, e.cursor) = static_cast<char>(ShapeTyped(m, c));
    ApplyCaseRule(e.dataType, e.text);
    // At the last input position there is no next one, so the cursor stays and another character
    // overwrites this one.
    if (const int next = NextInputPosition(e.mask, e.cursor); next != 0) e.cursor = next;
  }
  const bool changed = e.text != before;
  if (changed) e.changed = true;
  return changed;
}

// Types from 11 up only step back. For the rest, "123" with the cursor at 3 becomes "13 " with the
// cursor at 2. At the first position, a sole remaining character is cleared.
bool EditBackspace(FieldEdit& e) {
  const int previous = PreviousInputPosition(e.mask, e.cursor);
  if (e.dataType >= 11) {
    if (previous != 0) e.cursor = previous;
    return false;
  }
  const std::string before = e.text;
  if (previous != 0) {
    e.cursor = previous;
    ShiftLeftAt(e, previous);
  } else if (InputCharsHeld(e) == 1) {
    BlankInputs(e.mask, e.text);
  }
  const bool changed = e.text != before;
  if (changed) e.changed = true;
  return changed;
}

bool EditDelete(FieldEdit& e) {
  if (e.dataType >= 12 || !IsInput(e, e.cursor)) return false;
  const std::string before = e.text;
  ShiftLeftAt(e, e.cursor);
  const bool changed = e.text != before;
  if (changed) e.changed = true;
  return changed;
}

bool EditRestore(FieldEdit& e) {
  const bool changed = e.text != e.undo;
  e.text = e.undo;
  // Counts as untouched again, so typing at the first position replaces the restored value.
  e.changed = false;
  Home(e);
  return changed;
}

// Leaves undo alone, so EditRestore can still bring the value back.
bool EditBlank(FieldEdit& e) {
  const std::string before = e.text;
  BlankInputs(e.mask, e.text);
  Home(e);
  const bool changed = e.text != before;
  if (changed) e.changed = true;
  return changed;
}

void EditLeft(FieldEdit& e) {
  if (const int p = PreviousInputPosition(e.mask, e.cursor); p != 0) e.cursor = p;
}

void EditRight(FieldEdit& e) {
  if (const int p = NextInputPosition(e.mask, e.cursor); p != 0) e.cursor = p;
}

void EditHome(FieldEdit& e) { Home(e); }

void EditEnd(FieldEdit& e) {
  int last = 0;
  for (int p = 1; p <= Length(e); ++p)
    if (IsInput(e, p) && At(e, p) != ' ') last = p;
  if (last == 0) {
    Home(e);
    return;
  }
  int pos = last + 1;
  // A full field would put the cursor one past its end; the width holds it on the last cell.
  if (e.width > 0) pos = std::min(pos, e.width);
  EditMoveTo(e, pos);
}

// A literal is skipped forwards: in "999-9999", position 4 becomes 5. With no input position left,
// the cursor goes to 1.
void EditMoveTo(FieldEdit& e, int pos) {
  const int p = InputPositionAtOrAfter(e.mask, std::max(pos, 1));
  e.cursor = p == 0 ? 1 : p;
}

}  // namespace tally
