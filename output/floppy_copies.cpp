// Back-up of the data files and the program copy, both to a floppy drive.
#include <string>

#include "output/utilities.h"
#include "platform/dos_files.h"
#include "platform/drives.h"
#include "platform/resource_files.h"
#include "shell/services/error_handler.h"
#include "shell/services/shell_state.h"
#include "shell/services/standard_dialog.h"
#include "shell/services/status_line.h"
#include "ui/kit.h"

namespace tally {
namespace {

// "A:" or "B:", or empty when the user cancelled or chose the drive the
// program runs from (then told so).
std::string ChooseDrive(const std::string& question, const std::string& refusal) {
  std::string drive;
  switch (StandardDialog(question, "A:", "A", "B:", "B", "Cancel", "C")) {
    case 1: drive = "A:"; break;
    case 2: drive = "B:"; break;
    default: return {};
  }
  if (CurrentDrive() != drive) return drive;
  StandardDialog(refusal, "OK", "O");
  return {};
}

void ShowCopying(const std::string& name, const std::string& target) {
  WriteStatusText(2, 47, "Copying: " + name + " to " + target + "   ");
  UpdateScreen();
}

// A copy the source cannot give is skipped without a word.
void Copy(const std::string& source, const std::string& target) {
  Attempt([&] { CopyFile(source, target); });
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void BackUpDataFiles() {
  const std::string target =
      ChooseDrive("Select drive to back-up files.", "Cannot back-up files to current drive.");
  if (target.empty()) return;
  const std::vector<FoundFile> files = FindFiles("*.TLD");
  if (files.empty()) {
    StandardDialog("No data files to back-up.", "OK", "O");
    return;
  }
  for (const FoundFile& file : files) {
    ShowCopying(file.name, target);
    if (FileExists(target + file.name)) {
      const int answer = StandardDialog(target + file.name + " already exists. Overwrite?", "Yes",
                                        "Y", "No", "N", "Cancel", "C");
      if (answer == 2) continue;
      if (answer != 1) return;
    }
    Copy(file.name, target + file.name);
  }
}

void CopyProgramFiles() {
  const std::string target = ChooseDrive("Select drive to copy program files to.",
                                         "Cannot copy program files to current drive.");
  if (target.empty()) return;
  if (StandardDialog("Place formatted disk in floppy drive.", "Ok", "O", "Cancel", "C") != 1) return;
  // An installed copy keeps its files in its data directory, not beside the data.
  const std::string from = ProgramFilesDirectory();
  for (const FoundFile& file : FindFiles("TALLY.*", from)) {
    ShowCopying(file.name, target);
    Copy(InDirectory(from, file.name), target + file.name);
  }
  // The program itself, kept beside its files.
  const std::string& program = Shell().executablePath;
  if (!program.empty()) {
    const std::string name = BaseName(program);
    ShowCopying(name, target);
    Copy(program, target + name);
  }
  for (const FoundFile& file : FindFiles("*.DOC", from)) {
    ShowCopying(file.name, target);
    Copy(InDirectory(from, file.name), target + file.name);
  }
}

}  // namespace tally
