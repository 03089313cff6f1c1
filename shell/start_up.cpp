/*
 * Brings the program from its command line to the main menu and turns the ways a run can end into
 * an exit status. StartUp prepares the shared shell state, the window kit and the settings, then
 * the display, and finishes with the opening sequence; RunTally calls it, runs the menu and
 * catches what either throws. The order matters: resource files and settings are checked before
 * StartUp opens the display, and the settings are taken only after the installation check, which
 * may reset them.
 */
#include "shell/start_up.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/dos_clock.h"
#include "platform/dos_files.h"
#include "platform/executable.h"
#include "platform/own_temporaries.h"
#include "platform/resource_files.h"
#include "resources/resource_ids.h"
#include "shell/main_screen.h"
#include "shell/services/colour_scheme.h"
#include "shell/services/error_handler.h"
#include "shell/services/settings_trailer.h"
#include "shell/services/shell_state.h"
#include "shell/services/standard_dialog.h"
#include "ui/kit.h"

namespace tally {

namespace {

void SetHelpControl() {
  HelpControl hc;
  // The path is blanks over its whole array, with no closing zero.
  std::memset(hc.path, ' ', sizeof hc.path);
  hc.mode = 2;
  hc.separateFiles = 0;
  Shell().helpControl = hc;
}

// Steps 1 to 4: the kit, sized, and the two masks of date and time fields.
void InitKit() {
  InitWindowTables();
  InitWindowManager(8192);
  ClearMouseRegions();
  InitForms();
  UseVideoPages(1);
  SetIdleTimer(kTicksPerSecond);
  SetMask(18, "99/99/99");
  SetMask(21, "99:99");
}

// After "Could not locate ...": where the file was looked for.
void PrintFoldersLookedIn() {
  std::string line = "Looked in:";
  for (const std::string& folder : ResourceFolders()) line += " " + folder;
  std::puts(line.c_str());
}

void StartUp(const StartOptions& options) {
  ShellState& s = Shell();
  // A second run in the same process starts from the defaults, not from what the first one left in
  // the shared state.
  s = ShellState{};
  InitKit();
  if (!FileExists(ResourcePath("TALLY.HLP"))) {
    std::puts("Could not locate TALLY.HLP File");
    PrintFoldersLookedIn();
    throw ProgramEnd{0};
  }
  SetHelpControl();
  SetWindowOptions(1, 1, 0);
  if (!FileExists(ResourcePath("TALLY.API"))) {
    std::puts("Could not locate TALLY.API File");
    PrintFoldersLookedIn();
    throw ProgramEnd{0};
  }

  // Settings come before the screen opens: a failure here is a plain message.
  try {
    // The path is stored first, so that a failure in the steps after it can name the program; it
    // is still empty only when finding the path itself failed.
    s.executablePath = options.executablePath.empty() ? ExecutablePath() : options.executablePath;
    s.settingsFile = SettingsFileFor(s.executablePath);
    s.trailer = ReadSettingsTrailer(s.executablePath, s.settingsFile);
    RemoveLeftoversAtStart(s.executablePath, s.settingsFile);
  } catch (const Failure& f) {
    throw PlainFailure{std::string("Cannot read the settings of ") +
                       (s.executablePath.empty() ? "the program" : s.executablePath) + ": " +
                       f.what()};
  }
  std::fflush(stdout);
  if (!options.displayOpenedByCaller) OpenDisplay(options.display);

  s.vgaColour = GetVideoAdapter() == 4;
  GetDate();
  SetScreenCursor(1, 1, false);

  // For a new installation this writes zeros over the start count, which TakeSettingsFromTrailer
  // then raises to 1, so it has to come first.
  CheckNewInstallation(s.trailer, DirectoryStamp("."));
  TakeSettingsFromTrailer();

  const int chosen = MonitorTypeFromCommandLine(options.commandLine);
  if (chosen >= 0) {
    s.monitorType = chosen;
  } else {
    s.monitorType = TrailerNumber(s.trailer, trailer_field::MonitorType) == 1 ? 1 : 0;
    // A count of 1 is a first start; a type given on the command line skips the question even
    // then.
    if (s.startCount == 1) ChooseMonitorType();
  }
  ApplyColourScheme();
  SetMonoMapping(s.monitorType);
  RunOpeningSequence();
}

}  // namespace

// Leading blanks are skipped and exactly two characters must remain: "  /m" gives 1, "/C" gives 0,
// and "/M " with a blank after it gives -1. Only the second character decides, in either case.
int MonitorTypeFromCommandLine(const std::string& commandLine) {
  std::size_t start = commandLine.find_first_not_of(' ');
  if (start == std::string::npos) return -1;
  const std::string arg = commandLine.substr(start);
  if (arg.size() != 2) return -1;
  const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(arg[1])));
  return last == 'M' ? 1 : 0;
}

void ChooseMonitorType() {
  ClearScreen(0x07);
  ShowMouse();
  const int answer = DialogBox({.library = Shell().helpControl, .screen = kMonitorHelpScreen}, 0, 0,
                               kDialogAttr, kDialogButtonAttr, "Select Monitor Type", "Monochrome",
                               "M", "Color", "C");
  if (answer == 0) {
    ClearScreen(0x07);
    EndProgram();
  }
  // Button 1 is Monochrome, so answer 1 becomes type 1 and answer 2 becomes type 0.
  Shell().monitorType = answer == 1 ? 1 : 0;
}

void RunOpeningSequence() {
  InitMouse();
  ClearScreen(0x07);
  // Every window background and help page comes from the library: without
  // it no dialog could open, so say so and end, as for TALLY.API.
  if (!ScreenLibraryIntact(Shell().helpControl)) {
    StandardDialog(" The screens cannot be read: TALLY.HLP is damaged. ");
    ClearScreen(0x07);
    throw ProgramEnd{1};
  }
  LoadScreen(kOpeningScreen, Shell().helpControl);
  const int opening = LastLoadedScreenWindow();
  WaitForKey(2000);
  if (Shell().vgaColour) FadeOut();
  CloseWindowIfOpen(opening);
  PaintBackground();
  if (Shell().vgaColour) FadeIn();
  DiscardPendingKey();
}

int RunTally(const StartOptions& options) {
  int status = 0;
  try {
    StartUp(options);
    RunMainMenu();
  } catch (const ProgramEnd& end) {
    status = end.status;
  } catch (const PlainFailure& failure) {
    // The display is closed before the message is written, here and in the handlers below, so that
    // the text lands on the restored terminal.
    CloseDisplay();
    // On standard error, so that a redirected output does not swallow why.
    std::fprintf(stderr, "%s\n", failure.message.c_str());
    return 1;
  } catch (const ResumeRequest&) {
    status = 0;  // no screen took it: nothing is left to resume
  } catch (const Failure& f) {
    CloseDisplay();
    std::fprintf(stderr, "Tallyhold stopped: %s\n", f.what());
    return 1;
  } catch (const std::exception& e) {
    CloseDisplay();
    std::fprintf(stderr, "Tallyhold stopped: %s\n", e.what());
    return 1;
  }
  // Also reached when start-up ended before OpenDisplay, as it does without TALLY.HLP.
  CloseDisplay();
  return status;
}

}  // namespace tally
