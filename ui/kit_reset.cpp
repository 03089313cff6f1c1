#include "ui/events.h"
#include "ui/form_engine.h"
#include "ui/kit.h"
#include "ui/menus.h"
#include "ui/mouse_regions.h"
#include "ui/window_manager.h"

namespace tally {

void ResetKit() {
  InitWindowTables();
  InitForms();
  ResetMenus();
  ClearMouseRegions();
  ResetEvents();
}

}  // namespace tally
