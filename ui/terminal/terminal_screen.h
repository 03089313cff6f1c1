#pragma once
// The real terminal: raw termios, the alternate screen, mouse reporting and
// the kitty keyboard protocol when answered; restored on every way out,
// signals included.
#include <string>

#include "ui/terminal/cell.h"
#include "ui/terminal/input_event.h"

namespace tally {

// False, with the reason in `why`, when standard input or output is not a
// terminal or the terminal cannot move its cursor; the terminal is untouched then.
bool OpenTerminal(std::string& why);
void CloseTerminal();  // idempotent and async-signal-safe in its restore part
void PresentTerminal(const ScreenImage& frame, const CursorState& cursor);
bool PollTerminal(InputEvent& out, int timeoutMs);
bool TerminalReportsBareAlt();
bool TerminalHasSixteenColours();
bool TerminalHasDirectColour();
void SetTerminalFade(int percent);
// Waits up to timeoutMs for input without taking it; true when some is waiting.
bool TerminalInputWaiting(int timeoutMs);
// A hang-up or termination signal arrived (or the terminal went away): the
// program should save what is open and end. PollTerminal returns at once,
// with no input, the first time it is called after the request.
bool TerminationRequested();

}  // namespace tally
