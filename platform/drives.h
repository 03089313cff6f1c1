#pragma once
// Drive letters name directories: A: is $TALLY_DRIVE_A (default
// /media/floppy0), B: is $TALLY_DRIVE_B (default /media/floppy1).
#include <string>
#include <string_view>

namespace tally {

// The directory of drive "A:" or "B:" (or "A", "a:"...); empty for any other.
std::string DriveDirectory(std::string_view drive);
// True when the drive's directory exists; a missing one is "not ready" (71).
bool DriveReady(std::string_view drive);
// Throws Failure 71 when the drive is not ready; else the path of name on it.
std::string PathOnDrive(std::string_view drive, std::string_view name);
// "A:" or "B:" when the current directory lies inside that drive's directory, else "C:".
std::string CurrentDrive();

// The host path of a DOS file name, as every file service opens it: "A:NAME"
// and "A:\DIR\NAME" lie in drive A:'s directory (Failure 71 when it is not
// ready), "C:\DIR\NAME" hangs from the host's root, "C:NAME" and names without
// a drive are relative to the current directory; "\" separates like "/".
// Any other drive letter is not ready (71).
std::string HostPath(std::string_view dosName);

}  // namespace tally
