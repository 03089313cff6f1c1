#pragma once
// The program's first start in a real terminal, shared by the collections'
// tests: a fresh directory holding the staged program and its resources, and
// the two first-start screens answered up to the main menu.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/terminal/support/pty_harness.h"

namespace tally::testing {

// Copies the staged tally, its PDF helper, TALLY.HLP and TALLY.API into dir; the program's
// path there, or empty when the stage holds no program.
std::string StageProgram(const std::filesystem::path& dir);

// Starts exe in dir, picks colour at "Select Monitor Type", passes the
// greeting and waits until the main menu is drawn and still; false at the
// first step that did not come within waitMs.
bool StartAtMainMenu(PtyTerminal& t, const std::string& exe, const std::filesystem::path& dir,
                     int waitMs);
// The same for a command line that starts the program (argv[0] its path, or
// a program that runs it) with `env` added to its environment.
bool StartAtMainMenu(PtyTerminal& t, const std::vector<std::string>& argv, const std::filesystem::path& dir,
                     int waitMs, const std::vector<std::string>& env);

// From the main menu, its highlight on the first item: the item `downs`
// below it chosen, until `status` (the screen's status text) is on row 25
// and the screen is still.
bool ChooseMainMenuItem(PtyTerminal& t, int downs, std::string_view status, int waitMs);

}  // namespace tally::testing
