/*
 * Does nothing: no pop-up opens and no input is taken.
 */
#include "ui/menu_state.h"

namespace tally {

void PopUpMenu(int, int, int, int, int, int) {}
void ClosePopUpMenu() {}
bool PopUpTakeInput(const InputEvent&, int&) { return false; }

}  // namespace tally
