#pragma once
// The poll between records or lines of an output.
namespace tally {

// True when Esc was pressed (the key is taken) or the program is asked to
// end. Any other key pending is dropped. Never waits.
bool OutputEscPressed();

}  // namespace tally
