#pragma once
// What both reader fuzzers share: a private working directory, the headless
// kit with fatal messages thrown, and the input written as a file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "ui/terminal/display.h"
#include "ui/terminal/headless_screen.h"
#include "ui/kit.h"
#include "ui/terminal/kit_fatal.h"

namespace tally::fuzz {

// The directory is removed at exit with the files the targets wrote there.
inline void EnterScratchDirectory() {
  static char directory[] = "/tmp/tally-fuzz-XXXXXX";
  static bool entered = false;
  if (entered) return;
  if (mkdtemp(directory) == nullptr || chdir(directory) != 0) std::abort();
  entered = true;
  std::atexit([] {
    for (const char* name : {"TALLY.API", "TALLY.HLP", "5.TLK"})
      std::remove((std::string(directory) + "/" + name).c_str());
    rmdir(directory);
  });
}

inline void StartKit() {
  EnterScratchDirectory();
  OpenDisplay(DisplayKind::Headless);
  ResetKit();
  HeadlessReset();
  HeadlessSetIdleLimit(0);
  ThrowOnKitFatalForTesting(true);
}

inline void WriteInput(const char* name, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(name, "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

}  // namespace tally::fuzz
