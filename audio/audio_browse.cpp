#include "audio/audio_browse.h"

#include "audio/audio_choices.h"
#include "audio/audio_lists.h"
#include "audio/song_rows.h"
#include "collection/browse_list.h"
#include "collection/collection_status.h"
#include "collection/notice.h"
#include "shell/services/shell_state.h"
#include "ui/kit.h"

namespace tally {
namespace {

constexpr const char* kBrowseStatus = "\x18\x19=Next  Home=First  End=Last  Esc=Cancel";

constexpr BrowseHeading kAlbumHeadings[] = {{2, "Title"}, {28, "Artist"}, {54, "Category    Format"}};
constexpr BrowseColumn kAlbumColumns[] = {
    {2, {0, 25, FieldKind::Text}},
    {28, {static_cast<int>(offsetof(AudioRecord, artist)), 25, FieldKind::Text}},
    {54, TALLY_FIELD_REF(AudioRecord, category), ColumnShow::Choice, 0, AudioCategories},
    {66, TALLY_FIELD_REF(AudioRecord, format), ColumnShow::Choice, 0, AudioFormats}};

constexpr BrowseHeading kSongHeadings[] = {{2, "Song Title"}, {28, "Artist"}, {54, "Title"}};
constexpr BrowseColumn kSongColumns[] = {{2, TALLY_FIELD_REF(SongRow, songTitle)},
                                         {28, TALLY_FIELD_REF(SongRow, artist)},
                                         {54, TALLY_FIELD_REF(SongRow, title)}};

// While a list is prepared, in the list colours.
constexpr NoticeLayout kPreparingNotice{
    .rows = 5, .cols = 25, .frameType = 1, .shadowSide = 0, .textRow = 2, .textCol = 8, .text = "Sorting...."};

int ShowPreparing() {
  DisableMenuBar();
  const ColourScheme& c = Shell().colours;
  const int attr = MakeAttr(c.barBackground, c.barForeground);
  return ShowNotice(kPreparingNotice, attr, attr);
}

void Finish(int notice, const RecordTable& rows, const BrowseLayout& layout) {
  CloseNotice(notice);
  RunBrowseList(rows, layout);
  EnableMenuBar();
  WriteCollectionStatus("F1=Help  F2=Keys  PgUp/PgDn=Next");
}

}  // namespace

void BrowseAlbums() {
  const int notice = ShowPreparing();
  Finish(notice, AudioLists().albums, {kAlbumHeadings, kAlbumColumns, kBrowseStatus});
}

void BrowseSongs() {
  const int notice = ShowPreparing();
  Finish(notice, SongRowsByTitle(), {kSongHeadings, kSongColumns, kBrowseStatus});
}

}  // namespace tally
