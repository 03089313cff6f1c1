#pragma once
// The poll between records or lines of an output.
namespace tally {

// True when Esc was pressed (the key is taken) or the program is asked to
// end. Any other key pending is dropped. Never waits, and costs no system
// call when the screen can answer from what it holds: on a terminal it
// looks at most once every few milliseconds, still far quicker than a
// person notices.
bool OutputEscPressed();
// A new output: its first poll looks at once.
void ResetOutputEscPoll();

}  // namespace tally
