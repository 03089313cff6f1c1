#pragma once
// The long options a Linux user expects: --help, --version, and the CSV
// export and import of a collection. Everything else is the screen
// program's one argument ("/M", "/C"), handled as it always was.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tally {

// Whether the first argument asks for one of the long options (and so for
// the output streams) rather than the screen program.
bool IsCommandLineOption(const std::string& first);

// The exit status when args (argv without the program name) ask for one of
// the long options; nothing when the screen program is to run. Output goes
// to out, messages to err; the screen and the settings are not touched.
std::optional<int> RunCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                  std::ostream& err);

}  // namespace tally
