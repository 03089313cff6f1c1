#pragma once
// The headless screen: input comes from a scripted queue, time is virtual,
// and every presented frame can be read back cell by cell.
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ui/terminal/cell.h"
#include "ui/terminal/input_event.h"

namespace tally {

// Thrown by PollInput when the script is used up and the program has waited
// `idleLimitMs` of virtual time for more: the test has seen what it scripted.
// Not a std::exception, so the program's own handlers let it through to the
// test.
struct HeadlessScriptEnded {};

void HeadlessReset();  // empty queue, blank frame, clock at 0, limit 60 s
void HeadlessPush(const InputEvent& e);
void HeadlessPushKey(std::uint16_t key, std::uint8_t mods = 0);
void HeadlessPushText(std::string_view cp437);  // one key per character
void HeadlessPushClick(int row, int col);       // press and release, left button
void HeadlessPushDelay(int ms);                 // the user waits this long
// When the program reads this far, the test acts (changes what the program
// will find, e.g. a device coming back) before the next scripted input.
void HeadlessPushStep(std::function<void()> step);
void HeadlessSetIdleLimit(int ms);
std::size_t HeadlessPending();
void HeadlessSetBareAlt(bool reported);
// What the headless screen claims it can show (16 colours, no direct colour at reset).
void HeadlessSetColours(bool sixteen, bool direct);
int HeadlessFadeLevel();  // the last SetDisplayFade, 100 at reset
std::uint64_t HeadlessClockMs();
// The timeout of the last input wait the kit asked for (-1: until input).
int HeadlessLastWaitMs();

const ScreenImage& HeadlessFrame();  // the last presented frame
// Every attribute a glyph (not a blank) was shown in since the reset, over
// all presented frames.
std::bitset<256> HeadlessGlyphAttributes();
CursorState HeadlessCursor();
// Row text of the last frame (80 characters, code page 437), 1-based.
std::string HeadlessRowText(int row);
std::string HeadlessText(int row, int col, int width);
std::uint8_t HeadlessAttr(int row, int col);
int HeadlessFramesPresented();

// The display's side (ui/display.cpp dispatches here).
void HeadlessPresent(const ScreenImage& frame, const CursorState& cursor);
bool HeadlessPoll(InputEvent& out, int timeoutMs);
std::uint64_t HeadlessMilliseconds();
bool HeadlessReportsBareAlt();
bool HeadlessHasSixteenColours();
bool HeadlessHasDirectColour();
void HeadlessSetFade(int percent);
void HeadlessPause(int ms);
bool HeadlessInputWaiting(int ms);  // scripted delays pass; the input stays queued

}  // namespace tally
