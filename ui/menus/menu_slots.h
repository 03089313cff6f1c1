#pragma once
// The menu slots and colours, for the kit's own layers: the resource
// reader fills them, the event wait hands them input.
#include <cstdint>

#include "ui/menus/menus.h"
#include "ui/resources/byte_reader.h"
#include "ui/terminal/event_codes.h"
#include "ui/terminal/input_event.h"

namespace tally {

// One menu block (item count, width, title and items) from the reader's
// position. False, with `out` untouched, when the block is not whole or is
// corrupt; items beyond the kit's 15 are read past and dropped.
bool ReadMenuBlock(ByteReader& in, Menu& out);

// Slot access for the loader; slot 1..15.
Menu& MenuSlot(int slot);
void SetBarMenuCount(int count);
int BarMenuCount();
void SetMenuColours(const std::int16_t words[23]);
std::int16_t MenuColour(int word);

// Called by the event wait before the form: true when a menu took the input.
bool MenuTakeInput(const InputEvent& in, Event& eventOut);

}  // namespace tally
