// The run-time error handler: its dialogs, Retry, Continue, Cancel, Help
// and End, and a real failure reaching it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/dos_files.h"
#include "platform/fault_injection.h"
#include "platform/failure.h"
#include "shell/services/error_handler.h"
#include "shell/main_screen.h"
#include "shell/services/shell_state.h"
#include "tests/support/armed_shell.h"
#include "tests/support/headless_kit.h"
#include "tests/support/staged_install.h"
#include "ui/terminal/headless_screen.h"
#include "ui/terminal/key_codes.h"

namespace tally {
namespace {

using testing::RowText;

std::string ScreenText() {
  std::string all;
  for (int r = 1; r <= 25; ++r) all += RowText(r) + "\n";
  return all;
}

class ErrorHandler : public testing::ArmedShell {
 protected:
  testing::StagedInstall install;
};

TEST_F(ErrorHandler, EachClassShowsItsMessage) {
  struct Case {
    int code;
    const char* message;
  };
  for (const Case c : {Case{71, " Disk error. Check disk and drive. "},
                       Case{72, " Disk error. Check disk and drive. "},
                       Case{61, " Disk full. Insert another disk to continue. "},
                       Case{24, " LPT1 ERROR: Check printer and paper. "},
                       Case{27, " LPT1 ERROR: Check printer and paper. "},
                       Case{53, "Error  53. Please PRINT SCREEN and call for assistance."},
                       Case{70, "Error  70. Please PRINT SCREEN and call for assistance."}}) {
    HeadlessReset();
    HeadlessPushKey(c.code == 53 || c.code == 70 ? 'c' : 'r');
    EXPECT_NO_THROW(HandleFailure(c.code));
    EXPECT_NE(ScreenText().find(c.message), std::string::npos) << c.code;
  }
}

TEST_F(ErrorHandler, RepeatableClassesRetryCancelAndHelp) {
  Shell().ActiveArea = area::OptionsMenu;
  HeadlessPushKey('R');
  EXPECT_EQ(HandleFailure(61), AfterFailure::Retry);

  HeadlessPushKey('c');
  try {
    HandleFailure(71);
    ADD_FAILURE() << "Cancel must resume the screen in control";
  } catch (const ResumeRequest& r) {
    EXPECT_EQ(r.area, area::OptionsMenu);
  }

  HeadlessPushKey(key::Esc);  // Esc acts like Cancel
  EXPECT_THROW(HandleFailure(24), ResumeRequest);

  // Help, closed, Help again, closed: the same dialog each time, then Retry.
  HeadlessPushKey('h');
  HeadlessPushKey(key::Esc);
  HeadlessPushKey('H');
  HeadlessPushKey(key::Esc);
  HeadlessPushKey('r');
  EXPECT_EQ(HandleFailure(61), AfterFailure::Retry);
  EXPECT_NE(ScreenText().find(" Disk full. Insert another disk to continue. "), std::string::npos);
  EXPECT_EQ(HeadlessPending(), 0u);

  Shell().ActiveArea = 0;  // no screen to resume: the program ends
  HeadlessPushKey('c');
  EXPECT_THROW(HandleFailure(71), ProgramEnd);
}

TEST_F(ErrorHandler, TheGenericDialogEndsOrContinues) {
  HeadlessPushKey('C');
  EXPECT_EQ(HandleFailure(53), AfterFailure::Continue);
  for (std::uint16_t k : {std::uint16_t('e'), key::Esc}) {
    HeadlessPushKey(k);
    EXPECT_THROW(HandleFailure(53), ProgramEnd);
  }
}

TEST_F(ErrorHandler, AttemptRepeatsOrSkipsTheFailedStep) {
  int runs = 0;
  HeadlessPushKey('r');
  EXPECT_TRUE(Attempt([&] {
    if (++runs == 1) throw Failure(code::DiskFull, "disk full");
  }));
  EXPECT_EQ(runs, 2);

  runs = 0;
  HeadlessPushKey('c');
  EXPECT_FALSE(Attempt([&] {
    ++runs;
    ReadWholeFile("NOSUCH.TLD");
  }));
  EXPECT_EQ(runs, 1);

  DisarmErrorHandlerForTesting();
  EXPECT_THROW(Attempt([] { throw Failure(code::DiskFull, "disk full"); }), PlainFailure);
}

TEST_F(ErrorHandler, OutOfMemoryShowsTheNoticeAndEnds) {
  HeadlessPushKey(' ');
  EXPECT_THROW(Attempt([] { throw std::bad_alloc(); }), ProgramEnd);
  const std::string screen = ScreenText();
  EXPECT_NE(screen.find("Out of Memory. Unload any TSR's"), std::string::npos);
  EXPECT_NE(screen.find("   <Press any key to continue>"), std::string::npos);
}

// A failure in the options menu that no step handled: Cancel comes back to
// the options menu rebuilt, Retry builds it again, and End ends the program.
TEST_F(ErrorHandler, AFailureInTheOptionsMenuResumesTheOptionsMenu) {
  struct Case {
    int code;
    char answer;
    bool ends;
  };
  for (const Case c : {Case{71, 'c', false}, Case{61, 'r', false}, Case{53, 'c', false},
                       Case{53, 'e', true}}) {
    HeadlessReset();
    InjectFault("open", "TALLY.API", c.code);  // the options menu cannot be read once
    HeadlessPushKey(static_cast<std::uint16_t>(c.answer));
    HeadlessPushKey(key::Esc);  // leaves the rebuilt options menu
    if (c.ends) {
      EXPECT_THROW(RunOptionsMenu(), ProgramEnd);
      continue;
    }
    RunOptionsMenu();
    EXPECT_NO_THROW(ReadWholeFile("TALLY.API")) << "the injected failure never happened";
    EXPECT_EQ(Shell().ActiveArea, area::OptionsMenu) << c.code;
    EXPECT_NE(ScreenText().find("Options Menu"), std::string::npos) << c.code;
    EXPECT_EQ(HeadlessPending(), 0u);
  }
}

// Quit when the executable cannot be replaced: the generic dialog with the
// failure's code, and End leaves the executable as it was.
TEST_F(ErrorHandler, QuitIntoAnUnwritableDirectoryLeavesTheExecutable) {
  DisarmErrorHandlerForTesting();
  testing::StagedInstall install;
  const std::string before = install.dir().read("tally");
  const std::string dir = install.dir().path().string();
  const bool immutable = std::system(("chattr +i '" + dir + "' 2>/dev/null").c_str()) == 0;
  if (!immutable) InjectFault("rename", "*", code::PermissionDenied);
  HeadlessPushKey('c');
  testing::ScriptPastOpening();
  testing::ScriptQuit('Y');
  HeadlessPushKey('e');  // End in the generic dialog
  const int status = install.run();
  if (immutable) std::system(("chattr -i '" + dir + "'").c_str());
  ClearFaults();
  EXPECT_EQ(status, 0);
  EXPECT_NE(ScreenText().find("Error  70. Please PRINT SCREEN"), std::string::npos);
  EXPECT_EQ(install.dir().read("tally"), before);
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++entries;
  EXPECT_EQ(entries, 3u);  // no copy left behind
}

}  // namespace
}  // namespace tally
