/*
 * Settles a stopped save of two files, forward or back as the marker tells; if stopped itself, it
 * can be run again.
 */
#include "platform/paired_save.h"

#include "platform/dos_files.h"
#include "platform/save_in_progress.h"

namespace tally {

void FinishInterruptedPairSave(const PairedFiles& pair, const std::string& where) {
  const SaveInProgress saving;
  const std::string marker = where + pair.marker;
  if (FileExists(marker)) {
    // Both new files were complete: finish putting them in place.
    for (const PairedFiles::Member& m : pair.members) {
      const std::string temp = where + m.tempFile;
      // A temporary already gone was put in place before the interruption, so its member is
      // skipped.
      if (FileExists(temp)) ReplaceFile(temp, where + m.dataFile);
    }
    DeleteFile(marker);
    SyncDirectoryOf(marker);
    return;
  }
  for (const PairedFiles::Member& m : pair.members) {
    const std::string temp = where + m.tempFile;
    if (FileExists(temp)) DeleteFile(temp);
  }
}

}  // namespace tally
