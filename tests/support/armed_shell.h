#pragma once
// Screens of the program in-process: a fresh kit on the headless screen, the
// shell's state as at start-up, and the error handler armed as the main menu
// arms it. Injected faults are cleared afterwards.
#include "tests/support/headless_kit.h"

namespace tally::testing {

class ArmedShell : public HeadlessKit {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace tally::testing
