#pragma once
// A form window in the three steps every form and dialog of the program takes:
// the window with its frame and wording loaded hidden from a stored screen
// of TALLY.HLP, bound to the program's own record, filled with a form of
// TALLY.API. It is left current and hidden; the caller fills the record,
// draws the form and shows the window at its size.
//
//   const int w = OpenFormWindow(15, table.form.data(), table.form.size(), 11);
//   ... DrawForm(); GoToField(1); ShowWindow(w, 0, 0, 21, 74);
#include <cstddef>

namespace tally {

// The window's handle, or 0 when the screen cannot be loaded.
int OpenFormWindow(int screen, void* buffer, std::size_t size, int form);

}  // namespace tally
