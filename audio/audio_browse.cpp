#include "audio/audio_browse.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "audio/audio_choices.h"
#include "audio/audio_lists.h"
#include "collection/browse_list.h"
#include "collection/collection_status.h"
#include "collection/record_table.h"
#include "fields/field_text.h"
#include "shell/services/shell_state.h"
#include "ui/kit.h"

namespace tally {
namespace {

#pragma pack(push, 1)
// One row of the song list: the first 25 characters of each.
struct SongRow {
  char songTitle[25];
  char artist[25];
  char title[25];
};
#pragma pack(pop)
static_assert(sizeof(SongRow) == 75);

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

// The "Sorting...." notice while a list is prepared; its window.
int ShowPreparing() {
  DisableMenuBar();
  const int w = NextFreeWindow();
  if (w == 0) return 0;
  const ColourScheme& c = Shell().colours;
  CreateWindow(w, 5, 25, MakeAttr(c.barBackground, c.barForeground), 1, 0, 0, 0);
  PrintAt(2, 8, MakeAttr(c.barBackground, c.barForeground), "Sorting....");
  ShowWindow(w, 0, 0, 5, 25);
  UpdateScreen();
  return w;
}

void Finish(int notice, const RecordTable& rows, const BrowseLayout& layout) {
  if (notice != 0) CloseWindow(notice);
  RunBrowseList(rows, layout);
  EnableMenuBar();
  WriteCollectionStatus("F1=Help  F2=Keys  PgUp/PgDn=Next", 46);
}

}  // namespace

void BrowseAlbums() {
  const int notice = ShowPreparing();
  Finish(notice, AudioLists().albums, {kAlbumHeadings, kAlbumColumns, kBrowseStatus, 47});
}

// The song list itself keeps its album order: the rows are a copy.
void BrowseSongs() {
  const int notice = ShowPreparing();
  const AudioListsState& a = AudioLists();
  const std::unordered_map<int, int> byNumber = AlbumPositionsByNumber();
  std::vector<SongRow> rows(static_cast<std::size_t>(a.songCount));
  for (int s = 1; s <= a.songCount; ++s) {
    SongRow& r = rows[static_cast<std::size_t>(s - 1)];
    std::memcpy(r.songTitle, a.songs[s].songTitle, sizeof r.songTitle);
    std::memset(r.artist, ' ', sizeof r.artist);
    std::memset(r.title, ' ', sizeof r.title);
    const auto found = byNumber.find(a.songs[s].albumNumber);
    if (found != byNumber.end()) {
      std::memcpy(r.artist, AlbumAt(found->second).artist, sizeof r.artist);
      std::memcpy(r.title, AlbumAt(found->second).title, sizeof r.title);
    }
  }
  std::stable_sort(rows.begin(), rows.end(), [](const SongRow& x, const SongRow& y) {
    return CompareFieldText(x.songTitle, y.songTitle, sizeof x.songTitle) < 0;
  });
  RecordTable table = CreateRecordTable(sizeof(SongRow), std::max(1, a.songCount));
  if (!rows.empty()) std::memcpy(SlotBytes(table, 1), rows.data(), rows.size() * sizeof(SongRow));
  table.count = a.songCount;
  Finish(notice, table, {kSongHeadings, kSongColumns, kBrowseStatus, 47});
}

}  // namespace tally
