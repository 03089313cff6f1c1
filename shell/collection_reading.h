#pragma once
// The data files of the current directory read for the command line's
// outputs as the collection screens read them: records counted by the
// file's length rounded to whole records, a short last record filled with
// zero bytes, and an AudioFile save that was interrupted completed first.
// Nothing else is written: a missing file reads as an empty one and is not
// made. The caller holds the collection's lock (platform/collection_lock.h).
// Throws Failure when a file cannot be read, or holds more records than the
// collection's screen opens (code 7, with the collection's full message).
#include "collection/record_table.h"

namespace tally {

// As the screens load them: slots 1..count, count at least 1 (an empty
// collection shows one empty record).
RecordTable ReadVideoTable();
RecordTable ReadInventoryTable();
// Into AudioLists(): the albums in file order, the songs as saved.
void ReadAudioLists();

}  // namespace tally
