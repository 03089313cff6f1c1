#pragma once
// AUDIOFLE.TLD and AUDIOSNG.TLD: loaded whole on entering AudioFile, saved
// whole on leaving, always as a pair.
#include "platform/program_files.h"

namespace tally {

// The new files are written beside the old ones; the marker exists only
// while both are complete and not yet both in place.
inline constexpr const char* kAlbumFileName = kAudioFilePair.members[1].dataFile;
inline constexpr const char* kSongFileName = kAudioFilePair.members[0].dataFile;
inline constexpr const char* kAlbumTempName = kAudioFilePair.members[1].tempFile;
inline constexpr const char* kSongTempName = kAudioFilePair.members[0].tempFile;
inline constexpr const char* kSaveMarkerName = kAudioFilePair.marker;

enum class AudioLoad { Loaded, TooManyRecords };

// Fills both lists (absent files are created empty). Files with more records
// than the lists hold are left untouched and nothing is loaded.
AudioLoad LoadAudioFiles();

// Writes both files and empties the lists. False when the user cancelled at
// the disk-full dialog: the lists and both files are as they were. A failed
// step throws its Failure with both old files in place.
bool SaveAudioFiles();

// Completes a save that was interrupted after both new files were written,
// or removes the pieces of one that was not; run before every load and save.
void FinishInterruptedAudioSave();

}  // namespace tally
