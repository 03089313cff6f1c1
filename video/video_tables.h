#pragma once
// ZevavOdor's constant tables: its file, its eleven sort keys, the fields a
// search looks at, the browse list's columns, its dialogs and report rules.
#include <span>

#include "collection/browse_list.h"
#include "collection/exchange_sort.h"
#include "collection/record_file.h"
#include "collection/sort_dialog.h"
#include "output/report_channel.h"
#include "video/video_record.h"

namespace tally {

// The collection as the menus, dialogs and messages name it.
inline constexpr const char* kVideoName = "ZevavOdor";
inline constexpr int kVideoCapacity = 200;
inline constexpr int kVideoSortKeyCount = 11;

// The sort keys as the sort dialog and VideoSortKeys list them.
namespace video_key {
inline constexpr int Title = 1, Star = 2, Producer = 3, Director = 4, Company = 5, Year = 6, Category = 7,
                     IndustryRating = 8, Format = 9, MyRating = 10, TapeNumber = 11;
}  // namespace video_key

extern const RecordFile kVideoFile;
extern const SortDialogLayout kVideoSortDialog;
extern const BrowseLayout kVideoBrowse;
extern const ReportRules kVideoReportRules;
extern const ReportRules kVideoListRules;

// Key 1..11; any other number sorts by title.
const SortKey& VideoSortKeyFor(int key);
std::span<const FieldRef> VideoSearchFields();

}  // namespace tally
