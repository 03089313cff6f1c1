// The run-time error handler: its dialogs, Retry, Continue, Cancel, Help
// and End, and a real failure reaching it.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>
#include <string>

#include "platform/dos_files.h"
#include "platform/fault_injection.h"
#include "platform/failure.h"
#include "shell/services/error_handler.h"
#include "shell/services/resume_point.h"
#include "shell/main_screen.h"
#include "shell/services/shell_state.h"
#include "tests/support/armed_shell.h"
#include "tests/support/headless_kit.h"
#include "tests/support/staged_install.h"
#include "ui/terminal/headless_screen.h"
#include "ui/terminal/display.h"
#include "ui/terminal/key_codes.h"
#include "ui/windows/windows.h"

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

TEST_F(ErrorHandler, AFailuresReasonStandsOnTheStatusLineBesideItsDialog) {
  HeadlessPushKey('r');
  EXPECT_EQ(HandleFailure(71, "A: /media/floppy0 is missing (TALLY_DRIVE_A)"), AfterFailure::Retry);
  EXPECT_EQ(RowText(25).substr(1, 47), "A: /media/floppy0 is missing (TALLY_DRIVE_A)   ");
  EXPECT_NE(ScreenText().find(" Disk error. Check disk and drive. "), std::string::npos);
  // Through Attempt, from the failure itself.
  HeadlessPushKey('c');
  EXPECT_FALSE(Attempt([] { throw Failure(70, "open X: Permission denied", "Read-only folder: /d"); }));
  EXPECT_EQ(RowText(25).substr(1, 20), "Read-only folder: /d");
}

TEST_F(ErrorHandler, RepeatableClassesRetryCancelAndHelp) {
  Shell().activeArea = area::OptionsMenu;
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

  Shell().activeArea = 0;  // no screen to resume: the program ends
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

// Steps of a screen's pass with their own retry points, as a collection's
// save and a report's lines are written: the handler's answer acts on the
// failed step, and the pass around it carries on with its window still open.
class StepRetry : public ErrorHandler {
 protected:
  // A save through a temporary file beside the data file.
  static void SaveLike(const std::string& bytes) {
    DosFile temp("TEMP.TLD", DosFile::Mode::Create);
    temp.writeAt(0, bytes.data(), bytes.size());
    temp.close();
    std::filesystem::rename("TEMP.TLD", "DATA.TLD");
  }
  // One pass of the options menu's loop with a window of its own open: each
  // step runs through Attempt; the pass counts its runs and the steps done.
  bool Pass(const std::vector<std::function<void()>>& steps) {
    ++passes;
    const int w = NextFreeWindow();
    CreateWindow(w, 5, 20, 0x17, 1, 0, 0, 0);
    ShowWindow(w, 2, 2, 0, 0);
    window = w;
    for (const auto& step : steps) {
      if (Attempt(step)) ++done;
      windowOpenAfterStep = windowOpenAfterStep && WindowExists(w);
    }
    return true;
  }
  int passes = 0, done = 0, window = 0;
  bool windowOpenAfterStep = true;
};

TEST_F(StepRetry, RetryWritesTheFailedSaveAgainAndContinueKeepsTheOldFile) {
  Shell().activeArea = area::OptionsMenu;
  install.dir().write("DATA.TLD", "old");
  InjectFault("write", "TEMP.TLD", code::DiskFull);
  HeadlessPushKey('r');
  EXPECT_TRUE(RunScreenPass(area::OptionsMenu, [&] {
    return Pass({[] { SaveLike("new"); }, [] { SaveLike("newer"); }});
  }));
  EXPECT_EQ(passes, 1) << "Retry must not start the pass again";
  EXPECT_EQ(done, 2);
  EXPECT_TRUE(windowOpenAfterStep);
  EXPECT_EQ(install.dir().read("DATA.TLD"), "newer");
  EXPECT_EQ(HeadlessPending(), 0u);

  // A failure of the generic class: Continue skips the save, the old file stays.
  passes = done = 0;
  InjectFault("write", "TEMP.TLD", code::DeviceIoError);
  HeadlessPushKey('c');
  EXPECT_TRUE(RunScreenPass(area::OptionsMenu, [&] {
    return Pass({[] { SaveLike("lost"); }});
  }));
  EXPECT_EQ(passes, 1);
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(WindowExists(window)) << "Continue goes on inside the pass";
  EXPECT_EQ(install.dir().read("DATA.TLD"), "newer");
}

TEST_F(StepRetry, RetryAndContinueActOnOneReportLine) {
  struct Case {
    int code;
    char answer;
    const char* written;
  };
  for (const Case c : {Case{code::OutOfPaper, 'r', "one\r\ntwo\r\nthree\r\n"},
                       Case{code::DeviceIoError, 'c', "one\r\nthree\r\n"}}) {
    HeadlessReset();
    passes = done = 0;
    std::filesystem::remove("REPORT.TXT");
    DosFile out("REPORT.TXT", DosFile::Mode::Create);
    std::uint64_t at = 0;
    auto line = [&](std::string text) {
      return [&out, &at, text = std::move(text)] {
        const std::string bytes = text + "\r\n";
        out.writeAt(at, bytes.data(), bytes.size());
        at += bytes.size();
      };
    };
    Shell().activeArea = area::OptionsMenu;
    // The second line's write fails once.
    bool armed = false;
    auto second = [&, write = line("two")] {
      if (!armed) {
        armed = true;
        InjectFault("write", "REPORT.TXT", c.code);
      }
      write();
    };
    HeadlessPushKey(static_cast<std::uint16_t>(c.answer));
    EXPECT_TRUE(RunScreenPass(area::OptionsMenu, [&] {
      return Pass({line("one"), second, line("three")});
    }));
    out.close();
    EXPECT_EQ(passes, 1) << c.code;
    EXPECT_EQ(done, c.answer == 'r' ? 3 : 2) << c.code;
    EXPECT_TRUE(windowOpenAfterStep) << c.code;
    EXPECT_EQ(install.dir().read("REPORT.TXT"), c.written) << c.code;
    EXPECT_EQ(HeadlessPending(), 0u) << c.code;
  }
}

// Cancel in a step still resumes the screen in control, closing what its
// pass had opened.
TEST_F(StepRetry, CancelInAStepResumesTheScreen) {
  Shell().activeArea = area::OptionsMenu;
  InjectFault("write", "TEMP.TLD", code::DiskNotReady);
  HeadlessPushKey('c');
  EXPECT_FALSE(RunScreenPass(area::OptionsMenu, [&] {
    return Pass({[] { SaveLike("new"); }, [] { SaveLike("newer"); }});
  }));
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(WindowExists(window));
  EXPECT_FALSE(std::filesystem::exists("DATA.TLD"));
}

TEST_F(ErrorHandler, OutOfMemoryShowsTheNoticeAndEnds) {
  HeadlessPushKey(' ');
  EXPECT_THROW(Attempt([] { throw std::bad_alloc(); }), ProgramEnd);
  const std::string screen = ScreenText();
  EXPECT_NE(screen.find("Out of Memory. Unload any TSR's"), std::string::npos);
  EXPECT_NE(screen.find("   <Press any key to continue>"), std::string::npos);
}

// A hang-up or termination while the notice waits: it ends at once, with
// the status every screen ends with on that signal.
TEST_F(ErrorHandler, OutOfMemoryNoticeEndsOnATerminationSignal) {
  SimulateTerminationForTesting(SIGHUP);
  HeadlessSetIdleLimit(1000);  // a wait for a key would run the script out
  try {
    OutOfMemoryNotice();
    ADD_FAILURE() << "the notice must end the program";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 128 + SIGHUP);
  }
  EXPECT_LT(HeadlessClockMs(), 1000u);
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
    EXPECT_EQ(Shell().activeArea, area::OptionsMenu) << c.code;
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
  if (immutable) {
    EXPECT_EQ(std::system(("chattr -i '" + dir + "'").c_str()), 0);
  }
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
