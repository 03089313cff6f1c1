/*
 * Copies the staged program into a directory of its own and runs the program's code in the test
 * process, with that copy named as the executable. Trailer reads and writes go to the copy, so the
 * staged file stays as it was. The display has to be open before run is called, and the keys have
 * to be scripted by then, since run returns only when the program ends or the script runs out.
 */
#include "tests/support/staged_install.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "shell/start_up.h"
#include "ui/terminal/headless_screen.h"
#include "ui/terminal/key_codes.h"
#include "ui/kit.h"

namespace tally::testing {

namespace fs = std::filesystem;

StagedInstall::StagedInstall(bool withResources) {
  executable_ = (dir_.path() / "tally").string();
  fs::copy_file(StageDir() / "tally", executable_, fs::copy_options::overwrite_existing);
  if (withResources) {
    fs::copy_file(StageDir() / "TALLY.API", dir_.path() / "TALLY.API");
    fs::copy_file(StageDir() / "TALLY.HLP", dir_.path() / "TALLY.HLP");
  }
}

TrailerBytes StagedInstall::trailer() const { return ReadTrailer(executable_); }

std::string StagedInstall::trailerText() const {
  const TrailerBytes t = trailer();
  return std::string(t.begin(), t.end());
}

void StagedInstall::setTrailer(const std::string& text28) {
  TrailerBytes t{};
  // Text beyond the trailer's size is cut, and shorter text leaves zero bytes after it.
  std::copy_n(text28.begin(), std::min(text28.size(), t.size()), t.begin());
  WriteTrailer(executable_, t);
}

int StagedInstall::run(const std::string& commandLine) const {
  ThrowOnKitFatalForTesting(true);
  StartOptions options;
  options.executablePath = executable_;
  options.commandLine = commandLine;
  options.display = DisplayKind::Headless;
  options.displayOpenedByCaller = true;
  // A copy that cannot be written keeps its settings in the user's file:
  // the test's own, never the real home's.
  ::setenv("XDG_CONFIG_HOME", (dir_.path() / "config").c_str(), 1);
  try {
    return RunTally(options);
  } catch (const HeadlessScriptEnded&) {
    // The script ran out while the program was still waiting for input.
    return -1;
  }
}

void ScriptPastOpening() {
  HeadlessPushDelay(2100);
  HeadlessPushDelay(50);
}

void ScriptMainMenuItem(int downs) {
  for (int i = 0; i < downs; ++i) HeadlessPushKey(key::Down);
  HeadlessPushKey(key::Enter);
}

void ScriptQuit(char answer) {
  ScriptMainMenuItem(4);
  HeadlessPushKey(static_cast<std::uint16_t>(answer));
}

}  // namespace tally::testing
