// ZevavOdor in a real terminal: a user's whole visit (two recordings,
// paging, a sort by year, the report to a file, leaving), the save killed
// at random moments, and a termination signal that saves like leaving.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/terminal/support/first_start.h"
#include "video/video_record.h"

namespace tally::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 8000;  // the sanitized build starts slower
constexpr std::size_t kSize = sizeof(VideoRecord);
const std::string kVideoStatus = "F1=Help  F2=Keys  PgUp/Dn=Next  Esc=Cancel";
const std::string kMenuStatus = "=Move   ENTER=Select";

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string Title(const std::string& file, std::size_t record) {
  std::string t = file.substr(record * kSize, 25);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.pop_back();
  return t;
}

class VideoTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    exe = StageProgram(dir.path());
    ASSERT_FALSE(exe.empty()) << "the staged tally is missing";
  }
  // A first start up to the ZevavOdor screen.
  void EnterZevavOdor(PtyTerminal& t) {
    ASSERT_TRUE(StartAtMainMenu(t, exe, dir.path(), kWaitMs)) << ScreenText(t);
    TypeKey(t, VTERM_KEY_DOWN);
    TypeKey(t, VTERM_KEY_DOWN);
    TypeKey(t, VTERM_KEY_ENTER);
    ASSERT_TRUE(WaitForRowText(t, 25, kVideoStatus, kWaitMs)) << ScreenText(t);
    ASSERT_TRUE(WaitForQuiet(t, 50));
  }
  void Alt(PtyTerminal& t, char letter) {
    TypeChar(t, static_cast<unsigned char>(letter), VTERM_MOD_ALT);
    ASSERT_TRUE(WaitForQuiet(t));
  }
  void Leave(PtyTerminal& t) {
    Alt(t, 'x');
    TypeChar(t, 's');
  }
  TempDir dir;
  std::string exe;
};

TEST_F(VideoTerminal, AUsersVisitFromTypingToTheReportFile) {
  PtyTerminal t;
  ASSERT_NO_FATAL_FAILURE(EnterZevavOdor(t));
  TypeText(t, "Zorro");
  Alt(t, 'y');  // the year field
  TypeText(t, "1998");
  TypeKey(t, VTERM_KEY_PAGEDOWN);
  ASSERT_TRUE(WaitForQuiet(t));
  TypeText(t, "Alien");
  Alt(t, 'y');
  TypeText(t, "1979");
  TypeKey(t, VTERM_KEY_PAGEUP);  // stores Alien, shows Zorro
  ASSERT_TRUE(WaitForText(t, "Zorro")) << ScreenText(t);
  TypeKey(t, VTERM_KEY_PAGEDOWN);
  ASSERT_TRUE(WaitForText(t, "Alien")) << ScreenText(t);

  Alt(t, 'e');  // Edit, Sort Records..., the Year key, OK
  TypeChar(t, 's');
  ASSERT_TRUE(WaitForText(t, "Sort the recordings by:", kWaitMs)) << ScreenText(t);
  TypeChar(t, 'y');
  TypeChar(t, 'o');
  ASSERT_TRUE(WaitForTextGone(t, "Sort the recordings by:", kWaitMs)) << ScreenText(t);

  Alt(t, 'p');  // Print, Report to Printer or File..., to the file VIDEO1.RPT
  TypeChar(t, 'r');
  ASSERT_TRUE(WaitForText(t, "VIDEO1.RPT", kWaitMs)) << ScreenText(t);
  Alt(t, 'f');
  Alt(t, 'o');
  ASSERT_TRUE(WaitForTextGone(t, "VIDEO1.RPT", kWaitMs)) << ScreenText(t);
  ASSERT_TRUE(WaitForRowText(t, 25, "F1=Help  F2=Keys  PgUp/PgDn=Next", kWaitMs)) << ScreenText(t);
  // Nothing the collection writes reaches the weekday at column 49.
  EXPECT_EQ(RowText(t, 25).substr(47, 1), " ");

  Leave(t);
  ASSERT_TRUE(WaitForText(t, kMenuStatus, kWaitMs)) << ScreenText(t);

  const std::string file = ReadAll(dir.path() / "VIDEOFLE.TLD");
  ASSERT_EQ(file.size(), 2 * kSize);
  EXPECT_EQ(Title(file, 0), "Alien");  // by year: 1979 first
  EXPECT_EQ(Title(file, 1), "Zorro");
  EXPECT_FALSE(fs::exists(dir.path() / "TEMP.VID"));
  const std::string report = ReadAll(dir.path() / "VIDEO1.RPT");
  EXPECT_NE(report.find("     ZevavOdor Report Sorted by: Year          Page 1   "), std::string::npos)
      << report;
  const std::size_t alien = report.find("     Alien" + std::string(20, ' ') + "      1979/VHS////");
  EXPECT_NE(alien, std::string::npos) << report;
  EXPECT_LT(alien, report.find("     Zorro"));
  EXPECT_EQ(report.find('\0'), std::string::npos);
  EXPECT_EQ(report.substr(report.size() - 18), "\f" + std::string(14, ' ') + "\r\r\n");
}

TEST_F(VideoTerminal, AKilledSaveLeavesTheOldOrTheNewFile) {
  std::string old;
  for (int i = 1; i <= 200; ++i) {
    VideoRecord r{};
    std::memset(r.title, ' ', sizeof r.title);
    const std::string title = "Film " + std::to_string(1000 + i);
    std::memcpy(r.title, title.data(), title.size());
    r.format = 2;
    old.append(reinterpret_cast<const char*>(&r), kSize);
  }
  // Leaving after deleting the first record writes the other 199.
  const std::string fresh = old.substr(kSize);
  int sawOld = 0, sawNew = 0;
  constexpr int kRuns = 13;
  for (int run = 0; run < kRuns; ++run) {
    WriteAll(dir.path() / "VIDEOFLE.TLD", old);
    PtyTerminal t;
    ASSERT_NO_FATAL_FAILURE(EnterZevavOdor(t));
    Alt(t, 'e');
    TypeChar(t, 'd');
    ASSERT_TRUE(WaitForText(t, "Delete Current Record?", kWaitMs)) << ScreenText(t);
    ASSERT_TRUE(WaitForQuiet(t));
    TypeChar(t, 'y');
    ASSERT_TRUE(WaitForTextGone(t, "Delete Current Record?", kWaitMs)) << ScreenText(t);
    Alt(t, 'x');
    TypeChar(t, 's');
    // From at once to after the save: the last run waits for the main menu,
    // so it always finds the new file.
    if (run + 1 < kRuns)
      std::this_thread::sleep_for(std::chrono::microseconds(run * 400));
    else
      ASSERT_TRUE(WaitForText(t, kMenuStatus, kWaitMs)) << ScreenText(t);
    SignalPty(t, SIGKILL);
    ASSERT_TRUE(WaitForExit(t, kWaitMs));
    const std::string now = ReadAll(dir.path() / "VIDEOFLE.TLD");
    ASSERT_TRUE(now == old || now == fresh) << "run " << run << ": " << now.size() << " bytes";
    (now == old ? sawOld : sawNew)++;
  }
  // Never anything in between, and the check does see the new file.
  EXPECT_GT(sawNew, 0);
  RecordProperty("old", sawOld);
  RecordProperty("new", sawNew);
}

TEST_F(VideoTerminal, ATerminationSignalSavesLikeLeaving) {
  for (int sig : {SIGTERM, SIGHUP}) {
    fs::remove(dir.path() / "VIDEOFLE.TLD");
    PtyTerminal t;
    ASSERT_NO_FATAL_FAILURE(EnterZevavOdor(t));
    TypeText(t, "Metropolis");
    ASSERT_TRUE(WaitForText(t, "Metropolis")) << ScreenText(t);
    ASSERT_TRUE(WaitForQuiet(t));
    SignalPty(t, sig);
    ASSERT_TRUE(WaitForExit(t, kWaitMs));
    const std::string file = ReadAll(dir.path() / "VIDEOFLE.TLD");
    ASSERT_EQ(file.size(), kSize) << sig;
    EXPECT_EQ(Title(file, 0), "Metropolis") << sig;
    EXPECT_EQ(TerminalLeftRestored(t), "") << sig;
  }
}

}  // namespace
}  // namespace tally::testing
