// The manuals printed from the options menu of the program in a real
// terminal, on a private spooler whose queue is stopped until the user has
// been asked. The print spooler's library is loaded only then.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/support/test_spooler.h"
#include "tests/terminal/support/pty_harness.h"

namespace tally::testing {
namespace {

namespace fs = std::filesystem;
constexpr int kWaitMs = 5000;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(UtilitiesTerminal, ManualsPrintOnceTheStoppedPrinterIsBackAndYesIsChosen) {
  TestSpooler& spooler = TestSpooler::Get();
  spooler.reset();
  TempDir dir;
  for (const char* name : {"tally", "TALLY.API", "TALLY.HLP"})
    fs::copy_file(StageDir() / name, dir.path() / name);
  dir.write("TLGUIDE.DOC", "Guide line\r\n");
  dir.write("TLUTIL.DOC", "Util line \xC4\r\n");
  spooler.stop();

  PtyTerminal t;
  ASSERT_TRUE(StartInPty(t, {(dir.path() / "tally").string()}, dir.path(), 25, 80,
                         {"CUPS_SERVER=" + spooler.server()}));
  const auto answer = [&](const std::string& shown, char key) {
    ASSERT_TRUE(WaitForText(t, shown, kWaitMs)) << ScreenText(t);
    ASSERT_TRUE(WaitForQuiet(t, 50));
    TypeChar(t, static_cast<unsigned char>(key));
  };
  ASSERT_NO_FATAL_FAILURE(answer("Select Monitor Type", 'c'));
  ASSERT_NO_FATAL_FAILURE(answer("Press any key to continue", 'x'));
  const auto printingLibraryMapped = [&] {
    return ReadAll("/proc/" + std::to_string(t.pid) + "/maps").find("libcups") != std::string::npos;
  };
  ASSERT_TRUE(WaitForText(t, "Quit", kWaitMs)) << ScreenText(t);
  EXPECT_FALSE(printingLibraryMapped()) << "loaded before anything printed";
  ASSERT_NO_FATAL_FAILURE(answer("Quit", 'o'));
  ASSERT_NO_FATAL_FAILURE(answer("Print Manuals", 'p'));
  ASSERT_NO_FATAL_FAILURE(answer("Make sure printer is on", 'o'));
  ASSERT_NO_FATAL_FAILURE(answer("Printer Error. Continue?", 'y'));  // still stopped
  // Asked again: nothing on the screen tells the new question from the old
  // one, so the program is given a moment before the printer comes back.
  ReadFor(t, 150);
  ASSERT_TRUE(WaitForText(t, "Printer Error. Continue?", kWaitMs)) << ScreenText(t);
  spooler.start();
  TypeChar(t, 'y');
  EXPECT_TRUE(WaitForTextGone(t, "Printer Error. Continue?", kWaitMs)) << ScreenText(t);
  const std::string manuals = "Guide line\r\nUtil line \u2500\r\n";
  EXPECT_TRUE(WaitUntil(t, [&] { return spooler.completedJobs() >= 2; }, kWaitMs));
  spooler.waitForJobs();
  EXPECT_EQ(spooler.printed(), manuals);
  EXPECT_TRUE(printingLibraryMapped());

  // Back in the options menu: Esc, then Quit.
  ASSERT_TRUE(WaitForText(t, "Print Manuals", kWaitMs)) << ScreenText(t);
  TypeKey(t, VTERM_KEY_ESCAPE);
  ASSERT_TRUE(WaitForTextGone(t, "Print Manuals", kWaitMs)) << ScreenText(t);
  ASSERT_NO_FATAL_FAILURE(answer("Quit", 'q'));
  ASSERT_NO_FATAL_FAILURE(answer("Are you sure you want to Quit?", 'y'));
  ASSERT_TRUE(WaitForExit(t, kWaitMs)) << ScreenText(t);
  EXPECT_TRUE(WIFEXITED(t.status) && WEXITSTATUS(t.status) == 0) << t.status;
  EXPECT_EQ(TerminalLeftRestored(t), "");
}

}  // namespace
}  // namespace tally::testing
