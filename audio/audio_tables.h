#pragma once
// AudioFile's constant tables: its album file, the five orders of the album
// list and the tests the lists' group gaps use, the fields its search looks
// at, its two browse lists' columns, its sort dialog and the report rules of
// its three printed outputs.
#include <span>

#include "audio/audio_record.h"
#include "collection/browse_list.h"
#include "collection/record_file.h"
#include "collection/sort_dialog.h"
#include "output/report_channel.h"

namespace tally {

struct SortKey;

// The collection as the menus, dialogs and messages name it.
inline constexpr const char* kAudioName = "AudioFile";

// The album file, for its "full" text; the songs' file goes with it as a pair.
extern const RecordFile kAlbumFile;
extern const SortDialogLayout kAudioSortDialog;
extern const BrowseLayout kAudioAlbumBrowse;
extern const BrowseLayout kAudioSongBrowse;  // over SongRowsByTitle's rows
extern const ReportRules kTitleListRules;
extern const ReportRules kSongListRules;
extern const ReportRules kFullReportRules;

inline constexpr int kAudioSortKeys = 5;  // 1 Title .. 5 Category

// The sort keys as the sort dialog and AudioSortKeys list them.
namespace audio_key {
inline constexpr int Title = 1, Artist = 2, Format = 3, Year = 4, Category = 5;
}

// Searched in this order: the albums' fields, then the song titles.
std::span<const FieldRef> AudioAlbumSearchFields();
std::span<const FieldRef> AudioSongSearchFields();

// A key outside 1..5 counts as 0 (none chosen).
int ValidAudioSortKey(int key);
// The fields of a key (0 taken as 1), in their order of comparison.
const SortKey& AudioSortKeyFields(int key);
// The exchange sort of positions 1..count by `key` (0 taken as 1).
void SortAlbums(int key);
// Whether `next` starts a new group after `album` in a list sorted by `key`.
bool StartsNewGroup(const AudioRecord& album, const AudioRecord& next, int key);

}  // namespace tally
