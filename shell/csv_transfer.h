#pragma once
// A collection's data file of the current directory as CSV and back:
// tally --export and --import.
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tally {

enum class CsvCollection { Video, Audio, Songs, Inventory };

// "video", "audio", "songs", "inventory".
std::optional<CsvCollection> CsvCollectionNamed(std::string_view name);

// The header and one row per stored record, in file order, as one text. A
// missing data file is an empty collection; nothing is written. An AudioFile
// save that was interrupted is completed first. Throws Failure.
std::string ExportCollection(CsvCollection which);

enum class CsvImportMode {
  Append,   // the rows join the records there
  Replace,  // the rows take the place of the records there
};
// The CSV text of an import, read in pieces of any size: from a descriptor
// (a file, a pipe, standard input) or from memory.
struct CsvInput {
  int fd = -1;            // read until its end when >= 0
  std::string_view text;  // else this
};
struct CsvImport {
  int added = 0;
  int replaced = 0;   // the records there before, in Replace mode
  std::string error;  // "row 3, field year: ..."; empty when the rows were taken
};
// Checks each row as it is read, stopping at the first that is wrong or
// would not fit, then writes them all through the collection's own save (a
// temporary file renamed over it), or refuses the whole file and writes
// nothing. Memory stays bounded by the collection's capacity, however long
// the input. A data file this user may not write is refused as its screen
// would. Throws Failure when a file cannot be used.
CsvImport ImportCollection(CsvCollection which, const CsvInput& input,
                           CsvImportMode mode = CsvImportMode::Append);
inline CsvImport ImportCollection(CsvCollection which, std::string_view csv,
                                  CsvImportMode mode = CsvImportMode::Append) {
  return ImportCollection(which, CsvInput{.text = csv}, mode);
}

// tally --export KIND [FILE] and tally --import [--replace] KIND FILE (args
// from the option on). FILE "-" is standard output (input); an export goes
// to any writable target: a file (replaced in one step), a pipe, a FIFO, a
// device. Each command holds the collection's lock while it works, and
// refuses while another program holds it. The exit status: 0 done, 1
// refused or failed (the message on err), 2 a usage fault.
int RunCsvExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunCsvImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tally
