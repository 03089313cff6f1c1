// Tallyhold: start-up hands over to the shell.
#include <cstdio>

#include "platform/dos_files.h"

int main() {
  if (!tally::FileExists("TALLY.HLP")) {
    std::puts("Could not locate TALLY.HLP File");
    return 0;
  }
  if (!tally::FileExists("TALLY.API")) {
    std::puts("Could not locate TALLY.API File");
    return 0;
  }
  return 0;
}
