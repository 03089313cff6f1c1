// Back-up of the data files and the program copy, both to a floppy drive:
// every file copied beside its name on the drive first and put in place
// only when all are whole, so a copy that stops leaves the disk's earlier
// files whole.
#include <string>
#include <vector>

#include "output/pdf/pdf_writer.h"
#include "output/utilities.h"
#include "platform/collection_lock.h"
#include "platform/dos_files.h"
#include "platform/drives.h"
#include "platform/failure.h"
#include "platform/own_temporaries.h"
#include "platform/paired_save.h"
#include "platform/program_files.h"
#include "platform/resource_files.h"
#include "platform/staged_copies.h"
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
  WriteScreenStatus("Copying: " + name + " to " + target + "   ");
  UpdateScreen();
}

// "4 files backed up to A: /media/usb" (the folder shortened to fit), for
// the options menu to show.
void TellDone(int files, const std::string& what, const std::string& drive) {
  const std::string lead = std::to_string(files) + (files == 1 ? " file " : " files ") + what +
                           " to " + drive + " ";
  const std::size_t width = kScreenStatusWidth - 1;  // the menu's text starts a column before
  const std::size_t room = lead.size() < width ? width - lead.size() : 0;
  PostStatusNotice(lead + ShortenedPath(DriveDirectory(drive), room));
}

// The drive's folder with what an earlier stopped copy left there settled;
// empty when the user gave up at the error handler.
std::string PreparedTarget(const std::string& drive) {
  std::string folder;
  if (!Attempt([&] {
        folder = PathOnDrive(drive, "");
        SettleCopyTarget(folder);
      }))
    return {};
  return folder;
}

// A copy the source cannot give is skipped without a word, and so is one the
// user let go at the handler.
void Stage(StagedCopies& copies, const std::string& source, const std::string& name,
           const std::string& drive) {
  ShowCopying(name, drive);
  if (!Attempt([&] { copies.add(source, name); })) copies.skip(name);
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The collections' locks for the back-up, so no screen of another program
// saves while the files are read; false (told) when one holds a collection.
bool LockCollections(std::vector<CollectionLock>& locks) {
  for (const CollectionName& c : kCollectionNames) {
    CollectionLock& lock = locks.emplace_back();
    if (!lock.take(c.lockName)) {
      StandardDialog(std::string(" ") + c.screenName + " is open in another Tallyhold. ", "OK",
                     "O");
      return false;
    }
  }
  return true;
}

}  // namespace

void BackUpDataFiles() {
  const std::string drive =
      ChooseDrive("Select drive to back-up files.", "Cannot back-up files to current drive.");
  if (drive.empty()) return;
  std::vector<CollectionLock> locks;
  if (!LockCollections(locks)) return;
  // An AudioFile save stopped between its renames is completed first, as
  // entering AudioFile would: never a mixed pair on the disk.
  if (!Attempt([] { FinishInterruptedPairSave(kAudioFilePair); })) return;
  const std::vector<FoundFile> files = FindFiles(kDataFilePattern);
  if (files.empty()) {
    StandardDialog("No data files to back-up.", "OK", "O");
    return;
  }
  const std::string target = PreparedTarget(drive);
  if (target.empty()) return;
  StagedCopies copies(target);
  for (const FoundFile& file : files) {
    ShowCopying(file.name, drive);
    if (copies.holds(file.name)) {
      const int answer = StandardDialog(drive + file.name + " already exists. Overwrite?", "Yes",
                                        "Y", "No", "N", "Cancel", "C");
      if (answer == 2) continue;
      if (answer != 1) return;  // nothing on the disk has changed
    }
    Stage(copies, "./" + file.name, file.name, drive);
  }
  if (Attempt([&] { copies.commit(); })) TellDone(copies.placed(), "backed up", drive);
}

void CopyProgramFiles() {
  const std::string drive = ChooseDrive("Select drive to copy program files to.",
                                        "Cannot copy program files to current drive.");
  if (drive.empty()) return;
  if (StandardDialog("Place formatted disk in floppy drive.", "Ok", "O", "Cancel", "C") != 1) return;
  const std::string target = PreparedTarget(drive);
  if (target.empty()) return;
  StagedCopies copies(target);
  // An installed copy keeps its files in its data directory, not beside the data.
  const std::string from = ProgramFilesDirectory();
  const std::string& program = Shell().executablePath;
  for (const FoundFile& file : FindFiles("TALLY.*", from)) {
    // A stopped Quit's copy of the program is no file of it.
    if (IsStaleProgramCopy(from, file.name, BaseName(program))) continue;
    Stage(copies, InDirectory(from, file.name), file.name, drive);
  }
  // The program itself, kept beside its files.
  if (!program.empty()) Stage(copies, program, BaseName(program), drive);
  // Its PDF writer goes beside it, where a copy run from the disk looks first.
  if (const std::string helper = program.empty() ? "" : PdfHelperOf(program); !helper.empty())
    Stage(copies, helper, BaseName(helper), drive);
  for (const FoundFile& file : FindFiles(kManualPattern, from))
    Stage(copies, InDirectory(from, file.name), file.name, drive);
  if (Attempt([&] { copies.commit(); })) TellDone(copies.placed(), "copied", drive);
}

}  // namespace tally
