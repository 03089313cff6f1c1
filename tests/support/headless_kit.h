#pragma once
// In-process kit tests: the headless screen, a fresh kit, fatal messages as
// exceptions.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tally::testing {

class HeadlessKit : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// Composes and presents the kit's screen now, as the event wait would.
void Present();
// Text of a screen row of the last presented frame, 80 characters.
std::string RowText(int row);
// All 25 rows of the last presented frame, each followed by a newline: what
// the user saw when a script ran out inside a dialog that has since unwound.
std::string LastFrameText();
// True when the last presented frame shows the text somewhere.
bool LastFrameShows(const std::string& text);
// width characters from row, col of the last presented frame.
std::string TextAt(int row, int col, int width);
std::uint8_t AttrAt(int row, int col);
std::uint8_t CharAt(int row, int col);
// The whole screen as it is now (composed and presented), rows joined by '\n'.
std::string ScreenText();

// In the report options dialog: File chosen (Alt-F), the name field (Alt-N)
// cleared and typed, then OK.
void ScriptReportToFile(const std::string& name);

}  // namespace tally::testing
