// Closing the terminal window: two hang-ups close together (the terminal's
// and the shell's), or a burst of hang-up and termination, in each of the
// three collections. The first one's save must finish whatever comes after it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_files.h"
#include "tests/support/temp_dir.h"
#include "tests/terminal/support/first_start.h"

namespace tally::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 8000;  // the sanitized build starts slower
constexpr int kRuns = 6;

struct Collection {
  const char* name;
  std::vector<VTermKey> keys;  // from the main menu's first item to the collection
  const char* status;          // on row 25 once it is open
  char field;                  // Alt with it reaches a field that makes a record stored; 0: the first
  const char* dataFile;
  std::vector<const char*> temporaries;
};

const Collection kCollections[] = {
    {.name = "HomeInventory",
     .keys = {VTERM_KEY_ENTER},
     .status = "F1=Help  F2=Keys  PgUp/PgDn=Next",
     .field = 'i',
     .dataFile = "INVENTRY.TLD",
     .temporaries = {"TEMP.INV"}},
    {.name = "AudioFile",
     .keys = {VTERM_KEY_DOWN, VTERM_KEY_ENTER},
     .status = "F1=Help  F2=Keys  PgUp/PgDn=Next",
     .field = 0,
     .dataFile = "AUDIOFLE.TLD",
     .temporaries = {kAlbumTempName, kSongTempName, kSaveMarkerName}},
    {.name = "ZevavOdor",
     .keys = {VTERM_KEY_DOWN, VTERM_KEY_DOWN, VTERM_KEY_ENTER},
     .status = "F1=Help  F2=Keys  PgUp/Dn=Next  Esc=Cancel",
     .field = 0,
     .dataFile = "VIDEOFLE.TLD",
     .temporaries = {"TEMP.VID"}},
};

// What is sent, each signal after the one before by `gapUs`.
struct Burst {
  const char* name;
  std::vector<int> signals;
};
const Burst kBursts[] = {
    {"TwoHangUps", {SIGHUP, SIGHUP}},
    {"HangUpTerminateHangUp", {SIGHUP, SIGTERM, SIGHUP}},
};
// 1 ms first, then around it, so that some second signals come before the
// save has begun and some while it runs.
constexpr int kGapsUs[kRuns] = {1000, 0, 250, 500, 1500, 3000};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class HangUp : public ::testing::TestWithParam<std::tuple<int, int>> {
 protected:
  void SetUp() override {
    exe = StageProgram(dir.path());
    ASSERT_FALSE(exe.empty()) << "the staged tally is missing";
  }
  TempDir dir;
  std::string exe;
};

TEST_P(HangUp, EveryRunLeavesWhatWasTyped) {
  const Collection& c = kCollections[std::get<0>(GetParam())];
  const Burst& burst = kBursts[std::get<1>(GetParam())];
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    fs::remove(dir.path() / c.dataFile);
    PtyTerminal t;
    ASSERT_TRUE(StartAtMainMenu(t, exe, dir.path(), kWaitMs)) << ScreenText(t);
    for (VTermKey key : c.keys) TypeKey(t, key);
    ASSERT_TRUE(WaitForRowText(t, 25, c.status, kWaitMs)) << ScreenText(t);
    ASSERT_TRUE(WaitForQuiet(t, 50));
    if (c.field != 0) {
      TypeChar(t, static_cast<unsigned char>(c.field), VTERM_MOD_ALT);
      ASSERT_TRUE(WaitForQuiet(t));
    }
    const std::string typed = "Closed" + std::to_string(run);
    TypeText(t, typed);
    ASSERT_TRUE(WaitForText(t, typed)) << ScreenText(t);
    ASSERT_TRUE(WaitForQuiet(t));

    for (std::size_t i = 0; i < burst.signals.size(); ++i) {
      if (i > 0 && kGapsUs[run] > 0) std::this_thread::sleep_for(std::chrono::microseconds(kGapsUs[run]));
      SignalPty(t, burst.signals[i]);
    }
    ASSERT_TRUE(WaitForExit(t, kWaitMs));

    ASSERT_TRUE(WIFEXITED(t.status)) << "ended by signal " << (WIFSIGNALED(t.status) ? WTERMSIG(t.status) : 0);
    EXPECT_EQ(WEXITSTATUS(t.status), 128 + SIGHUP);
    EXPECT_NE(ReadAll(dir.path() / c.dataFile).find(typed), std::string::npos) << c.dataFile;
    for (const char* temp : c.temporaries) EXPECT_FALSE(fs::exists(dir.path() / temp)) << temp;
    EXPECT_EQ(TerminalLeftRestored(t), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Collections, HangUp,
                         ::testing::Combine(::testing::Range(0, 3), ::testing::Range(0, 2)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                           return std::string(kCollections[std::get<0>(info.param)].name) +
                                  kBursts[std::get<1>(info.param)].name;
                         });

}  // namespace
}  // namespace tally::testing
