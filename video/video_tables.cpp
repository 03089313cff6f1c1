/*
 * Supplies the constant data that describes a VideoRecord to the sorting, searching, browsing and
 * reporting code. Field references made by one macro fill the private arrays, and the exported
 * layouts and two accessor functions hand those arrays out. Nothing here changes at run time, so
 * callers can share the tables freely.
 */
#include "video/video_tables.h"

#include "resources/resource_ids.h"
#include "video/video_choices.h"

namespace tally {

namespace {

#define VIDEO_FIELD(name) TALLY_FIELD_REF(VideoRecord, name)

constexpr FieldRef kTitle = VIDEO_FIELD(title);

// Index = key; every key but the title breaks its ties by the title.
constexpr SortKey kSortKeys[kVideoSortKeyCount + 1] = {
    {{kTitle}, 1},
    {{kTitle}, 1},
    {{VIDEO_FIELD(star1), kTitle}, 2},
    {{VIDEO_FIELD(producer), kTitle}, 2},
    {{VIDEO_FIELD(director), kTitle}, 2},
    {{VIDEO_FIELD(company), kTitle}, 2},
    {{VIDEO_FIELD(year), kTitle}, 2},
    {{VIDEO_FIELD(category), kTitle}, 2},
    {{VIDEO_FIELD(industryRating), kTitle}, 2},
    {{VIDEO_FIELD(format), kTitle}, 2},
    {{VIDEO_FIELD(myRating), kTitle}, 2},
    {{VIDEO_FIELD(tapeNumber), kTitle}, 2},
};

// Covers all six stars, although only star1 has a sort key. Year, ratings, format and tape number
// are left out, so a search over these fields does not look at them.
constexpr FieldRef kSearchFields[] = {
    kTitle,           VIDEO_FIELD(star1),    VIDEO_FIELD(star2),    VIDEO_FIELD(star3),
    VIDEO_FIELD(star4), VIDEO_FIELD(star5),  VIDEO_FIELD(star6),    VIDEO_FIELD(producer),
    VIDEO_FIELD(director), VIDEO_FIELD(company), VIDEO_FIELD(category)};

// These positions repeat the col values in kBrowseColumns (2, 29, 51, 68, 75); move a heading and
// its column together.
constexpr BrowseHeading kBrowseHeadings[] = {
    {2, "Title"}, {29, "Starring"}, {51, "Category"}, {68, "Rated"}, {75, "Tape#"}};

const BrowseColumn kBrowseColumns[] = {
    {.col = 2, .field = kTitle},
    {.col = 29, .field = VIDEO_FIELD(star1)},
    {.col = 51, .field = VIDEO_FIELD(category)},
    {.col = 68, .field = VIDEO_FIELD(industryRating), .show = ColumnShow::Choice, .list = VideoIndustryRatings},
    // Right-aligned under "Tape#", wide enough for the largest tape number.
    {.col = 75, .field = VIDEO_FIELD(tapeNumber), .show = ColumnShow::Number, .width = 5},
};

#undef VIDEO_FIELD

// The report and the list differ only in default extension and title; any other change here
// affects both.
constexpr ReportRules VideoReportRules(const char* extension, const char* title) {
  return {.namePrefix = "VIDEO",
          .lastNameNumber = 98,
          .defaultExtension = extension,
          .addedExtension = ".RPT",
          .alwaysRebuildName = true,
          .cancelExistingReturnsToForm = false,
          .printingNotice = nullptr,
          .title = title};
}

}  // namespace

// The extern declarations in the header give these const objects external linkage; without them
// each would be private to this source file.
const RecordFile kVideoFile{
    .dataFile = "VIDEOFLE.TLD", .tempFile = "TEMP.VID", .fullMessage = "ZevavOdor database is full."};
const SortDialogLayout kVideoSortDialog{.screen = kVideoSortScreen,
                                        .form = kVideoSortForm,
                                        .rows = 12,
                                        .cols = 50,
                                        .cancelObject = 13,
                                        .helpObject = 0};
const BrowseLayout kVideoBrowse{.headings = kBrowseHeadings,
                                .columns = kBrowseColumns,
                                .statusText = "PgUp/Dn=Next  Home=First  End=Last  Esc=Cancel ",
                                .helpPage = kVideoBrowseHelpPage};

const ReportRules kVideoReportRules = VideoReportRules(".RPT", "ZevavOdor Report");
const ReportRules kVideoListRules = VideoReportRules(".LST", "ZevavOdor List");

const SortKey& VideoSortKeyFor(int key) {
  // Key 3 gives producer, then title; 0, -1 or 12 falls back to entry 1, keeping the index inside
  // the array.
  return kSortKeys[key >= 1 && key <= kVideoSortKeyCount ? key : 1];
}

// The span views a static array, so it stays valid after the call.
std::span<const FieldRef> VideoSearchFields() { return kSearchFields; }

}  // namespace tally
