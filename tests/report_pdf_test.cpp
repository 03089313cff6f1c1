// A report or list file named .PDF through the report channel: the PDF of
// the pages the text file would hold, titled with the output and the date;
// Append answered as Overwrite, and a failure of the PDF writer going to
// the error handler with the old file kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "output/pdf/pdf_writer.h"
#include "output/report_channel.h"
#include "platform/dos_clock.h"
#include "shell/services/error_handler.h"
#include "shell/services/shell_state.h"
#include "shell/services/status_line.h"
#include "tests/support/armed_shell.h"
#include "tests/support/headless_kit.h"
#include "tests/support/local_time.h"
#include "tests/support/pdf_text.h"
#include "tests/support/staged_install.h"
#include "ui/terminal/headless_screen.h"
#include "ui/terminal/key_codes.h"

namespace tally {
namespace {

namespace fs = std::filesystem;

const ReportRules kVideo{"VIDEO", 98, ".RPT", ".RPT", true, false, nullptr, "ZevavOdor Report"};

// Two pages a copy: accented and line-drawing characters, a group gap.
void Layout(int copies) {
  for (int c = 1; c <= copies; ++c) {
    WriteReportLine("     Caf\x82 \xc4\xc4 Report   Page 1");
    for (int r = 1; r <= 3; ++r) {
      WriteReportLine("     record " + std::to_string(r));
      if (ReportEscPressed()) return;
    }
    WriteGroupGap();
    WriteShortPageEnd();
    WriteReportLine("     page 2");
  }
}

class ReportPdf : public testing::ArmedShell {
 protected:
  void SetUp() override {
    ArmedShell::SetUp();
    SetHostClockForTesting(testing::LocalMicros(1993, 6, 15, 14, 5, 9));
    PdfWriter().helperPath = (testing::StageDir() / "tally-pdf").string();
  }
  void TearDown() override {
    AbandonReportOutput();
    PdfWriter().helperPath.clear();
    SetHostClockForTesting(std::nullopt);
    ArmedShell::TearDown();
  }
  // The copies field (first) set to two.
  static void ScriptTwoCopies() {
    HeadlessPushKey(key::CtrlY);
    HeadlessPushText("2");
  }
  std::string TextReport() {
    HeadlessReset();
    ScriptTwoCopies();
    testing::ScriptReportToFile("OUT.RPT");
    EXPECT_TRUE(RunReport(kVideo, Layout));
    return install.dir().read("OUT.RPT");
  }
  testing::StagedInstall install;
};

TEST_F(ReportPdf, APdfNameGetsThePagesOfTheText) {
  const std::string text = TextReport();
  HeadlessReset();
  ScriptTwoCopies();
  testing::ScriptReportToFile("out.pdf");
  EXPECT_TRUE(RunReport(kVideo, Layout));
  const fs::path pdf = install.dir().path() / "out.pdf";
  EXPECT_EQ(testing::PdfShowsReport(pdf, text), "");
  EXPECT_EQ(testing::PdfInfo(pdf, "Pages"), "3");  // the second copy follows the first on its page
  EXPECT_EQ(testing::PdfInfo(pdf, "Title"), "ZevavOdor Report 06-15-1993");
}

TEST_F(ReportPdf, AppendToAPdfOverwritesAndSaysSo) {
  const std::string text = TextReport();
  install.dir().write("OLD.PDF", "not even a PDF");
  HeadlessReset();
  ScriptTwoCopies();
  testing::ScriptReportToFile("OLD.PDF");
  HeadlessPushKey('a');  // "File Already Exists": Append
  EXPECT_TRUE(RunReport(kVideo, Layout));
  EXPECT_EQ(testing::PdfShowsReport(install.dir().path() / "OLD.PDF", text), "");
  EXPECT_EQ(testing::RowText(25).substr(1, 44), "Overwriting the PDF.  Press <Esc> to cancel.");
  // Said again once the output has closed, for the screen to leave on its status line.
  EXPECT_EQ(TakeStatusNotice(), "A PDF cannot be appended to: it was made anew.");
  // A text file is still appended to.
  install.dir().write("OLD.RPT", "OLD\r\n");
  HeadlessReset();
  ScriptTwoCopies();
  testing::ScriptReportToFile("OLD.RPT");
  HeadlessPushKey('a');
  EXPECT_TRUE(RunReport(kVideo, Layout));
  EXPECT_EQ(install.dir().read("OLD.RPT"), "OLD\r\n" + text);
  EXPECT_EQ(testing::RowText(25).substr(1, 37), "Printing.....  Press <Esc> to cancel.");
  EXPECT_EQ(TakeStatusNotice(), "");
}

TEST_F(ReportPdf, AMissingWriterGoesToTheErrorHandlerAndKeepsTheOldFile) {
  PdfWriter().helperPath = (install.dir().path() / "no-helper").string();
  install.dir().write("OUT.PDF", "OLD");
  testing::ScriptReportToFile("OUT.PDF");
  HeadlessPushKey('o');  // Overwrite
  HeadlessPushDelay(500);
  HeadlessPushKey('c');  // Continue, in "Error  53": the output ends without its file
  EXPECT_TRUE(RunReport(kVideo, Layout));
  EXPECT_EQ(HeadlessPending(), 0u);
  EXPECT_FALSE(ReportOutputOpen());
  EXPECT_EQ(install.dir().read("OUT.PDF"), "OLD");
  for (const auto& entry : fs::directory_iterator(install.dir().path()))
    EXPECT_EQ(entry.path().filename().string().rfind(".OUT", 0), std::string::npos)
        << "temporary left: " << entry.path();
}

}  // namespace
}  // namespace tally
