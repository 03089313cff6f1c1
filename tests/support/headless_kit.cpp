/*
 * Puts the kit on the headless screen for a test, scripts its keys and reads back what it shows.
 * The readers work on the last presented frame, so a change drawn since then needs Present first;
 * ScreenText does that itself.
 */
#include "tests/support/headless_kit.h"

#include "ui/terminal/display.h"
#include "ui/events/event_internals.h"
#include "ui/events/events.h"
#include "ui/terminal/headless_screen.h"
#include "ui/kit.h"
#include "ui/terminal/key_codes.h"
#include "ui/terminal/kit_fatal.h"

namespace tally::testing {

void HeadlessKit::SetUp() {
  OpenDisplay(DisplayKind::Headless);
  ResetKit();
  ThrowOnKitFatalForTesting(true);
  SimulateTerminationForTesting(0);
  HeadlessReset();
}

void HeadlessKit::TearDown() {
  SimulateTerminationForTesting(0);
  ResetKit();
  HeadlessReset();
}

void Present() { UpdateScreen(); }

void ScriptReportToFile(const std::string& name) {
  HeadlessPushKey(AltLetterKey('F'));
  HeadlessPushKey(AltLetterKey('N'));
  HeadlessPushKey(key::CtrlY);
  HeadlessPushText(name);
  HeadlessPushKey(AltLetterKey('O'));
}

std::string RowText(int row) { return HeadlessRowText(row); }
bool LastFrameShows(const std::string& text) { return LastFrameText().find(text) != std::string::npos; }

std::string LastFrameText() {
  std::string all;
  for (int r = 1; r <= kScreenRows; ++r) all += HeadlessRowText(r) + "\n";
  return all;
}
std::string TextAt(int row, int col, int width) { return HeadlessText(row, col, width); }
std::uint8_t AttrAt(int row, int col) { return HeadlessAttr(row, col); }
std::uint8_t CharAt(int row, int col) {
  // Rows and columns count from 1, and a position off the screen reads as 0 instead of reaching
  // the frame.
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return 0;
  return HeadlessFrame().at(row, col).ch;
}

std::string ScreenText() {
  // This replaces the last presented frame, so LastFrameText gives the new one from here on.
  Present();
  std::string all;
  for (int r = 1; r <= kScreenRows; ++r) all += RowText(r) + "\n";
  return all;
}

}  // namespace tally::testing
