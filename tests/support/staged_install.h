#pragma once
// A Tallyhold installation in a temporary directory (the staged tally with
// its delivered trailer, TALLY.API and TALLY.HLP), run in-process on the
// headless screen.
#include <string>

#include "platform/executable.h"
#include "tests/support/temp_dir.h"

namespace tally::testing {

class StagedInstall {
 public:
  explicit StagedInstall(bool withResources = true);
  const TempDir& dir() const { return dir_; }
  // The copy of tally the run treats as its own executable.
  const std::string& executable() const { return executable_; }
  TrailerBytes trailer() const;
  std::string trailerText() const;  // the 28 bytes as text
  void setTrailer(const std::string& text28);
  // Runs RunTally on the headless screen with the keys already scripted.
  // Returns its exit status, or -1 when the script ran out first.
  int run(const std::string& commandLine = "") const;

 private:
  TempDir dir_;
  std::string executable_;
};

// The keys that get past the opening screen (its 2 seconds pass).
void ScriptPastOpening();
// From the main menu's first item: Down n times, then Enter.
void ScriptMainMenuItem(int downs);
// The main menu's Quit item (the fifth selectable item), then the answer.
void ScriptQuit(char answer);

}  // namespace tally::testing
