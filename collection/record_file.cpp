/*
 * Moves a whole record table between memory and its data file. LoadTableForScreen creates the
 * table, runs LoadRecordTable under the error handler and releases the table again when the load
 * fails or is refused. On leaving, SaveRecordTable and SaveRecordTableQuietly wrap table and file
 * in TableFiles, through which the shared save templates compare, measure and write.
 */
#include "collection/record_file.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "platform/failure.h"
#include "platform/save_in_progress.h"
#include "shell/services/error_handler.h"
#include "shell/services/standard_dialog.h"

namespace tally {

int RecordsInLength(std::uint64_t length, int recordSize) {
  const auto size = static_cast<std::uint64_t>(recordSize);
  // Adding half a record rounds to the nearest: with 100-byte records, 149 bytes give 1 and 150
  // give 2. The cap below keeps a huge length from overflowing int.
  const std::uint64_t n = (length + size / 2) / size;
  return n > 0x7fffffff ? 0x7fffffff : static_cast<int>(n);
}

LoadResult LoadRecordTable(RecordTable& table, const RecordFile& file) {
  DosFile in(file.dataFile, DosFile::Mode::ReadWrite);
  const std::uint64_t length = in.length();
  const int n = RecordsInLength(length, table.recordSize);
  if (n > table.capacity) return LoadResult::TooManyRecords;
  // Rounding up can ask for more than the file holds: 150 bytes of 100-byte records make n 2, and
  // the missing 50 bytes stay zero from here.
  std::memset(table.slots.data(), 0, table.slots.size());
  const std::size_t bytes = static_cast<std::size_t>(n) * static_cast<std::size_t>(table.recordSize);
  // A longer tail than the rounding counts (a part of a record under half) is not read.
  in.readAt(0, SlotBytes(table, 1), bytes);
  in.close();
  table.count = n > 0 ? n : 1;
  table.current = 1;
  return LoadResult::Loaded;
}

void WriteRecordTable(const RecordTable& table, const RecordFile& file) {
  const SaveInProgress saving;
  // Outside the try and ahead of it, so a refusal leaves before the temporary file is created.
  RefuseReadOnlyFile(file.dataFile);
  try {
    DosFile out(file.tempFile, DosFile::Mode::Create);
    const std::size_t bytes =
        static_cast<std::size_t>(table.count) * static_cast<std::size_t>(table.recordSize);
    if (bytes > 0) out.writeAt(0, SlotBytes(table, 1), bytes);
    out.close();
    ReplaceFile(file.tempFile, file.dataFile);
  } catch (...) {
    // A Failure while cleaning up is dropped so that the final throw still carries the one that
    // stopped the save.
    try {
      if (FileExists(file.tempFile)) DeleteFile(file.tempFile);
    } catch (const Failure&) {
    }
    throw;
  }
}

bool FileHoldsTable(const RecordFile& file, const RecordTable& table) {
  if (!FileExists(file.dataFile)) return false;
  const std::vector<std::uint8_t> old = ReadWholeFile(file.dataFile);
  const std::size_t bytes = static_cast<std::size_t>(table.count) * static_cast<std::size_t>(table.recordSize);
  return old.size() == bytes && (bytes == 0 || std::memcmp(old.data(), SlotBytes(table, 1), bytes) == 0);
}

namespace {

struct TableFiles {
  const RecordTable& table;
  const RecordFile& file;
  bool unchanged() const { return FileHoldsTable(file, table); }
  // The new file is built beside the old one, so the whole of it must fit.
  std::uint64_t bytesNeeded() const {
    return static_cast<std::uint64_t>(table.count) * static_cast<std::uint64_t>(table.recordSize);
  }
  void write() const { WriteRecordTable(table, file); }
};

}  // namespace

SaveResult SaveRecordTable(const RecordTable& table, const RecordFile& file) {
  return SaveWithDialogs(TableFiles{table, file});
}

bool SaveRecordTableQuietly(const RecordTable& table, const RecordFile& file) noexcept {
  return SaveQuietly(TableFiles{table, file});
}

void ShowDatabaseFull(const RecordFile& file) { StandardDialog(file.fullMessage); }

bool LoadTableForScreen(RecordTable& table, int recordSize, int capacity, const RecordFile& file,
                        int area) {
  table = CreateRecordTable(recordSize, capacity);
  LoadResult result = LoadResult::Loaded;
  bool loaded = false;
  try {
    loaded = Attempt([&] { result = LoadRecordTable(table, file); });
  } catch (const ResumeRequest& r) {
    // A resume request for this area leaves loaded false, so the table is released below; one for
    // another area passes to an outer handler.
    if (r.area != area) throw;
  }
  if (loaded && result == LoadResult::TooManyRecords) ShowDatabaseFull(file);
  if (!loaded || result != LoadResult::Loaded) {
    ReleaseRecordTable(table);
    return false;
  }
  return true;
}

}  // namespace tally
