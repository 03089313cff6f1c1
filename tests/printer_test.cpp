// Reports on a real print spooler: readiness, the bytes of a job, a stopped
// queue, a queue refusing jobs and a job failing half-way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "output/report_channel.h"
#include "platform/failure.h"
#include "platform/fault_injection.h"
#include "platform/print_library.h"
#include "platform/printer.h"
#include "shell/services/error_handler.h"
#include "shell/services/shell_state.h"
#include "tests/support/armed_shell.h"
#include "tests/support/failure_code.h"
#include "tests/support/headless_kit.h"
#include "tests/support/staged_install.h"
#include "tests/support/test_spooler.h"
#include "ui/terminal/headless_screen.h"
#include "ui/terminal/key_codes.h"

namespace tally {
namespace {

using testing::ScreenText;
using testing::TestSpooler;

const ReportRules kVideo{"VIDEO", 98, ".RPT", ".RPT", true, false, nullptr};
// The end of the expected job, after the records and the first form feed. Output is compared byte
// for byte, so the doubled carriage return must stay as it is.
const std::string kFull = "\f              \r\r\n";

// A header with code page 437 box and accented characters, two records and
// a short page end; the spooler gets UTF-8.
void Layout(int copies) {
  for (int c = 1; c <= copies; ++c) {
    // In code page 437, 0xC4 is a horizontal line, 0x82 an e acute and 0x9B the cent sign. The
    // space before "Caf" is also needed by the compiler: C, a and f are hex digits and would
    // otherwise join the \xC4 escape.
    WriteReportLine("\xC4\xC4 Caf\x82 \x9B");
    for (int r = 1; r <= 2; ++r) {
      WriteReportLine("record " + std::to_string(r));
      // Esc leaves the whole layout, not just the record loop, so neither the page end nor a
      // further copy follows.
      if (ReportEscPressed()) return;
    }
    WriteShortPageEnd();
  }
}
const std::string kPrinted =
    "\u2500\u2500 Caf\u00e9 \u00a2\r\nrecord 1\r\nrecord 2\r\n\f\r\n" + kFull;

// The spooler is shared between tests, so each one starts by resetting it and ends with no report
// open and LPDEST unset; otherwise a failed test could pass its state to the next.
class Printer : public testing::ArmedShell {
 protected:
  void SetUp() override {
    ArmedShell::SetUp();
    Shell().activeArea = area::ZevavOdor;
    TestSpooler::Get().reset();
  }
  void TearDown() override {
    // A test that stops at a failed assertion or an exception may leave its report open, so it is
    // dropped before the base class is taken down.
    AbandonReportOutput();
    ::unsetenv("LPDEST");
    ArmedShell::TearDown();
  }
  // The options dialog accepted as it opens: one copy on the printer.
  static ReportChoice AcceptedOptions() {
    HeadlessPushKey(AltLetterKey('O'));
    ReportChoice choice;
    EXPECT_TRUE(RunReportOptionsDialog(kVideo, choice));
    return choice;
  }
  // As a member it is built before SetUp runs and destroyed after TearDown, so it outlasts both.
  testing::StagedInstall install;
};

TEST_F(Printer, AReportIsOneJobWhoseBytesArriveExactly) {
  // Keys are queued before the call because RunReport does not return until its dialog has been
  // answered.
  HeadlessPushKey(AltLetterKey('O'));
  EXPECT_TRUE(RunReport(kVideo, Layout));
  // The spooler prints on its own time; reading the bytes or the job count before this wait could
  // catch a job still under way.
  TestSpooler::Get().waitForJobs();
  EXPECT_EQ(TestSpooler::Get().printed(), kPrinted);
  EXPECT_EQ(TestSpooler::Get().completedJobs(), 1);
}

// Each way the printer can be unready, told apart, and undone again.
TEST_F(Printer, ReadinessSaysWhyItIsNotReady) {
  TestSpooler& spooler = TestSpooler::Get();
  struct Case {
    const char* what;
    std::function<void()> make, undo;
    PrinterProblem problem;
  };
  const Case cases[] = {
      {"ready", [] {}, [] {}, PrinterProblem::None},
      {"stopped", [&] { spooler.stop(); }, [&] { spooler.start(); }, PrinterProblem::Stopped},
      {"refusing", [&] { spooler.reject(); }, [&] { spooler.accept(); }, PrinterProblem::Refusing},
      {"unknown LPDEST", [] { ::setenv("LPDEST", "NOSUCHQUEUE", 1); }, [] { ::unsetenv("LPDEST"); },
       PrinterProblem::NoSuchDestination},
      {"LPDEST of the queue", [] { ::setenv("LPDEST", TestSpooler::kQueue, 1); }, [] { ::unsetenv("LPDEST"); },
       PrinterProblem::None},
      {"no default", [&] { spooler.dropDefault(); }, [&] { spooler.restoreDefault(); }, PrinterProblem::NoDefault},
      {"no spooler", [&] { spooler.halt(); }, [&] { spooler.launch(); }, PrinterProblem::NoSpooler},
      {"no library", [] { SetPrintLibraryNameForTesting("libtally-no-such-library.so.2"); },
       [] { SetPrintLibraryNameForTesting(nullptr); }, PrinterProblem::NoPrintingLibrary},
  };
  // The cases share one spooler and one environment, so each undo must restore a ready printer
  // before the next make; the check after the loop covers the last undo.
  for (const Case& c : cases) {
    c.make();
    EXPECT_EQ(PrinterProblemNow(), c.problem) << c.what;
    EXPECT_EQ(PrinterReady(), c.problem == PrinterProblem::None) << c.what;
    const std::string text = PrinterProblemText(c.problem);
    EXPECT_EQ(text.empty(), c.problem == PrinterProblem::None) << c.what;
    // 47 is the width the next test reads from row 25, so a longer text would not fit what it
    // compares.
    EXPECT_LE(text.size(), 47u) << text;
    c.undo();
  }
  EXPECT_TRUE(PrinterReady());
}

// The status line says why before the dialog asks, its F1 page how to mend
// it; the dialog's text stays.
TEST_F(Printer, TheStatusLineSaysWhyThePrinterIsNotReady) {
  TestSpooler::Get().dropDefault();
  std::string asked, help;
  HeadlessPushStep([&] { asked = ScreenText(); });
  HeadlessPushKey(key::F1);
  HeadlessPushStep([&] { help = ScreenText(); });
  HeadlessPushKey(key::Esc);  // closes the page, not the question
  HeadlessPushKey('n');
  EXPECT_FALSE(CheckPrinter());
  TestSpooler::Get().restoreDefault();
  // Shows that Esc closed only the help page: had it answered the question, the 'n' would still be
  // queued.
  EXPECT_EQ(HeadlessPending(), 0u);
  EXPECT_NE(asked.find("Printer Error. Continue?"), std::string::npos) << asked;
  EXPECT_NE(help.find("lpoptions -d NAME"), std::string::npos) << help;
  // The text is padded with spaces to 47, so a text of 30 characters must be followed by 17 blanks
  // and remains of an earlier message would fail the test.
  EXPECT_EQ(testing::RowText(25).substr(1, 47), std::string(PrinterProblemText(PrinterProblem::NoDefault)) +
                                                    std::string(47 - std::strlen(PrinterProblemText(PrinterProblem::NoDefault)), ' '));
}

// Without the client library a job fails as a missing printer does, and
// printing works again once it is there.
TEST_F(Printer, WithoutTheLibraryAJobIsAPrinterFailure) {
  SetPrintLibraryNameForTesting("libtally-no-such-library.so.2");
  PrintJob job;
  EXPECT_EQ(testing::FailureCode([&] { job.open("title"); }), code::DeviceUnavailable);
  EXPECT_FALSE(job.isOpen());
  // Null brings back the usual library name. The report that follows shows that the earlier failed
  // load is not held against later jobs.
  SetPrintLibraryNameForTesting(nullptr);
  HeadlessPushKey(AltLetterKey('O'));
  EXPECT_TRUE(RunReport(kVideo, Layout));
  TestSpooler::Get().waitForJobs();
  EXPECT_EQ(TestSpooler::Get().printed(), kPrinted);
}

TEST_F(Printer, AStoppedQueueAsksUntilItIsReadyOrTheUserSaysNo) {
  TestSpooler& spooler = TestSpooler::Get();
  spooler.stop();
  std::string asked;
  HeadlessPushKey(AltLetterKey('O'));
  HeadlessPushStep([&] { asked = ScreenText(); });
  HeadlessPushKey('y');  // still stopped: asked again
  HeadlessPushStep([&] { spooler.start(); });
  HeadlessPushKey('y');
  EXPECT_TRUE(RunReport(kVideo, Layout));
  EXPECT_NE(asked.find("Printer Error. Continue?"), std::string::npos) << asked;
  // An empty queue proves the question came twice: the first 'y' met a stopped queue, and the
  // second was read only after the step that started it.
  EXPECT_EQ(HeadlessPending(), 0u);
  spooler.waitForJobs();
  EXPECT_EQ(spooler.printed(), kPrinted);

  // No prints nothing: no job is even held by the stopped queue.
  spooler.reset();
  spooler.stop();
  HeadlessPushKey(AltLetterKey('O'));
  HeadlessPushKey('n');
  bool laidOut = false;
  EXPECT_FALSE(RunReport(kVideo, [&](int) { laidOut = true; }));
  EXPECT_FALSE(laidOut);
  // The queue is started before looking, since a job held by a stopped queue would print only now
  // and show up in the output.
  spooler.start();
  spooler.waitForJobs();
  EXPECT_EQ(spooler.printed(), "");
}

TEST_F(Printer, ARefusedJobReachesTheHandlerAndRetryCompletesTheReport) {
  TestSpooler& spooler = TestSpooler::Get();
  // The steps of a report are called one by one here so that the queue can start refusing between
  // the printer check and the opening of the job.
  const ReportChoice choice = AcceptedOptions();
  ASSERT_TRUE(CheckPrinter());
  spooler.reject();  // after the check, before the job
  std::string shown;
  HeadlessPushStep([&] { shown = ScreenText(); });
  HeadlessPushKey('r');  // still refused: the same dialog again
  HeadlessPushStep([&] { spooler.accept(); });
  HeadlessPushKey('r');
  OpenReportOutput(choice);
  ASSERT_TRUE(ReportOutputOpen());
  Layout(choice.options.copies);
  CloseReportOutput();
  EXPECT_NE(shown.find(" LPT1 ERROR: Check printer and paper. "), std::string::npos) << shown;
  EXPECT_EQ(HeadlessPending(), 0u);
  spooler.waitForJobs();
  EXPECT_EQ(spooler.printed(), kPrinted);
  EXPECT_EQ(spooler.completedJobs(), 1);
}

TEST_F(Printer, AJobFailingHalfWayRetriesTheFailedLine) {
  TestSpooler& spooler = TestSpooler::Get();
  HeadlessPushKey(AltLetterKey('O'));
  HeadlessPushKey('r');
  EXPECT_TRUE(RunReport(kVideo, [](int copies) {
    WriteReportLine("\xC4\xC4 Caf\x82 \x9B");
    // Armed after the header is written, so the job already holds a line when the fault strikes.
    // The match with kPrinted shows that the retry neither repeats the header nor loses a record.
    InjectFault("print", "LPT1", code::DeviceFault, 1);
    for (int r = 1; r <= 2; ++r) WriteReportLine("record " + std::to_string(r));
    WriteShortPageEnd();
    (void)copies;
  }));
  EXPECT_EQ(HeadlessPending(), 0u);
  spooler.waitForJobs();
  EXPECT_EQ(spooler.printed(), kPrinted);
}

TEST_F(Printer, ASpoolerLostMidJobGetsTheWholeReportAgainOnRetry) {
  TestSpooler& spooler = TestSpooler::Get();
  HeadlessPushKey(AltLetterKey('O'));
  // More retries than may be needed, as the number of failures after the restart is not fixed. The
  // later check asks only that at least one was used.
  for (int i = 0; i < 3; ++i) HeadlessPushKey('r');
  EXPECT_TRUE(RunReport(kVideo, [&](int) {
    WriteReportLine("\xC4\xC4 Caf\x82 \x9B");
    spooler.restart();
    for (int r = 1; r <= 2; ++r) WriteReportLine("record " + std::to_string(r));
    WriteShortPageEnd();
  }));
  EXPECT_LT(HeadlessPending(), 3u) << "the lost job never reached the handler";
  spooler.waitForJobs();
  EXPECT_EQ(spooler.printed(), kPrinted);
}

TEST_F(Printer, CancelAtAFailedJobPrintsNothingAndResumesTheScreen) {
  TestSpooler& spooler = TestSpooler::Get();
  HeadlessPushKey(AltLetterKey('O'));
  HeadlessPushDelay(500);  // typed once the handler asks
  HeadlessPushKey('c');
  // Cancel leaves RunReport as an exception, past the layout's remaining lines.
  EXPECT_THROW(RunReport(kVideo,
                         [](int) {
                           WriteReportLine("first line");
                           InjectFault("print", "LPT1", code::OutOfPaper, 1);
                           WriteReportLine("second line");
                         }),
               ResumeRequest);
  EXPECT_FALSE(ReportOutputOpen());
  spooler.waitForJobs();
  // Even the first line, written before the fault, must not reach the paper.
  EXPECT_EQ(spooler.printed(), "");
}

}  // namespace
}  // namespace tally
