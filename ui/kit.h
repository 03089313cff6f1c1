#pragma once
// The whole window kit, for the program's screens.
#include "ui/cell.h"
#include "ui/dialog_box.h"
#include "ui/display.h"
#include "ui/event_codes.h"
#include "ui/events.h"
#include "ui/form_engine.h"
#include "ui/help_viewer.h"
#include "ui/key_codes.h"
#include "ui/kit_fatal.h"
#include "ui/menus.h"
#include "ui/mouse_regions.h"
#include "ui/resource_file.h"
#include "ui/screen_library.h"
#include "ui/window_manager.h"

namespace tally {
// Puts every part of the kit back to its start-up state (windows, events,
// forms and masks, menus, mouse regions); tests call it between cases.
void ResetKit();
}  // namespace tally
