#pragma once
// The menu slots and colours, for the kit's own layers: the resource
// reader fills them, the event wait hands them input.
#include <cstdint>

#include "ui/menus/menus.h"
#include "ui/terminal/event_codes.h"
#include "ui/terminal/input_event.h"

namespace tally {

// Slot access for the loader; slot 1..15.
Menu& MenuSlot(int slot);
void SetBarMenuCount(int count);
int BarMenuCount();
void SetMenuColours(const std::int16_t words[23]);
std::int16_t MenuColour(int word);

// Called by the event wait before the form: true when a menu took the input.
bool MenuTakeInput(const InputEvent& in, Event& eventOut);

}  // namespace tally
