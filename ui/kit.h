#pragma once
// The whole window kit, for the program's screens.
#include "ui/terminal/cell.h"
#include "ui/dialogs/dialog_box.h"
#include "ui/dialogs/form_dialog.h"
#include "ui/terminal/display.h"
#include "ui/terminal/event_codes.h"
#include "ui/events/events.h"
#include "ui/forms/form_engine.h"
#include "ui/resources/help_screen.h"
#include "ui/dialogs/help_viewer.h"
#include "ui/terminal/key_codes.h"
#include "ui/terminal/kit_fatal.h"
#include "ui/menus/menus.h"
#include "ui/windows/mouse_regions.h"
#include "ui/resources/screen_library.h"
#include "ui/windows/windows.h"

namespace tally {
// Puts every part of the kit back to its start-up state (windows, events,
// forms and masks, menus, mouse regions); tests call it between cases.
void ResetKit();
}  // namespace tally
