#pragma once
// The steps every collection screen takes the same way around its own event
// loop: its menu bar in, its bar shown at each resume, and on leaving (or on
// a hang-up) the table saved and the screen closed.
//
//   OpenCollectionMenus(2);  ... load the table, open the form ...
//   pass: ShowCollectionBar(kStatus); ... events ...
//   leave: if (!LeaveCollectionScreen(s.formWindow, s.table, kFile)) stay
#include <string_view>

#include "collection/record_file.h"
#include "collection/record_table.h"

namespace tally {

// Loads menu bar `menu` of TALLY.API with the collections' menu colours.
void OpenCollectionMenus(int menu);

// The menu bar enabled, its hint at row 1 column 46 and `status` on row 25.
void ShowCollectionBar(std::string_view status);

// The form window closed (if it is still open) and the F2 hot key dropped.
void CloseCollectionForm(int& formWindow);
// CloseCollectionForm, and the table released.
void CloseCollectionScreen(int& formWindow, RecordTable& table);

// The leave command: the table saved, then the screen closed. False when the
// user chose to stay (the table is still in memory and the form window
// selected again).
bool LeaveCollectionScreen(int& formWindow, RecordTable& table, const RecordFile& file);

// A hang-up or termination: saved as leaving would, with no dialog, closed,
// and the program ended. The caller stores the form first as it would.
[[noreturn]] void SaveCollectionAndEnd(int& formWindow, RecordTable& table,
                                       const RecordFile& file);

}  // namespace tally
