#pragma once
// The screen the kit draws on and reads input from: the terminal, or a
// headless screen with a scripted event queue for tests. The kit calls only
// these; which one is in use is chosen once at start-up.
#include <cstdint>

#include "ui/terminal/cell.h"
#include "ui/terminal/input_event.h"

namespace tally {

enum class DisplayKind { Headless, Terminal };

void OpenDisplay(DisplayKind kind);
void CloseDisplay();  // restores the terminal; safe to call twice

// Makes the frame visible (the terminal sends only the cells that changed).
void PresentFrame(const ScreenImage& frame, const CursorState& cursor);
// Waits up to timeoutMs (0: no wait) for one input; false when none came.
bool PollInput(InputEvent& out, int timeoutMs);
// True when PollInput with no wait costs no system call (the headless
// screen's queue); a terminal must be asked.
bool DisplayPollIsFree();
// Monotonic milliseconds (virtual on the headless screen).
std::uint64_t DisplayMilliseconds();

// What the screen can do.
bool DisplayReportsBareAlt();     // kitty keyboard protocol answered
bool DisplayHasSixteenColours();  // GetVideoAdapter reports 4 then
bool DisplayHasDirectColour();    // fades are possible
// Fade level 0 (black) .. 100 (full colour); screens that cannot fade ignore it.
void SetDisplayFade(int percent);
// Lets ms pass (virtual time on the headless screen); input waits meanwhile.
void DisplayPause(int ms);
// Like DisplayPause, but ends as soon as input is waiting (left for the
// next PollInput); true then.
bool DisplayPauseUntilInput(int ms);

// A hang-up or termination signal arrived, or the terminal went away (see
// NextEvent for how the screens unwind). The program then ends with status
// 128 + TerminationSignal(): SIGHUP's number when the terminal went away.
bool TerminationRequested();
int TerminationSignal();  // 0 before any
// Tests on the headless screen: as if `sig` had arrived (0 takes it back).
void SimulateTerminationForTesting(int sig);

}  // namespace tally
