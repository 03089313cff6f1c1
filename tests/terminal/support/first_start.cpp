/*
 * Copies the staged program into a directory and answers its first screens by waiting for known
 * text and then for silence, so that no answer goes to a half-drawn screen. Steps run in order and
 * the first failure ends the start.
 */
#include "tests/terminal/support/first_start.h"

namespace tally::testing {

std::string StageProgram(const std::filesystem::path& dir) {
  const std::filesystem::path stage = TALLY_STAGE_DIR;
  if (!std::filesystem::exists(stage / "tally")) return {};
  // copy_file throws when the target exists, so dir must not yet hold these names.
  for (const char* name : {"tally", "tally-pdf", "TALLY.HLP", "TALLY.API"})
    std::filesystem::copy_file(stage / name, dir / name);
  return (dir / "tally").string();
}

bool StartAtMainMenu(PtyTerminal& t, const std::string& exe, const std::filesystem::path& dir,
                     int waitMs) {
  return StartAtMainMenu(t, std::vector<std::string>{exe}, dir, waitMs, {});
}

bool StartAtMainMenu(PtyTerminal& t, const std::vector<std::string>& argv, const std::filesystem::path& dir,
                     int waitMs, const std::vector<std::string>& env) {
  if (!StartInPty(t, argv, dir, 25, 80, env)) return false;
  if (!WaitForText(t, "Select Monitor Type", waitMs) || !WaitForQuiet(t)) return false;
  TypeChar(t, 'c');
  if (!WaitForText(t, "Press any key to continue", waitMs) || !WaitForQuiet(t)) return false;
  TypeChar(t, 'x');
  return WaitForText(t, "=Move   ENTER=Select", waitMs) && WaitForText(t, "Quit", waitMs) &&
         WaitForQuiet(t, 50);
}

bool ChooseMainMenuItem(PtyTerminal& t, int downs, std::string_view status, int waitMs) {
  // The keys go out without waiting in between; with downs 0 just ENTER is sent, which takes the
  // highlighted item.
  for (int i = 0; i < downs; ++i) TypeKey(t, VTERM_KEY_DOWN);
  TypeKey(t, VTERM_KEY_ENTER);
  return WaitForRowText(t, 25, status, waitMs) && WaitForQuiet(t, 50);
}

}  // namespace tally::testing
