// A collection in a folder its user cannot write, in a real terminal: a
// visit that changes nothing leaves without a word, and one that changes a
// record keeps the visit through each failed save until the user chooses to
// leave without it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/terminal/support/first_start.h"
#include "video/video_record.h"

namespace tally::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 8000;  // the sanitized build starts slower
constexpr int kNobody = 65534;
const std::string kVideoStatus = "F1=Help  F2=Keys  PgUp/Dn=Next  Esc=Cancel";
const std::string kMenuStatus = "=Move   ENTER=Select";
const std::string kQuestion = "Changes could not be saved. Leave without saving?";

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string TwoRecordings() {
  std::string bytes;
  for (const char* title : {"Alien", "Brazil"}) {
    VideoRecord r{};
    std::string t(title);
    t.resize(sizeof r.title, ' ');
    std::copy(t.begin(), t.end(), r.title);
    bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
  }
  return bytes;
}

// The program runs as an ordinary user in a folder of root's that the user
// may read but not write; the data file is the user's own.
class ReadOnlyFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to start the program as another user";
    exe = StageProgram(dir.path());
    ASSERT_FALSE(exe.empty()) << "the staged tally is missing";
    std::ofstream(dir.path() / "VIDEOFLE.TLD", std::ios::binary) << old;
    ASSERT_EQ(chown((dir.path() / "VIDEOFLE.TLD").c_str(), kNobody, kNobody), 0);
    fs::create_directory(home.path() / "home");
    ASSERT_EQ(chown((home.path() / "home").c_str(), kNobody, kNobody), 0);
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(home.path(), fs::perms::owner_all | fs::perms::others_exec);
  }
  void Start(PtyTerminal& t) {
    const std::vector<std::string> argv = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                           "--clear-groups", "--", exe};
    ASSERT_TRUE(StartAtMainMenu(t, argv, dir.path(), kWaitMs, {"HOME=" + (home.path() / "home").string()}))
        << ScreenText(t);
  }
  // From the main menu, whose highlight starts on Home Inventory.
  void EnterZevavOdor(PtyTerminal& t) {
    TypeKey(t, VTERM_KEY_DOWN);
    TypeKey(t, VTERM_KEY_DOWN);
    TypeKey(t, VTERM_KEY_ENTER);
    ASSERT_TRUE(WaitForRowText(t, 25, kVideoStatus, kWaitMs)) << ScreenText(t);
    ASSERT_TRUE(WaitForQuiet(t, 50));
  }
  void Leave(PtyTerminal& t) {
    TypeChar(t, 'x', VTERM_MOD_ALT);
    ASSERT_TRUE(WaitForQuiet(t));
    TypeChar(t, 's');
  }
  // Leaving, the save's failure, and Continue.
  void FailToLeave(PtyTerminal& t) {
    ASSERT_NO_FATAL_FAILURE(Leave(t));
    ASSERT_TRUE(WaitForText(t, "Error  70", kWaitMs)) << ScreenText(t);
    ASSERT_TRUE(WaitForQuiet(t));
    TypeChar(t, 'c');
    ASSERT_TRUE(WaitForTextGone(t, "Error  70", kWaitMs)) << ScreenText(t);
  }
  TempDir dir;
  TempDir home;
  std::string exe;
  const std::string old = TwoRecordings();
};

TEST_F(ReadOnlyFolder, BrowsingLeavesAtOnceAndAChangeIsKeptUntilTheUserLetsItGo) {
  PtyTerminal t;
  ASSERT_NO_FATAL_FAILURE(Start(t));
  ASSERT_NO_FATAL_FAILURE(EnterZevavOdor(t));
  // Paging stores the records as they are: nothing to write.
  TypeKey(t, VTERM_KEY_PAGEDOWN);
  TypeKey(t, VTERM_KEY_PAGEUP);
  ASSERT_TRUE(WaitForQuiet(t));
  ASSERT_NO_FATAL_FAILURE(Leave(t));
  ASSERT_TRUE(WaitForRowText(t, 25, kMenuStatus, kWaitMs)) << ScreenText(t);
  ASSERT_TRUE(WaitForQuiet(t, 50));

  ASSERT_NO_FATAL_FAILURE(EnterZevavOdor(t));
  TypeKey(t, VTERM_KEY_END);
  TypeText(t, " 2");
  ASSERT_TRUE(WaitForText(t, "Alien 2", kWaitMs));
  // The first failure returns to the screen with the edit.
  ASSERT_NO_FATAL_FAILURE(FailToLeave(t));
  ASSERT_TRUE(WaitForRowText(t, 25, kVideoStatus, kWaitMs)) << ScreenText(t);
  EXPECT_NE(ScreenText(t).find("Alien 2"), std::string::npos);
  // The second asks; Enter is No.
  ASSERT_NO_FATAL_FAILURE(FailToLeave(t));
  ASSERT_TRUE(WaitForText(t, kQuestion, kWaitMs)) << ScreenText(t);
  ASSERT_TRUE(WaitForQuiet(t));
  TypeKey(t, VTERM_KEY_ENTER);
  ASSERT_TRUE(WaitForTextGone(t, kQuestion, kWaitMs)) << ScreenText(t);
  ASSERT_TRUE(WaitForRowText(t, 25, kVideoStatus, kWaitMs)) << ScreenText(t);
  EXPECT_NE(ScreenText(t).find("Alien 2"), std::string::npos);
  // Yes leaves the file as it was.
  ASSERT_NO_FATAL_FAILURE(FailToLeave(t));
  ASSERT_TRUE(WaitForText(t, kQuestion, kWaitMs)) << ScreenText(t);
  ASSERT_TRUE(WaitForQuiet(t));
  TypeChar(t, 'y');
  ASSERT_TRUE(WaitForRowText(t, 25, kMenuStatus, kWaitMs)) << ScreenText(t);
  EXPECT_EQ(ReadAll(dir.path() / "VIDEOFLE.TLD"), old);
  EXPECT_FALSE(fs::exists(dir.path() / "TEMP.VID"));
  SignalPty(t, SIGTERM);
  EXPECT_TRUE(WaitForExit(t, kWaitMs));
}

}  // namespace
}  // namespace tally::testing
