/*
 * Handles the options that do their work without the screen. RunCommandLine goes by the first
 * argument alone: no value means the arguments are not for it, and a number is the exit status.
 * Help and version are answered here, the four collection options pass the whole argument list to
 * their own commands, and any other option is refused with the usage text.
 */
#include "shell/command_line.h"

#include "shell/csv_transfer.h"
#include "shell/report_command.h"
#include "shell/summary_command.h"

#ifndef TALLY_VERSION
// Used only when the build sets no version; --version then prints "tally (Tallyhold) unknown".
#define TALLY_VERSION "unknown"
#endif

namespace tally {
namespace {

// One literal serves both --help, on out, and the refusal of a wrong option, on err. The option
// names are repeated as comparisons in RunCommandLine and the switch letters in IsMonitorSwitch,
// so a change here has to be made there too.
constexpr const char* kUsage =
    "Usage: tally [/M | /C]\n"
    "       tally --export video|audio|songs|inventory [FILE]\n"
    "       tally --import [--replace] video|audio|songs|inventory FILE\n"
    "       tally --summary inventory|video|audio [FILE]\n"
    "       tally --report video|audio|songs|inventory [--list] [--sort KEY] [FILE]\n"
    "       tally --help | --version\n"
    "\n"
    "Tallyhold keeps a video collection, audio albums with their songs and a\n"
    "household inventory in the current directory, in an 80 x 25 terminal screen.\n"
    "\n"
    "  /M, /C     monochrome or colour screen (-M and -C as well)\n"
    "  --export   write a collection as CSV (UTF-8) to FILE (a file, pipe or\n"
    "             device) or standard output (no FILE, or -)\n"
    "  --import   append the rows of a CSV file (- for standard input) to a\n"
    "             collection, or with --replace put them in place of its\n"
    "             records; a file with a bad row is refused, nothing is written\n"
    "  --summary  the inventory's items, quantities and cost for each location,\n"
    "             or a collection's counts by category, format and rating, as\n"
    "             text to FILE or standard output, or as a PDF for FILE.pdf\n"
    "  --report   the report (--list: the list) a collection writes to a file, in\n"
    "             the order of its saved sort key or of KEY (a name its sort\n"
    "             dialog shows), to FILE or standard output, or a PDF for FILE.pdf\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "Keys: F1 help, F2 the keys of a collection, F10 (or Alt alone) the menu bar,\n"
    "Alt with a letter opens that menu, Esc goes back.\n"
    "\n"
    "Files: TALLY.API and TALLY.HLP from the current directory or the installed\n"
    "share/tallyhold; data in VIDEOFLE.TLD, AUDIOFLE.TLD, AUDIOSNG.TLD and\n"
    "INVENTRY.TLD in the current directory; settings in the executable, or in\n"
    "$XDG_CONFIG_HOME/tallyhold/settings (~/.config/...) when it or its folder\n"
    "is read-only.\n"
    "\n"
    "Environment: TALLY_DRIVE_A, TALLY_DRIVE_B (the directories of drives A: and\n"
    "B:, else the removable media mounted, else /media/floppy0 and\n"
    "/media/floppy1), LPDEST, PRINTER (the print queue), XDG_CONFIG_HOME.\n"
    "\n"
    "Exit status: 0 when Tallyhold ends normally, after --help and --version, and\n"
    "when TALLY.API or TALLY.HLP cannot be found (it says which); 1 when it stops\n"
    "on a failure or an option's work fails; 2 when the command line is wrong;\n"
    "128 + the signal's number when a hang-up or a termination signal ends it\n"
    "(what was open is saved first).\n";

// The screen program's monitor switch written Linux-style: -M or -C.
bool IsMonitorSwitch(const std::string& arg) {
  // The length is tested first, so arg[1] exists when it is looked up; -m passes, -MC does not.
  return arg.size() == 2 && arg[0] == '-' && std::string("MmCc").find(arg[1]) != std::string::npos;
}

}  // namespace

// True for --help, -x and a lone dash; false for -M, /C and an empty argument, which are left to
// the screen program.
bool IsCommandLineOption(const std::string& first) {
  return !first.empty() && first[0] == '-' && !IsMonitorSwitch(first);
}

std::optional<int> RunCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                  std::ostream& err) {
  if (args.empty() || !IsCommandLineOption(args[0])) return std::nullopt;
  const std::string& first = args[0];
  if (first == "--help") {
    out << kUsage;
    // Output may sit in the stream's buffer until the flush, so a full disk may show only here;
    // the status is then 1 instead of 0.
    return out.flush() ? 0 : 1;
  }
  if (first == "--version") {
    out << "tally (Tallyhold) " << TALLY_VERSION << "\n";
    return out.flush() ? 0 : 1;
  }
  // The commands get args with the option itself still at index 0, so their own arguments start at
  // index 1. The names must match exactly: --Export falls through to the refusal below.
  if (first == "--export") return RunCsvExport(args, out, err);
  if (first == "--import") return RunCsvImport(args, out, err);
  if (first == "--summary") return RunSummaryCommand(args, out, err);
  if (first == "--report") return RunReportCommand(args, out, err);
  // Anything else that looks like an option is a mistake: say so rather
  // than take it for the monitor switch and start the screen program.
  err << "tally: " << first << " is not an option\n\n" << kUsage;
  // A status of its own lets a script tell a wrong command line from work that failed, which gives
  // 1.
  return 2;
}

}  // namespace tally
