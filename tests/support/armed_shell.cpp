/*
 * Builds the fixture in layers, the headless kit first and the shell's state and error handler on
 * it, and takes the kit down last.
 */
#include "tests/support/armed_shell.h"

#include <cstring>

#include "platform/fault_injection.h"
#include "shell/services/error_handler.h"
#include "shell/services/shell_state.h"

namespace tally::testing {

void ArmedShell::SetUp() {
  HeadlessKit::SetUp();
  Shell() = ShellState{};
  std::memset(Shell().helpControl.path, ' ', sizeof Shell().helpControl.path);
  ArmErrorHandler();
}

void ArmedShell::TearDown() {
  DisarmErrorHandlerForTesting();
  ClearFaults();
  HeadlessKit::TearDown();
}

}  // namespace tally::testing
