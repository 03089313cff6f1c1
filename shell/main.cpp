// Tallyhold: one optional argument of two characters ("/M" monochrome, "/C"
// colour), or one of the long options of shell/command_line.h.
#include <ext/stdio_filebuf.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "shell/command_line.h"
#include "shell/start_up.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  // Output streams only for an option: making them (and their locales)
  // costs memory the screen program, which writes none, would keep all run.
  if (!args.empty() && tally::IsCommandLineOption(args[0])) {
    __gnu_cxx::stdio_filebuf<char> outBuffer(stdout, std::ios::out), errBuffer(stderr, std::ios::out);
    std::ostream out(&outBuffer), err(&errBuffer);
    if (const std::optional<int> status = tally::RunCommandLine(args, out, err)) return *status;
  }
  tally::StartOptions options;
  if (!args.empty()) options.commandLine = args[0];
  return tally::RunTally(options);
}
