#pragma once
// What both reader fuzzers share: a private working directory, the headless
// kit with fatal messages thrown, and the input written as a file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "ui/terminal/display.h"
#include "ui/terminal/headless_screen.h"
#include "ui/kit.h"
#include "ui/terminal/kit_fatal.h"

namespace tally::fuzz {

// The paths among the fuzzer's arguments made absolute: corpus folders and
// input files, and the values of the options that name files.
inline void ResolvePaths(int* argc, char*** argv) {
  static std::vector<std::string> resolved;
  static std::vector<char*> args;
  constexpr std::string_view kPathOptions[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict="};
  resolved.clear();
  for (int i = 0; i < *argc; ++i) {
    std::string arg = (*argv)[i];
    if (i > 0 && !arg.empty() && arg[0] != '-') arg = std::filesystem::absolute(arg).string();
    for (const std::string_view option : kPathOptions)
      if (arg.starts_with(option) && arg.size() > option.size())
        arg = std::string(option) + std::filesystem::absolute(arg.substr(option.size())).string();
    resolved.push_back(arg);
  }
  args.clear();
  for (std::string& arg : resolved) args.push_back(arg.data());
  args.push_back(nullptr);
  *argv = args.data();
}

// The directory is removed at exit with the files the targets wrote there.
inline void EnterScratchDirectory() {
  static char directory[] = "/tmp/tally-fuzz-XXXXXX";
  if (mkdtemp(directory) == nullptr || chdir(directory) != 0) std::abort();
  std::atexit([] {
    for (const char* name : {"TALLY.API", "TALLY.HLP", "5.TLK"})
      std::remove((std::string(directory) + "/" + name).c_str());
    rmdir(directory);
  });
}

// Before the first input: the arguments' paths still lead where they were
// given once the fuzzer works in its own directory.
inline int Initialize(int* argc, char*** argv) {
  ResolvePaths(argc, argv);
  EnterScratchDirectory();
  return 0;
}

inline void StartKit() {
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
