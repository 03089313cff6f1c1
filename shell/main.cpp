// Tallyhold: one optional argument of two characters ("/M" monochrome, "/C" colour).
#include <string>

#include "shell/start_up.h"

int main(int argc, char** argv) {
  tally::StartOptions options;
  if (argc > 1) options.commandLine = argv[1];
  return tally::RunTally(options);
}
