#pragma once
// The report on the screen of every collection: a 25 x 80 window in the bar
// colours exchanged, the printed report's lines from the top, "Esc=Cancel
// Enter=Continue" on row 25. The view waits for Enter or Esc when the
// screen's line count is over 20 or a page is complete, the last record's
// screen included (Enter clears it), and once more after the last record.
// Esc ends the view.
//
//   ShowReportOnScreen(table, 8, [&](int page) { return HeaderLines(page); },
//                      [&](int slot) { return RecordLines(slot); });
#include <string>
#include <vector>

#include "collection/record_table.h"

namespace tally {

struct ScreenReportView {
  int window = 0;
  int row = 1;    // where the next line goes
  int lines = 0;  // the screen's line count
};

// Hides the mouse pointer; false when no window is free.
bool OpenScreenReport(ScreenReportView& v);
// Zero bytes show as blanks; each line adds to the line count.
void WriteScreenReportLines(ScreenReportView& v, const std::vector<std::string>& lines);
// Enter: the window cleared for the next screen (line count 1), true; Esc: false.
bool NextScreenReportScreen(ScreenReportView& v);
bool WaitForEnterOrEsc();  // Enter true, Esc false
void CloseScreenReport(ScreenReportView& v);

template <class Header, class Record>
void ShowReportOnScreen(const RecordTable& table, int recordsPerPage, Header&& header,
                        Record&& record) {
  ScreenReportView v;
  if (!OpenScreenReport(v)) return;
  int onPage = 0, page = 1;
  bool heading = true;
  for (int s = 1; s <= table.count; ++s) {
    if (heading) {
      v.lines = 0;
      WriteScreenReportLines(v, header(page));
      heading = false;
    }
    WriteScreenReportLines(v, record(s));
    if (++onPage == recordsPerPage) {
      onPage = 0;
      ++page;
      heading = true;  // the page is complete: so is the screen
    }
    if ((v.lines > 20 || heading) && !NextScreenReportScreen(v)) {
      CloseScreenReport(v);
      return;
    }
  }
  WaitForEnterOrEsc();
  CloseScreenReport(v);
}

}  // namespace tally
