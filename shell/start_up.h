#pragma once
// From the program's start to the first main menu, and the whole run.
#include <string>

#include "ui/terminal/display.h"

namespace tally {

struct StartOptions {
  std::string executablePath;  // empty: the running program's own
  std::string commandLine;     // the one optional argument ("/M", "/C")
  DisplayKind display = DisplayKind::Terminal;
  bool displayOpenedByCaller = false;  // tests open the headless screen and script it first
};

// Runs Tallyhold; returns the exit status. Every way out restores the
// terminal; only a confirmed Quit writes the settings trailer.
int RunTally(const StartOptions& options);

// Parts of start-up, for tests.
// -1 when the command line does not choose; else 0 colour, 1 monochrome.
int MonitorTypeFromCommandLine(const std::string& commandLine);
void ChooseMonitorType();  // throws ProgramEnd on Esc
void RunOpeningSequence();

}  // namespace tally
