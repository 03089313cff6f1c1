// The page loop the printed layouts share, on one-line entries: where each
// rule puts the page ends, the headings and the group gaps, and where the
// Esc poll stops a layout.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "collection/paged_report.h"
#include "tests/support/armed_shell.h"
#include "tests/support/temp_dir.h"
#include "ui/terminal/headless_screen.h"
#include "ui/terminal/key_codes.h"

namespace tally {
namespace {

const std::string kFull = "\f              \r\r\n";
const std::string kShort = "\f\r\n";
const std::string kGap = "\r\r\n";
const std::string kEmpty = "\r\n";

std::string H(int page) { return "H" + std::to_string(page) + "\r\n--\r\n"; }
std::string E(int i) { return "e" + std::to_string(i) + "\r\n"; }

class PagedReport : public testing::ArmedShell {
 protected:
  void TearDown() override {
    AbandonReportOutput();
    ArmedShell::TearDown();
  }
  // In a list every entry starts a new group; a report has none.
  std::string Write(const PageRules& rules, int count, int copies) {
    ReportChoice choice;
    choice.options.copies = static_cast<std::int16_t>(copies);
    choice.options.destination = 2;
    std::memcpy(choice.options.fileName, "OUT.TXT     ", 12);
    OpenReportOutput(choice);
    WritePages(
        rules, count, copies,
        [](int page) { return std::vector<std::string>{"H" + std::to_string(page), "--"}; },
        [](int i) { return std::vector<std::string>{"e" + std::to_string(i)}; },
        [&](int) { return rules.entriesPerPage == 0; });
    if (ReportOutputOpen()) CloseReportOutput();
    return dir.read("OUT.TXT");
  }
  testing::TempDir dir;
};

TEST_F(PagedReport, EachRulePlacesPageEndsHeadingsAndGaps) {
  const PageRules report{.entriesPerPage = 2, .pageEnd = PageEnd::Full};
  // Four lines a page: the heading and two entries, or one entry and a gap.
  const PageRules list{.pageLines = 4, .pageEnd = PageEnd::Short, .groupGap = GroupGap::GapLine};
  PageRules gapAfterEnd = list;
  gapAfterEnd.gapAfterPageEnd = true;
  PageRules headingAtEnd = list;
  headingAtEnd.headingAtPageEnd = true;
  PageRules emptyGap = list;
  emptyGap.groupGap = GroupGap::EmptyLine;
  struct Case {
    const char* what;
    PageRules rules;
    int count, copies;
    std::string expected;  // before the closing full page end
  };
  const Case cases[] = {
      {"records counted over the copies", report, 3, 2,
       H(1) + E(1) + E(2) + kFull + H(2) + E(3) + H(1) + E(1) + kFull + H(2) + E(2) + E(3) + kFull},
      {"lines, no gap after a page end", list, 3, 1, H(1) + E(1) + kGap + E(2) + kShort + H(2) + E(3)},
      {"lines, a gap after the page end too", gapAfterEnd, 3, 1,
       H(1) + E(1) + kGap + E(2) + kShort + kGap + H(2) + E(3)},
      {"the heading at once, also after the last", headingAtEnd, 2, 1,
       H(1) + E(1) + kGap + E(2) + kShort + H(2)},
      {"empty lines as gaps, each copy from page 1", emptyGap, 2, 2,
       H(1) + E(1) + kEmpty + E(2) + kShort + H(1) + E(1) + kEmpty + E(2) + kShort},
      {"nothing to write", list, 0, 2, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Write(c.rules, c.count, c.copies), c.expected + kFull) << c.what;
}

TEST_F(PagedReport, EscStopsBeforeOrAfterThePageEndTheEntryCompletes) {
  for (const EscPoll poll : {EscPoll::AfterEntry, EscPoll::AfterPageEnd}) {
    HeadlessReset();
    HeadlessPushKey(key::Esc);
    const PageRules rules{.entriesPerPage = 1, .pageEnd = PageEnd::Short, .escPoll = poll};
    const std::string ended = poll == EscPoll::AfterEntry ? "" : kShort;
    // The output is closed, with its full page end, at the first poll.
    EXPECT_EQ(Write(rules, 3, 1), H(1) + E(1) + ended + kFull) << static_cast<int>(poll);
  }
}

}  // namespace
}  // namespace tally
