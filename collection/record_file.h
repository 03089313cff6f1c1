#pragma once
// A collection's record file: a plain run of fixed-length records with no
// header, read whole into the RecordTable on entry and written whole on
// leaving. The save never writes the data file in place: every record goes
// to the temporary file beside it, which is flushed to disk and renamed over
// the data file, so a kill, a power cut or a full disk leaves the old file
// or the new one, never a mix.
//
//   const RecordFile kFile{.dataFile = "VIDEOFLE.TLD", .tempFile = "TEMP.VID",
//                          .fullMessage = "ZevavOdor database is full."};
//   if (LoadRecordTable(table, kFile) == LoadResult::TooManyRecords) -> back to the menu
//   ... on leaving:  if (SaveRecordTable(table, kFile) == SaveResult::StayOnScreen) keep going
#include <cstdint>

#include "collection/record_table.h"
#include "platform/dos_files.h"
#include "platform/failure.h"
#include "shell/services/error_handler.h"
#include "shell/services/standard_dialog.h"

namespace tally {

struct RecordFile {
  const char* dataFile;
  const char* tempFile;
  const char* fullMessage;  // the collection's "database is full" text
};

// The records a file of `length` bytes holds: rounded to the nearest whole.
int RecordsInLength(std::uint64_t length, int recordSize);

enum class LoadResult { Loaded, TooManyRecords };

// Missing file: created empty. Slots 1..n from the file, count = n (at least
// 1, so an empty collection shows one empty record), a partial last record
// filled with zero bytes. A file of more records than the table holds is
// not read at all and stays untouched: the caller shows its full message
// (ShowDatabaseFull) and does not open the screen. Throws Failure.
LoadResult LoadRecordTable(RecordTable& table, const RecordFile& file);

// The entry of a collection screen: the table created and loaded, a failure
// through the error handler for `area`. False when the screen must not open
// (the load failed and the user went on or cancelled, or the file holds more
// records than the table: its full message is shown); the table is then
// released, since leaving would save a table not read whole over the file.
bool LoadTableForScreen(RecordTable& table, int recordSize, int capacity, const RecordFile& file,
                        int area);

// The save step alone, for a caller that handles failures itself: slots
// 1..count to the temporary file, fsync, rename over the data file. On a
// failure the temporary file is removed, the data file is as it was, and
// the Failure is thrown on.
void WriteRecordTable(const RecordTable& table, const RecordFile& file);

// The file already holds exactly the records a save would write. False when
// it is missing; a file that cannot be read throws Failure.
bool FileHoldsTable(const RecordFile& file, const RecordTable& table);

enum class SaveResult {
  Saved,         // or nothing to write: the files already held it
  StayOnScreen,  // cancelled in a dialog: the table is in memory, leaving again saves
  NotSaved,      // "Continue" in the error handler: the old files are kept as they were
};

// The save a leave command runs, over files that say whether they already
// hold what it would write (`unchanged()`), the room it needs
// (`bytesNeeded()`) and how to write it (`write()`, which throws Failure with
// the old files in place). Nothing is written when they are unchanged (or
// when that cannot be read, the write is tried). Too little free space for
// the new files gives the disk-full dialog (Retry checks again, Cancel stays
// on the screen); a failed write goes to the error handler, where Retry
// repeats it, Cancel resumes the screen with its table (ResumeRequest) and
// Continue gives NotSaved.
template <class Files>
SaveResult SaveWithDialogs(const Files& files) {
  bool unchanged = false;
  try {
    unchanged = files.unchanged();
  } catch (const Failure&) {
  }
  if (unchanged) return SaveResult::Saved;
  for (;;) {
    bool room = true;
    if (!Attempt([&] { room = files.bytesNeeded() <= DiskFree(0); })) room = true;  // Continue: try the write
    if (!room) {
      const int answer = StandardDialog(" Disk Full. Enter another disk to save data. ", "Retry", "R",
                                        "Cancel", "C");
      if (answer == 1) continue;
      return SaveResult::StayOnScreen;
    }
    return Attempt([&] { files.write(); }) ? SaveResult::Saved : SaveResult::NotSaved;
  }
}

// A hang-up or termination signal: saved as leaving would, with no dialog
// (none can be answered any more). False when the save failed; the old
// files are then as they were.
template <class Files>
bool SaveQuietly(const Files& files) noexcept {
  try {
    if (!files.unchanged()) files.write();
    return true;
  } catch (...) {
    return false;
  }
}

// SaveWithDialogs and SaveQuietly of one table to its record file.
SaveResult SaveRecordTable(const RecordTable& table, const RecordFile& file);
bool SaveRecordTableQuietly(const RecordTable& table, const RecordFile& file) noexcept;

// The "database is full" dialog with its single OK.
void ShowDatabaseFull(const RecordFile& file);

}  // namespace tally
