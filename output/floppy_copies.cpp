// Back-up of the data files and the program copy, both to a floppy drive.
#include <string>

#include "output/utilities.h"
#include "platform/dos_files.h"
#include "platform/drives.h"
#include "platform/resource_files.h"
#include "shell/services/error_handler.h"
#include "shell/services/shell_state.h"
#include "shell/services/status_line.h"
#include "ui/kit.h"

namespace tally {
namespace {

int Ask(const std::string& message, const char* b1, const char* h1, const char* b2 = "",
        const char* h2 = "", const char* b3 = "", const char* h3 = "") {
  return DialogBox(0, 0, 112, 127, message, b1, h1, b2, h2, b3, h3);
}

void Tell(const std::string& message) { DialogBox(0, 0, 112, 127, message, "OK", "O"); }

// "A:" or "B:", or empty when the user cancelled or chose the drive the
// program runs from (then told so).
std::string ChooseDrive(const std::string& question, const std::string& refusal) {
  std::string drive;
  switch (Ask(question, "A:", "A", "B:", "B", "Cancel", "C")) {
    case 1: drive = "A:"; break;
    case 2: drive = "B:"; break;
    default: return {};
  }
  if (CurrentDrive() != drive) return drive;
  Tell(refusal);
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
    Tell("No data files to back-up.");
    return;
  }
  for (const FoundFile& file : files) {
    ShowCopying(file.name, target);
    if (FileExists(target + file.name)) {
      const int answer = Ask(target + file.name + " already exists. Overwrite?", "Yes", "Y", "No",
                             "N", "Cancel", "C");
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
  if (Ask("Place formatted disk in floppy drive.", "Ok", "O", "Cancel", "C") != 1) return;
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
