#pragma once
// tally --report video|audio|songs|inventory [--list] [--sort KEY] [FILE]:
// without opening the screen, exactly the bytes the collection's report (or,
// with --list, its list; songs: the song list) writes to a file through the
// screens, in the order of the collection's saved sort key or of KEY (a name
// as its sort dialog shows it, case ignored). To standard output (no FILE,
// or "-"), to FILE, or as a PDF when FILE ends in ".pdf". Reads the data
// files under the collection's lock as the screens do and writes only FILE.
// Exit status 0 done, 1 an unknown collection or key or a failure (the
// message on err), 2 a usage fault.
#include <ostream>
#include <string>
#include <vector>

namespace tally {

// args from the option on ("--report", the collection, its options).
int RunReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tally
