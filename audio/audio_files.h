#pragma once
// AUDIOFLE.TLD and AUDIOSNG.TLD: loaded whole on entering AudioFile, saved
// whole on leaving, always as a pair.
#include <cstdint>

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

// The entry of the AudioFile screen: LoadAudioFiles with its failures
// through the error handler. False when the screen must not open (the load
// failed, or the files hold more records than the lists: the "full" text is
// shown); the lists are then empty.
bool LoadAudioFilesForScreen();

// The save, for the screen's one save path. Nothing is written of a file
// that already holds what it would get: the albums compared without their
// form status word, which means nothing on disk. The write puts both new
// files in place under the marker, or neither; a failed step throws its
// Failure with both old files in place and the lists as they were.
bool AudioFilesUnchanged();
std::uint64_t AudioFilesBytesNeeded();
void WriteAudioFiles();

// Completes a save that was interrupted after both new files were written,
// or removes the pieces of one that was not; run before every load and save.
void FinishInterruptedAudioSave();

}  // namespace tally
