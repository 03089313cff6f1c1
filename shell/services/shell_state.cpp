/*
 * Holds the one shell state, built at the first call, and derives the bar attribute from its
 * current colours.
 */
#include "shell/services/shell_state.h"

#include "ui/windows/windows.h"

namespace tally {

ShellState& Shell() {
  static ShellState state;
  return state;
}

int BarAttr() { return MakeAttr(Shell().colours.barForeground, Shell().colours.barBackground); }

}  // namespace tally
