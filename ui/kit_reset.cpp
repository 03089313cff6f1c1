/*
 * Returns the kit to its start-up state by clearing windows, forms, menus, mouse regions and
 * events in turn, then setting help screen 0.
 */
#include "ui/events/event_internals.h"
#include "ui/events/events.h"
#include "ui/forms/form_engine.h"
#include "ui/forms/form_slots.h"
#include "ui/kit.h"
#include "ui/menus/menu_slots.h"
#include "ui/menus/menus.h"
#include "ui/resources/help_screen.h"
#include "ui/windows/mouse_regions.h"
#include "ui/windows/window_internals.h"

namespace tally {

void ResetKit() {
  InitWindowTables();
  InitForms();
  ResetMenus();
  ClearMouseRegions();
  ResetEvents();
  SetCurrentHelpScreen(0);
}

}  // namespace tally
