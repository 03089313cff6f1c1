#pragma once
// Drive letters name directories. A: is $TALLY_DRIVE_A when it is set, else
// the first removable medium mounted (a USB stick or a card), else
// /media/floppy0; B: is $TALLY_DRIVE_B, else the second removable medium,
// else /media/floppy1.
#include <string>
#include <string_view>
#include <vector>

namespace tally {

// The directory of drive "A:" or "B:" (or "A", "a:"...); empty for any other.
std::string DriveDirectory(std::string_view drive);
// True when the drive's directory exists; a missing one is "not ready" (71).
bool DriveReady(std::string_view drive);
// Throws Failure 71 when the drive is not ready (its reason names the
// directory and the setting); else the path of name on it.
std::string PathOnDrive(std::string_view drive, std::string_view name);
// "A:" or "B:" when the current directory lies inside that drive's directory, else "C:".
std::string CurrentDrive();

// The host path of a DOS file name, as every file service opens it: "A:NAME"
// and "A:\DIR\NAME" lie in drive A:'s directory (Failure 71 when it is not
// ready), "C:\DIR\NAME" hangs from the host's root, "C:NAME" and names without
// a drive are relative to the current directory; "\" separates like "/".
// Any other drive letter is not ready (71).
std::string HostPath(std::string_view dosName);

// Where the removable media are found: the mount table and the kernel's
// block devices (tests point them at fixtures).
struct DriveProbeState {
  std::string mountInfo = "/proc/self/mountinfo";
  std::string sysDevBlock = "/sys/dev/block";
};
DriveProbeState& DriveProbe();
// The mount points of removable media, in the order they were mounted; one
// for each device.
std::vector<std::string> RemovableMediaMounts();

}  // namespace tally
