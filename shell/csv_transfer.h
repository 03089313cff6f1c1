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

// The header and one row per stored record, in file order. A missing data
// file is an empty collection; nothing is written. Throws Failure.
std::string ExportCollection(CsvCollection which);

struct CsvImport {
  int added = 0;
  std::string error;  // "row 3, field year: ..."; empty when the rows were added
};
// Checks every row, then appends them all to the data file through the
// collection's own save (a temporary file renamed over it), or refuses the
// whole file and writes nothing. Throws Failure when a file cannot be used.
CsvImport ImportCollection(CsvCollection which, std::string_view csv);

// tally --export KIND [FILE] and tally --import KIND FILE (args from the
// option on): each holds the collection's lock while it works, and refuses
// while another program holds it. The exit status: 0 done, 1 refused or
// failed (the message on err), 2 a usage fault.
int RunCsvExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunCsvImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tally
