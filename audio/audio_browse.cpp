#include "audio/audio_browse.h"

#include "audio/audio_choices.h"
#include "audio/audio_lists.h"
#include "audio/song_rows.h"
#include "collection/browse_list.h"
#include "collection/collection_screen.h"
#include "collection/notice.h"
#include "resources/resource_ids.h"
#include "shell/services/shell_state.h"
#include "ui/kit.h"

namespace tally {
namespace {

constexpr const char* kBrowseStatus = "\x18\x19=Next  Home=First  End=Last  Esc=Cancel";

constexpr BrowseHeading kAlbumHeadings[] = {{2, "Title"}, {28, "Artist"}, {54, "Category    Format"}};
// The first 25 characters of the title and of the artist.
constexpr FieldRef kTitle25{.offset = offsetof(AudioRecord, title), .width = 25, .kind = FieldKind::Text};
constexpr FieldRef kArtist25{.offset = offsetof(AudioRecord, artist), .width = 25, .kind = FieldKind::Text};
constexpr BrowseColumn kAlbumColumns[] = {
    {.col = 2, .field = kTitle25},
    {.col = 28, .field = kArtist25},
    {.col = 54,
     .field = TALLY_FIELD_REF(AudioRecord, category),
     .show = ColumnShow::TwoChoices,
     .list = AudioCategories,
     .thenField = TALLY_FIELD_REF(AudioRecord, format),
     .then = AudioFormats}};

constexpr BrowseHeading kSongHeadings[] = {{2, "Song Title"}, {28, "Artist"}, {54, "Title"}};
constexpr BrowseColumn kSongColumns[] = {{.col = 2, .field = TALLY_FIELD_REF(SongRow, songTitle)},
                                         {.col = 28, .field = TALLY_FIELD_REF(SongRow, artist)},
                                         {.col = 54, .field = TALLY_FIELD_REF(SongRow, title)}};

// While a list is prepared, in the list colours.
constexpr NoticeLayout kPreparingNotice{
    .rows = 5, .cols = 25, .frameType = 1, .shadowSide = 0, .textRow = 2, .textCol = 8, .text = "Sorting...."};

int ShowPreparing() {
  DisableMenuBar();
  const ColourScheme& c = Shell().colours;
  const int attr = MakeAttr(c.barBackground, c.barForeground);
  return ShowNotice(kPreparingNotice, attr, attr);
}

// The slot chosen in the list, 0 after Esc.
int Finish(int notice, const RecordTable& rows, const BrowseLayout& layout) {
  CloseNotice(notice);
  return RunBrowseList(rows, layout);
}

}  // namespace

void BrowseAlbums() {
  const int notice = ShowPreparing();
  const int album = Finish(notice, AudioLists().albums,
                           {.headings = kAlbumHeadings,
                            .columns = kAlbumColumns,
                            .statusText = kBrowseStatus,
                            .helpPage = kAudioBrowseAlbumsHelpPage,
                            .headingsInBarColours = true});
  if (album != 0) ShowChosenCollectionRecord(album);
}

void BrowseSongs() {
  const int notice = ShowPreparing();
  const RecordTable rows = SongRowsByTitle();
  const int row = Finish(notice, rows,
                         {.headings = kSongHeadings,
                          .columns = kSongColumns,
                          .statusText = kBrowseStatus,
                          .helpPage = kAudioBrowseSongsHelpPage,
                          .headingsInBarColours = true});
  // The song's album; a song whose album is gone leaves the form as it was.
  const int album = row != 0 ? SlotAs<SongRow>(rows, row).album : 0;
  if (album != 0) ShowChosenCollectionRecord(album);
}

}  // namespace tally
