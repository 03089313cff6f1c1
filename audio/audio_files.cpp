// Loading and saving the album and song files as one pair.
#include "audio/audio_files.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "audio/audio_columns.h"
#include "audio/audio_lists.h"
#include "collection/record_file.h"
#include "platform/dos_files.h"
#include "platform/failure.h"
#include "platform/paired_save.h"
#include "platform/save_in_progress.h"
#include "shell/services/error_handler.h"
#include "shell/services/shell_state.h"
#include "shell/services/standard_dialog.h"

namespace tally {
namespace {

template <class Record>
int RecordsIn(const DosFile& f) {
  return RecordsInLength(f.length(), static_cast<int>(sizeof(Record)));
}

// Reads `count` records into slots 1..count; a short last record keeps the
// zero bytes it is missing.
template <class Record>
void ReadRecords(const DosFile& f, Record* slots, int count) {
  if (count > 0) f.readAt(0, slots + 1, static_cast<std::size_t>(count) * sizeof(Record));
}

void DeleteIfPresent(const char* name) {
  if (FileExists(name)) DeleteFile(name);
}

void DeleteQuietly(const char* name) noexcept {
  try {
    DeleteIfPresent(name);
  } catch (...) {
  }
}

void WriteFileImage(const char* name, const std::vector<char>& bytes) {
  DosFile f(name, DosFile::Mode::Create);
  if (!bytes.empty()) f.writeAt(0, bytes.data(), bytes.size());
  f.close();
}

bool SameAsFile(const char* name, const std::vector<char>& bytes) {
  if (!FileExists(name)) return false;
  const std::vector<std::uint8_t> old = ReadWholeFile(name);
  return old.size() == bytes.size() && (bytes.empty() || std::memcmp(old.data(), bytes.data(), bytes.size()) == 0);
}

std::vector<char> AlbumImage() {
  const char* first = reinterpret_cast<const char*>(&AlbumAt(1));
  return std::vector<char>(first, first + AlbumCount() * sizeof(AudioRecord));
}

// Songs with no album are not kept.
std::vector<char> SongImage() {
  std::vector<char> bytes;
  bytes.reserve(SongCount() * sizeof(SongRecord));
  for (const SongRecord& song : StoredSlots<SongRecord>(AudioLists().songs)) {
    if (!IsStoredSong(song)) continue;
    const char* p = reinterpret_cast<const char*>(&song);
    bytes.insert(bytes.end(), p, p + sizeof(SongRecord));
  }
  return bytes;
}

// The albums' status word is the form's and means nothing on disk: an album
// that differs only there is the same album.
bool SameAlbums(const std::vector<char>& albums) {
  if (!FileExists(kAlbumFileName)) return false;
  const std::vector<std::uint8_t> old = ReadWholeFile(kAlbumFileName);
  if (old.size() != albums.size()) return false;
  for (std::size_t at = 0; at < albums.size(); at += sizeof(AudioRecord)) {
    AudioRecord a, b;
    std::memcpy(&a, old.data() + at, sizeof a);
    std::memcpy(&b, albums.data() + at, sizeof b);
    a.formStatus = b.formStatus = 0;
    if (std::memcmp(&a, &b, sizeof a) != 0) return false;
  }
  return true;
}

}  // namespace

void FinishInterruptedAudioSave() { FinishInterruptedPairSave(kAudioFilePair); }

AudioLoad LoadAudioFiles() {
  FinishInterruptedAudioSave();
  // Each file opened once for its length and its records; an absent one is made empty.
  DosFile albumFile(kAlbumFileName, DosFile::Mode::ReadWrite);
  DosFile songFile(kSongFileName, DosFile::Mode::ReadWrite);
  const int albums = RecordsIn<AudioRecord>(albumFile);
  const int songs = RecordsIn<SongRecord>(songFile);
  ClearAudioLists();
  if (albums > kAlbumCapacity || songs > kSongCapacity) return AudioLoad::TooManyRecords;
  AudioListsState& a = AudioLists();
  ReadRecords(albumFile, &AlbumAt(0), albums);
  ReadRecords(songFile, &SongAt(0), songs);
  albumFile.close();
  songFile.close();
  a.albums.count = albums;
  a.songs.count = songs;
  for (int i = 1; i <= a.albums.count; ++i)
    if (AlbumAt(i).albumNumber > a.highestAlbumNumber) a.highestAlbumNumber = AlbumAt(i).albumNumber;
  return AudioLoad::Loaded;
}

bool LoadAudioFilesForScreen() {
  AudioLoad load = AudioLoad::TooManyRecords;
  bool read = false;
  try {
    read = Attempt([&] { load = LoadAudioFiles(); });
  } catch (const ResumeRequest& r) {
    if (r.area != area::AudioFile) throw;
  }
  if (read && load == AudioLoad::Loaded) return true;
  // Files the lists cannot hold are left as they are.
  if (read) StandardDialog("AudioFile database is full.");
  ClearAudioLists();
  return false;
}

bool AudioFilesUnchanged() {
  return SameAlbums(AlbumImage()) && SameAsFile(kSongFileName, SongImage());
}

std::uint64_t AudioFilesBytesNeeded() {
  const std::vector<char> albums = AlbumImage();
  const std::vector<char> songs = SongImage();
  return (SameAlbums(albums) ? 0 : albums.size()) + (SameAsFile(kSongFileName, songs) ? 0 : songs.size());
}

void WriteAudioFiles() {
  // Both files and the marker, as one save.
  const SaveInProgress saving;
  FinishInterruptedAudioSave();
  const std::vector<char> albums = AlbumImage();
  const std::vector<char> songs = SongImage();
  const bool albumsChanged = !SameAlbums(albums);
  const bool songsChanged = !SameAsFile(kSongFileName, songs);
  if (!albumsChanged && !songsChanged) return;
  // Both, before either is written: one refused half way would split the pair.
  RefuseReadOnlyFile(kAlbumFileName);
  RefuseReadOnlyFile(kSongFileName);
  bool committed = false;
  try {
    if (songsChanged) WriteFileImage(kSongTempName, songs);
    if (albumsChanged) WriteFileImage(kAlbumTempName, albums);
    SyncDirectoryOf(kSaveMarkerName);
    WriteFileImage(kSaveMarkerName, {'1'});
    SyncDirectoryOf(kSaveMarkerName);
    if (songsChanged) ReplaceFile(kSongTempName, kSongFileName);
    // From here the new songs are in place: the pair is completed, never
    // undone, by this save's retry or the next load.
    committed = songsChanged;
    if (albumsChanged) ReplaceFile(kAlbumTempName, kAlbumFileName);
    committed = true;
    DeleteFile(kSaveMarkerName);
    SyncDirectoryOf(kSaveMarkerName);
  } catch (...) {
    if (!committed) {
      DeleteQuietly(kSaveMarkerName);
      DeleteQuietly(kSongTempName);
      DeleteQuietly(kAlbumTempName);
    }
    throw;
  }
}

}  // namespace tally
