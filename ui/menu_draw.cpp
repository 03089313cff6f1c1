/*
 * Draws nothing: the item drawing function has an empty body.
 */
#include "ui/menu_state.h"

namespace tally {

void DrawMenuItems(int, const Menu&, int, bool) {}

}  // namespace tally
