#pragma once
// ZevavOdor's outputs, always in table order: the report (seven lines a
// record, eight records a page) and the list (one line a record, groups by
// the sort key) through the report channel, and the report on the screen.
#include <string>
#include <vector>

#include "collection/record_table.h"
#include "video/video_record.h"

namespace tally {

// The lines of one record: the printed report's, or the screen view's
// (single blanks before "Prod:" and "Dir:", a rule of 70).
std::vector<std::string> VideoReportRecordLines(const VideoRecord& r, bool screen);
// The report's two header lines with the date and time read now.
std::vector<std::string> VideoReportHeader(int sortKey, int page, bool screen);
std::vector<std::string> VideoListHeader(int sortKey, int page);
std::string VideoListLine(const VideoRecord& r);
// Whether `next` starts a new group of the list after `r`.
bool VideoListNewGroup(const VideoRecord& r, const VideoRecord& next, int sortKey);

// The layouts, for RunReport: `copies` copies through the open channel.
void WriteVideoReport(const RecordTable& table, int sortKey, int copies);
void WriteVideoList(const RecordTable& table, int sortKey, int copies);
// Page by page on the screen; Enter goes on, Esc stops.
void ShowVideoReportOnScreen(const RecordTable& table, int sortKey);

}  // namespace tally
