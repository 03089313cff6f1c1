#pragma once
// The page loop of every printed report and list: the entries one after
// another through the open report output, a heading at the top of each page,
// a page end after so many records (reports) or lines (lists), a gap where
// a list's sort key starts a new group, and the Esc poll after each entry.
// What the collections do differently is a named field of PageRules.
//
//   constexpr PageRules kListRules{.pageLines = 58, .pageEnd = PageEnd::Short, ...};
//   WritePages(kListRules, table.count, copies, [&](int page) { return Heading(page); },
//              [&](int i) { return Lines(i); }, [&](int i) { return NewGroupAfter(i); });
#include <string>
#include <vector>

#include "output/report_channel.h"

namespace tally {

enum class PageEnd {
  Full,   // form feed, blanks, CR, CR LF
  Short,  // form feed, CR LF
};

enum class GroupGap {
  GapLine,    // CR, CR LF
  EmptyLine,  // CR LF
};

enum class EscPoll {
  AfterEntry,    // before the page end the entry completes
  AfterPageEnd,  // after it, and after a group gap
};

struct PageRules {
  // A report: a page holds this many entries. The count runs on over the
  // copies, so a copy fills up the page the one before it began.
  int entriesPerPage = 0;
  // A list (entriesPerPage 0): the page ends once its lines, the heading's
  // included, reach this many.
  int pageLines = 0;
  PageEnd pageEnd = PageEnd::Full;
  GroupGap groupGap = GroupGap::GapLine;
  // A new group gets its gap even directly after a page end.
  bool gapAfterPageEnd = false;
  // The next page's heading follows the page end at once, even after the
  // last entry; else it waits for an entry to head.
  bool headingAtPageEnd = false;
  EscPoll escPoll = EscPoll::AfterEntry;
};

namespace paged_report {
int WriteLines(const std::vector<std::string>& lines);  // how many
void WritePageEnd(PageEnd end);
void WriteGap(GroupGap gap);
}  // namespace paged_report

// `count` entries `copies` times, each copy from page 1: heading(page) and
// entry(i) give lines, newGroupAfter(i) whether entry i + 1 starts a new
// group. Stops when Esc is pressed (the output is then closed).
template <class Heading, class Entry, class NewGroupAfter>
void WritePages(const PageRules& rules, int count, int copies, Heading&& heading, Entry&& entry,
                NewGroupAfter&& newGroupAfter) {
  using namespace paged_report;
  int onPage = 0;
  for (int copy = 1; copy <= copies; ++copy) {
    int page = 1;
    int lines = 0;
    bool headingDue = true;
    for (int i = 1; i <= count; ++i) {
      if (headingDue) {
        lines = WriteLines(heading(page));
        headingDue = false;
      }
      lines += WriteLines(entry(i));
      if (rules.escPoll == EscPoll::AfterEntry && ReportEscPressed()) return;
      const bool pageFull =
          rules.entriesPerPage > 0 ? ++onPage == rules.entriesPerPage : lines >= rules.pageLines;
      if (pageFull) {
        WritePageEnd(rules.pageEnd);
        ++page;
        onPage = 0;
        headingDue = true;
        if (rules.headingAtPageEnd) {
          lines = WriteLines(heading(page));
          headingDue = false;
        }
      }
      if ((!pageFull || rules.gapAfterPageEnd) && i < count && newGroupAfter(i)) {
        WriteGap(rules.groupGap);
        ++lines;
      }
      if (rules.escPoll == EscPoll::AfterPageEnd && ReportEscPressed()) return;
    }
  }
}

}  // namespace tally
