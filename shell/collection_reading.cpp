/*
 * Loads the data files into memory tables. ReadRecords does the work for each of them: it counts
 * the records, checks the capacity and copies the bytes, and a missing file counts as none. The
 * audio lists are shared state, so ReadAudioLists finishes an interrupted save, clears them and
 * only then fills them.
 */
#include "shell/collection_reading.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "audio/audio_files.h"
#include "audio/audio_lists.h"
#include "audio/audio_tables.h"
#include "collection/record_file.h"
#include "inventory/inventory_record.h"
#include "inventory/inventory_tables.h"
#include "platform/dos_files.h"
#include "platform/failure.h"
#include "video/video_record.h"
#include "video/video_tables.h"

namespace tally {
namespace {

// Records into `slots` (record 1 first); how many the file holds.
int ReadRecords(const char* name, int recordSize, int capacity, unsigned char* slots, const char* fullMessage) {
  if (!FileExists(name)) return 0;
  const std::vector<std::uint8_t> bytes = ReadWholeFile(name);
  const int n = RecordsInLength(bytes.size(), recordSize);
  // Checked before the copy, which would otherwise run past the last slot.
  if (n > capacity) throw Failure(code::OutOfMemory, std::string(name) + ": " + fullMessage);
  const std::size_t whole = static_cast<std::size_t>(n) * static_cast<std::size_t>(recordSize);
  // The smaller size wins: if 250 bytes count as three records of 100, only 250 are copied and the
  // rest of the third slot keeps its earlier content.
  if (n > 0) std::memcpy(slots, bytes.data(), std::min(bytes.size(), whole));
  return n;
}

RecordTable ReadTable(int recordSize, int capacity, const RecordFile& file) {
  RecordTable table = CreateRecordTable(recordSize, capacity);
  table.count = std::max(1, ReadRecords(file.dataFile, recordSize, capacity, SlotBytes(table, 1), file.fullMessage));
  return table;
}

}  // namespace

RecordTable ReadVideoTable() { return ReadTable(sizeof(VideoRecord), kVideoCapacity, kVideoFile); }

RecordTable ReadInventoryTable() {
  return ReadTable(sizeof(InventoryRecord), kInventoryCapacity, kInventoryFile);
}

void ReadAudioLists() {
  // Only when there is something to complete: it writes.
  if (FileExists(kSaveMarkerName) || FileExists(kAlbumTempName) || FileExists(kSongTempName))
    FinishInterruptedAudioSave();
  // Needed because ReadRecords leaves slots beyond the file's data untouched.
  ClearAudioLists();
  AudioListsState& a = AudioLists();
  a.albums.count = ReadRecords(kAlbumFile.dataFile, sizeof(AudioRecord), kAlbumCapacity, SlotBytes(a.albums, 1),
                               kAlbumFile.fullMessage);
  a.songs.count = ReadRecords(kSongFileName, sizeof(SongRecord), kSongCapacity, SlotBytes(a.songs, 1),
                              "AudioFile song list is full.");
}

}  // namespace tally
