/*
 * Describes albums and songs to the shared sorting, searching, browsing and report code through
 * constant tables, so that code needs no knowledge of the records. A sort key passes through
 * ValidAudioSortKey before it picks a row of the key table, and SortAlbums hands that row to the
 * exchange sort. StartsNewGroup is the counterpart for printed lists: it must follow the same key
 * order to put gaps in the right places.
 */
#include "audio/audio_tables.h"

#include <cstddef>

#include "audio/audio_choices.h"
#include "audio/audio_files.h"
#include "audio/audio_lists.h"
#include "audio/song_rows.h"
#include "collection/exchange_sort.h"
#include "fields/field.h"
#include "resources/resource_ids.h"

namespace tally {
namespace {

// Whole fields, used for sorting and searching; the browse columns use shortened references of
// their own.
constexpr FieldRef kTitle = TALLY_FIELD_REF(AudioRecord, title);
constexpr FieldRef kArtist = TALLY_FIELD_REF(AudioRecord, artist);

// Index 0 sorts as Title.
constexpr SortKey kKeys[kAudioSortKeys + 1] = {
    {{kTitle}, 1},
    {{kTitle}, 1},
    {{kArtist, kTitle}, 2},
    {{TALLY_FIELD_REF(AudioRecord, format), kArtist, kTitle}, 3},
    {{TALLY_FIELD_REF(AudioRecord, year), kArtist, kTitle}, 3},
    {{TALLY_FIELD_REF(AudioRecord, category), kArtist, kTitle}, 3},
};

// Unsigned, so that characters above 127 rank after the letters whatever the sign of plain char.
unsigned char First(const char* text) { return static_cast<unsigned char>(text[0]); }

// The memo is searched as well, so a match may lie in text that the browse list doesn't show.
constexpr FieldRef kAlbumSearchFields[] = {kTitle, kArtist, TALLY_FIELD_REF(AudioRecord, producer),
                                           TALLY_FIELD_REF(AudioRecord, memo)};
constexpr FieldRef kSongSearchFields[] = {TALLY_FIELD_REF(SongRecord, songTitle)};

constexpr const char* kBrowseStatus = "\x18\x19=Next  Home=First  End=Last  Esc=Cancel";

// The positions must agree with kAlbumColumns: a 25-character column and one blank lead from 2 to
// 28, and from there to 54.
constexpr BrowseHeading kAlbumHeadings[] = {{2, "Title"}, {28, "Artist"}, {54, "Category    Format"}};
// The first 25 characters of the title and of the artist.
constexpr FieldRef kTitle25{.offset = offsetof(AudioRecord, title), .width = 25, .kind = FieldKind::Text};
constexpr FieldRef kArtist25{.offset = offsetof(AudioRecord, artist), .width = 25, .kind = FieldKind::Text};
// The last column shows two choice fields side by side, category and then format, each as text
// from its own list; this is why one heading covers both.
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
// These fields belong to SongRow, not SongRecord: a row already carries its album's artist and
// title beside the song title.
constexpr BrowseColumn kSongColumns[] = {{.col = 2, .field = TALLY_FIELD_REF(SongRow, songTitle)},
                                         {.col = 28, .field = TALLY_FIELD_REF(SongRow, artist)},
                                         {.col = 54, .field = TALLY_FIELD_REF(SongRow, title)}};

// Default names "AUDIOn.LST", "SONGn.LST", "AUDIOn.RPT"; a name typed
// without extension gets ".TLY".
constexpr ReportRules AudioReportRules(const char* prefix, const char* extension, const char* title) {
  // The three reports differ only in name prefix, extension and title; a change to anything else
  // here affects all of them.
  return {.namePrefix = prefix,
          .lastNameNumber = 98,
          .defaultExtension = extension,
          .addedExtension = ".TLY",
          .alwaysRebuildName = false,
          .cancelExistingReturnsToForm = true,
          .printingNotice = nullptr,
          .title = title};
}

}  // namespace

const RecordFile kAlbumFile{.dataFile = kAlbumFileName,
                            .tempFile = kAlbumTempName,
                            .fullMessage = "AudioFile database is full."};
// Sort sorts, Keep Order takes the key for the headings alone; Esc leaves it.
const SortDialogLayout kAudioSortDialog{.screen = kAlbumSortScreen,
                                        .form = kAlbumSortForm,
                                        .rows = 12,
                                        .cols = 30,
                                        .cancelObject = 0,
                                        .helpObject = 0,
                                        .keepOrderButton = true};
const BrowseLayout kAudioAlbumBrowse{.headings = kAlbumHeadings,
                                     .columns = kAlbumColumns,
                                     .statusText = kBrowseStatus,
                                     .helpPage = kAudioBrowseAlbumsHelpPage,
                                     .headingsInBarColours = true};
const BrowseLayout kAudioSongBrowse{.headings = kSongHeadings,
                                    .columns = kSongColumns,
                                    .statusText = kBrowseStatus,
                                    .helpPage = kAudioBrowseSongsHelpPage,
                                    .headingsInBarColours = true};
// Shares its prefix with the full report; the extension alone keeps their default names apart.
const ReportRules kTitleListRules = AudioReportRules("AUDIO", ".LST", "AudioFile Title List");
const ReportRules kSongListRules = AudioReportRules("SONG", ".LST", "AudioFile Song List");
const ReportRules kFullReportRules = AudioReportRules("AUDIO", ".RPT", "AudioFile Report");

// 5 stays 5, while 6 and -1 both become 0.
int ValidAudioSortKey(int key) { return key >= 1 && key <= kAudioSortKeys ? key : 0; }

std::span<const FieldRef> AudioAlbumSearchFields() { return kAlbumSearchFields; }
std::span<const FieldRef> AudioSongSearchFields() { return kSongSearchFields; }

// The check keeps the index inside the table, which has one row more than there are keys: key 9
// becomes 0 and gives the Title order.
const SortKey& AudioSortKeyFields(int key) { return kKeys[ValidAudioSortKey(key)]; }

// Moves albums only. Songs refer to their album by number, not by position, so they still belong
// to the right one afterwards.
void SortAlbums(int key) { SortRecordTable(AudioLists().albums, AudioSortKeyFields(key)); }

// Expects neighbours in ascending order of the key; where the value falls, as it can after Keep
// Order, no group starts. Text keys compare first characters only. By year, 1987 to 1994 stays in
// one group since both begin with "1", while 1999 to 2001 starts a new one. Format and category
// compare their whole values.
bool StartsNewGroup(const AudioRecord& album, const AudioRecord& next, int key) {
  switch (key) {
    case audio_key::Artist: return First(next.artist) > First(album.artist);
    case audio_key::Format: return album.format < next.format;
    case audio_key::Year: return First(next.year) > First(album.year);
    case audio_key::Category: return album.category < next.category;
    // Takes in Title, 0 and unknown keys, in line with the sort, which treats them as Title too.
    default: return First(next.title) > First(album.title);
  }
}

}  // namespace tally
