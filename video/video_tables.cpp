#include "video/video_tables.h"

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

constexpr FieldRef kSearchFields[] = {
    kTitle,           VIDEO_FIELD(star1),    VIDEO_FIELD(star2),    VIDEO_FIELD(star3),
    VIDEO_FIELD(star4), VIDEO_FIELD(star5),  VIDEO_FIELD(star6),    VIDEO_FIELD(producer),
    VIDEO_FIELD(director), VIDEO_FIELD(company), VIDEO_FIELD(category)};

constexpr BrowseHeading kBrowseHeadings[] = {
    {2, "Title"}, {29, "Starring"}, {51, "Category"}, {68, "Rated"}, {75, "Tape#"}};

const BrowseColumn kBrowseColumns[] = {
    {2, kTitle, ColumnShow::Text},
    {29, VIDEO_FIELD(star1), ColumnShow::Text},
    {51, VIDEO_FIELD(category), ColumnShow::Text},
    {68, VIDEO_FIELD(industryRating), ColumnShow::Choice, 0, VideoIndustryRatings},
    {76, VIDEO_FIELD(tapeNumber), ColumnShow::Number, 3},
};

#undef VIDEO_FIELD

}  // namespace

const RecordFile kVideoFile{"VIDEOFLE.TLD", "TEMP.VID", "ZevavOdor database is full."};
const SortDialogLayout kVideoSortDialog{
    .screen = 17, .form = 12, .rows = 12, .cols = 50, .cancelObject = 13, .helpObject = 0};
const BrowseLayout kVideoBrowse{kBrowseHeadings, kBrowseColumns,
                                "PgUp/Dn=Next  Home=First  End=Last  Esc=Cancel "};
const ReportRules kVideoReportRules{"VIDEO", 98, ".RPT", ".RPT", true, false, nullptr, "ZevavOdor Report"};
const ReportRules kVideoListRules{"VIDEO", 98, ".LST", ".RPT", true, false, nullptr, "ZevavOdor List"};

const SortKey& VideoSortKeyFor(int key) {
  return kSortKeys[key >= 1 && key <= kVideoSortKeyCount ? key : 1];
}

std::span<const FieldRef> VideoSearchFields() { return kSearchFields; }

}  // namespace tally
