// A browse list in a real terminal: the highlighted line moves with the
// keys, Enter and a double click show a line's record in the form, Esc
// leaves the form as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/terminal/support/first_start.h"
#include "video/video_record.h"

namespace tally::testing {
namespace {

constexpr int kWaitMs = 8000;  // the sanitized build starts slower
const std::string kVideoStatus = "F1=Help  F2=Keys  PgUp/Dn=Next  Esc=Cancel";
const char* const kTitles[] = {"Alien", "Brazil", "Casablanca", "Dune"};

void WriteVideos(const std::filesystem::path& file) {
  std::string bytes;
  for (const char* title : kTitles) {
    VideoRecord r{};
    std::memset(r.title, ' ', sizeof r.title);
    std::memcpy(r.title, title, std::strlen(title));
    r.format = 2;
    bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
  }
  std::ofstream(file, std::ios::binary) << bytes;
}

// The one title of the four the form shows; empty when none or more.
std::string ShownTitle(const PtyTerminal& t) {
  const std::string screen = ScreenText(t);
  std::string shown;
  for (const char* title : kTitles) {
    if (screen.find(title) == std::string::npos) continue;
    if (!shown.empty()) return "";
    shown = title;
  }
  return shown;
}

class BrowseTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    exe = StageProgram(dir.path());
    ASSERT_FALSE(exe.empty()) << "the staged tally is missing";
    WriteVideos(dir.path() / "VIDEOFLE.TLD");
  }
  void EnterZevavOdor(PtyTerminal& t) {
    ASSERT_TRUE(StartAtMainMenu(t, exe, dir.path(), kWaitMs)) << ScreenText(t);
    ASSERT_TRUE(ChooseMainMenuItem(t, 2, kVideoStatus, kWaitMs)) << ScreenText(t);
  }
  // View, Browse List: the list over the whole screen.
  void OpenList(PtyTerminal& t) {
    TypeChar(t, 'v', VTERM_MOD_ALT);
    ASSERT_TRUE(WaitForQuiet(t));
    TypeChar(t, 'b');
    ASSERT_TRUE(WaitForRowText(t, 2, "Tape#", kWaitMs)) << ScreenText(t);
    ASSERT_TRUE(WaitForQuiet(t));
  }
  void WaitForForm(PtyTerminal& t) {
    ASSERT_TRUE(WaitForTextGone(t, "Tape#", kWaitMs)) << ScreenText(t);
    ASSERT_TRUE(WaitForRowText(t, 25, kVideoStatus, kWaitMs)) << ScreenText(t);
    ASSERT_TRUE(WaitForQuiet(t));
  }
  TempDir dir;
  std::string exe;
};

TEST_F(BrowseTerminal, EnterAndADoubleClickShowTheLineAndEscLeavesTheForm) {
  PtyTerminal t;
  ASSERT_NO_FATAL_FAILURE(EnterZevavOdor(t));
  ASSERT_EQ(ShownTitle(t), "Alien");

  // Down moves the highlight to the second line; Enter shows it.
  ASSERT_NO_FATAL_FAILURE(OpenList(t));
  const int lineColour = CellAt(t, 4, 2).bg;
  EXPECT_NE(CellAt(t, 3, 2).bg, lineColour);
  TypeKey(t, VTERM_KEY_DOWN);
  ASSERT_TRUE(WaitUntil(t, [&] { return CellAt(t, 3, 2).bg == lineColour; }, kWaitMs)) << ScreenText(t);
  EXPECT_NE(CellAt(t, 4, 2).bg, lineColour);
  TypeKey(t, VTERM_KEY_ENTER);
  ASSERT_NO_FATAL_FAILURE(WaitForForm(t));
  EXPECT_EQ(ShownTitle(t), "Brazil") << ScreenText(t);

  // A double click on the fourth line.
  ASSERT_NO_FATAL_FAILURE(OpenList(t));
  ClickAt(t, 6, 20);
  ClickAt(t, 6, 20);
  ASSERT_NO_FATAL_FAILURE(WaitForForm(t));
  EXPECT_EQ(ShownTitle(t), "Dune") << ScreenText(t);

  // Esc: the form as it was, whatever was highlighted.
  ASSERT_NO_FATAL_FAILURE(OpenList(t));
  TypeKey(t, VTERM_KEY_HOME);
  TypeKey(t, VTERM_KEY_ESCAPE);
  ASSERT_NO_FATAL_FAILURE(WaitForForm(t));
  EXPECT_EQ(ShownTitle(t), "Dune") << ScreenText(t);

  TypeChar(t, 'x', VTERM_MOD_ALT);
  ASSERT_TRUE(WaitForQuiet(t));
  TypeChar(t, 's');
  ASSERT_TRUE(WaitForText(t, "=Move   ENTER=Select", kWaitMs)) << ScreenText(t);
}

}  // namespace
}  // namespace tally::testing
