// Tallyhold: one optional argument of two characters ("/M" monochrome, "/C"
// colour), or one of the long options of shell/command_line.h.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "shell/command_line.h"
#include "shell/start_up.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (const std::optional<int> status = tally::RunCommandLine(args, std::cout, std::cerr))
    return *status;
  tally::StartOptions options;
  if (!args.empty()) options.commandLine = args[0];
  return tally::RunTally(options);
}
