#pragma once
// ZevavOdor's records as CSV columns, and which records the collection keeps.
#include "collection/record_csv.h"
#include "video/video_record.h"

namespace tally {

// A record the screen keeps: one with a title. Any other is neither saved
// nor exported nor imported.
bool IsStoredVideo(const VideoRecord& record);
// One column per field, named as the field, in record order; the choice
// columns read ZevavOdor's own lists.
const RecordCsvLayout& VideoColumns();

}  // namespace tally
