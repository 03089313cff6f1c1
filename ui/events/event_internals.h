#pragma once
// The event wait's own state, for the kit's reset and its demonstrations.
#include <cstdint>

#include "ui/events/events.h"
#include "ui/terminal/input_event.h"

namespace tally {

// The input the last event came from (for the kit's demonstrations).
const InputEvent& LastInput();
// Start-up state: no idle timer, no hot keys, no clock or date.
void ResetEvents();
}  // namespace tally
