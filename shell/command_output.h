#pragma once
// What the command line's outputs (--summary, --report) share: where the
// bytes go, the lock of the collection they read, and the user's locale.
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/collection_lock.h"

namespace tally {

// FILE as given on the command line: none or "-" is standard output.
std::optional<std::string> OutputFileArgument(const std::string& arg);

// Writes bytes to the file (replaced only once all of them are on disk, so
// a failure leaves the old file as it was; a FIFO or a device is written as
// it is) or, without one, to out. A file
// that is one of the program's own (a data file, TALLY.HLP, the program...)
// is refused. False when they could not be written; the message is then on err.
bool WriteCommandOutput(const std::optional<std::string>& file, std::string_view bytes, std::ostream& out,
                        std::ostream& err);

// "FILE: That is a data file." when an output to `file` (as typed on the
// command line) would overwrite one of the program's own files; else "".
std::string OwnOutputFileFault(const std::string& file);

// Takes the lock of the collection whose data file is `dataFile`; when
// another program holds it, says so on err (naming the collection as its
// menu does) and gives false.
bool LockForOutput(CollectionLock& lock, const char* dataFile, const char* collectionName, std::ostream& err);

}  // namespace tally
