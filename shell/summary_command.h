#pragma once
// tally --summary inventory|video|audio [FILE]: the collection's summary
// (shell/value_summary.h) as text on standard output (no FILE, or "-") or
// in FILE, or as a PDF with drawn bars when FILE ends in ".pdf". Reads the
// data files under the collection's lock, as the screens do; writes only
// FILE. Exit status 0 done, 1 an unknown collection or a failure (the
// message on err), 2 a usage fault.
#include <ostream>
#include <string>
#include <vector>

namespace tally {

// args from the option on ("--summary", the collection, FILE).
int RunSummaryCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tally
