/*
 * Passes the lines, page ends and gaps chosen by WritePages to the report output; the count
 * WriteLines returns feeds its page-full test.
 */
#include "collection/paged_report.h"

namespace tally::paged_report {

int WriteLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) WriteReportLine(line);
  return static_cast<int>(lines.size());
}

void WritePageEnd(PageEnd end) {
  if (end == PageEnd::Full) WriteFullPageEnd();
  else WriteShortPageEnd();
}

void WriteGap(GroupGap gap) {
  if (gap == GroupGap::GapLine) WriteGroupGap();
  else WriteReportLine("");
}

}  // namespace tally::paged_report
