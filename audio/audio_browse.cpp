#include "audio/audio_browse.h"

#include "audio/audio_lists.h"
#include "audio/audio_tables.h"
#include "audio/song_rows.h"
#include "collection/browse_list.h"
#include "collection/collection_screen.h"
#include "collection/notice.h"
#include "shell/services/shell_state.h"
#include "ui/kit.h"

namespace tally {
namespace {

// While a list is prepared, in the list colours.
constexpr NoticeLayout kPreparingNotice{
    .rows = 5,
    .cols = 25,
    .frameType = frame::Single,
    .shadowSide = shadow::None,
    .textRow = 2,
    .textCol = 8,
    .text = "Sorting...."};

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
  const int album = Finish(notice, AudioLists().albums, kAudioAlbumBrowse);
  if (album != 0) ShowChosenCollectionRecord(album);
}

void BrowseSongs() {
  const int notice = ShowPreparing();
  const RecordTable rows = SongRowsByTitle();
  const int row = Finish(notice, rows, kAudioSongBrowse);
  // The song's album; a song whose album is gone leaves the form as it was.
  const int album = row != 0 ? SlotAs<SongRow>(rows, row).album : 0;
  if (album != 0) ShowChosenCollectionRecord(album);
}

}  // namespace tally
