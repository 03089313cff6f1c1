/*
 * Does nothing: the bar draws nothing and takes no input.
 */
#include "ui/menu_state.h"

namespace tally {

void DrawMenuBar(bool) {}
bool BarTakeInput(const InputEvent&, int&) { return false; }
void CloseBarPullDown() {}

}  // namespace tally
