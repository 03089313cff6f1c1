#pragma once
// A collection's record file: a plain run of fixed-length records with no
// header, read whole into the RecordTable on entry and written whole on
// leaving. The save never writes the data file in place: every record goes
// to the temporary file beside it, which is flushed to disk and renamed over
// the data file, so a kill, a power cut or a full disk leaves the old file
// or the new one, never a mix.
//
//   const RecordFile kFile{"VIDEOFLE.TLD", "TEMP.VID", "ZevavOdor database is full."};
//   if (LoadRecordTable(table, kFile) == LoadResult::TooManyRecords) -> back to the menu
//   ... on leaving:  if (SaveRecordTable(table, kFile) == SaveResult::StayOnScreen) keep going
#include <cstdint>

#include "collection/record_table.h"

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

enum class SaveResult {
  Saved,
  StayOnScreen,  // cancelled in a dialog: the table is in memory, leaving again saves
  NotSaved,      // "Continue" in the error handler: the old file is kept as it was
};

// The save a collection's leave command runs: too little free space for the
// new file gives the disk-full dialog (Retry checks again, Cancel stays on
// the screen); a failed write goes to the error handler, where Retry repeats
// the whole save, Cancel resumes the screen with its table (ResumeRequest)
// and Continue gives NotSaved.
SaveResult SaveRecordTable(const RecordTable& table, const RecordFile& file);

// A hang-up or termination signal: save as leaving would, with no dialog
// (none can be answered any more). False when the save failed; the old file
// is then as it was.
bool SaveRecordTableQuietly(const RecordTable& table, const RecordFile& file) noexcept;

// The "database is full" dialog with its single OK.
void ShowDatabaseFull(const RecordFile& file);

}  // namespace tally
