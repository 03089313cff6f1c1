#pragma once
// What the kit's own layers tell the event wait about the event they report.
#include <cstdint>

#include "ui/events/events.h"
#include "ui/terminal/input_event.h"

namespace tally {

// Records the detail of the event being returned.
void SetEventDetail(int eventCode, int value);
std::uint16_t LastKey();
const InputEvent& LastInput();
// Start-up state: no idle timer, no hot keys, no clock or date, help screen 0.
void ResetEvents();
}  // namespace tally
