// Drive letters mapped onto host directories.
#include "platform/drives.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/failure.h"

namespace tally {
namespace {

// 'A'..'Z' when the text starts with a drive letter and a colon (or is a bare letter).
char DriveLetter(std::string_view drive) {
  // Zero means "no drive letter", and callers test for it: "a:" and "a" both give 'A', while "",
  // "AB" and "1:" give 0.
  if (drive.empty() || drive.size() > 2) return 0;
  if (drive.size() == 2 && drive[1] != ':') return 0;
  const char c = drive[0];
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return c;
  return 0;
}

// realpath allocates its result with malloc, so the pointer is released with free. A path that
// cannot be resolved gives an empty string, which Inside and IsRemovable take as no match.
std::string Canonical(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : std::string();
}

// Both paths must be canonical, since this compares text only. The character after the prefix has
// to be a slash, so "/media/usb2" is not inside "/media/usb"; the root already ends in its slash
// and needs no such test.
bool Inside(const std::string& path, const std::string& directory) {
  if (directory.empty() || path.compare(0, directory.size(), directory) != 0) return false;
  return path.size() == directory.size() || directory == "/" || path[directory.size()] == '/';
}

std::string WithSlashes(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

// The letter's setting when the directory came from it, for the user to change.
const char* SettingOf(char letter) { return letter == 'A' ? "TALLY_DRIVE_A" : "TALLY_DRIVE_B"; }

[[noreturn]] void NotReady(std::string_view drive) {
  const char letter = DriveLetter(drive);
  std::string reason;
  if (letter == 'A' || letter == 'B') {
    // "A: /media/floppy0 is missing (TALLY_DRIVE_A)"
    const std::string lead = std::string(1, letter) + ": ";
    const std::string tail = std::string(" is missing (") + SettingOf(letter) + ")";
    // The letter and the setting's name stay whole; the directory gets only the width they leave
    // of kReasonWidth.
    reason = lead + ShortenedPath(DriveDirectory(drive), kReasonWidth - lead.size() - tail.size()) +
             tail;
  }
  throw Failure(code::DiskNotReady, "drive " + std::string(drive) + " is not ready", reason);
}

// A mount point as the mount table writes it: blanks and the like as \ooo.
std::string Unescaped(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // At the last character i + 1 equals the size, which substr allows; the view is then shorter
    // than three and the backslash is kept as it stands.
    const std::string_view digits = field.substr(i + 1, 3);
    if (field[i] == '\\' && digits.size() == 3 &&
        digits.find_first_not_of("01234567") == std::string_view::npos) {
      // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a blank. The three digits are skipped here and the
      // backslash by the loop's own step.
      out += static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

// The device's "removable" flag; a partition has it on its disk.
bool IsRemovable(const std::string& majorMinor) {
  const std::string device = Canonical(DriveProbe().sysDevBlock + "/" + majorMinor);
  if (device.empty()) return false;
  // The first flag that can be read decides. A partition's directory has no such file, so its
  // parent, the whole disk, is asked next.
  for (const std::string& flag : {device + "/removable", device + "/../removable"}) {
    std::ifstream in(flag);
    int value = 0;
    if (in >> value) return value == 1;
  }
  return false;
}

}  // namespace

DriveProbeState& DriveProbe() {
  static DriveProbeState state;
  return state;
}

// The table is read afresh on each call, so a medium mounted while the program runs is found.
// DriveDirectory picks by position: the first entry serves A:, the second B:. An unreadable table
// gives an empty list.
std::vector<std::string> RemovableMediaMounts() {
  std::vector<std::string> mounts;
  std::vector<std::string> devices;
  std::ifstream table(DriveProbe().mountInfo);
  std::string line;
  // "36 35 8:17 / /media/usb rw,nosuid - vfat /dev/sdb1 rw": the device is
  // the third field, the mount point the fifth.
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string id, parent, device, root, point;
    if (!(fields >> id >> parent >> device >> root >> point)) continue;
    // A device mounted at two places counts once, under its first mount point; otherwise one stick
    // would serve as both A: and B:.
    if (std::find(devices.begin(), devices.end(), device) != devices.end()) continue;
    if (!IsRemovable(device)) continue;
    devices.push_back(device);
    mounts.push_back(Unescaped(point));
  }
  return mounts;
}

// Only chooses the directory and does not check that it exists; DriveReady does that. A setting
// naming a missing directory therefore makes the drive not ready instead of falling back to
// another medium.
std::string DriveDirectory(std::string_view drive) {
  const char letter = DriveLetter(drive);
  if (letter != 'A' && letter != 'B') return "";
  const char* chosen = std::getenv(SettingOf(letter));
  // A setting that is present but empty counts as not set.
  if (chosen != nullptr && *chosen != '\0') return chosen;
  const std::vector<std::string> media = RemovableMediaMounts();
  const std::size_t which = letter == 'A' ? 0 : 1;
  if (which < media.size()) return media[which];
  return letter == 'A' ? "/media/floppy0" : "/media/floppy1";
}

bool DriveReady(std::string_view drive) {
  const std::string directory = DriveDirectory(drive);
  struct stat st {};
  // stat follows symbolic links, so a link to a directory will do. Letters other than A and B have
  // no directory and are never ready here.
  return !directory.empty() && ::stat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string PathOnDrive(std::string_view drive, std::string_view name) {
  // Past this check the letter is A or B, so the directory is not empty and path.back() below is
  // valid.
  if (!DriveReady(drive)) NotReady(drive);
  std::string path = DriveDirectory(drive);
  std::string rest = WithSlashes(name);
  while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
  // An empty name, or one of slashes only, means the drive's directory itself.
  if (rest.empty()) return path;
  if (path.back() != '/') path += '/';
  return path + rest;
}

std::string CurrentDrive() {
  char buffer[PATH_MAX];
  // getcwd fails, for example, when the current directory has been removed; the answer is then C:.
  if (::getcwd(buffer, sizeof buffer) == nullptr) return "C:";
  const std::string here = Canonical(buffer);
  // A: is tried first, so it wins when both letters lead to the same directory or B:'s lies inside
  // A:'s.
  for (const char* drive : {"A:", "B:"}) {
    if (!DriveReady(drive)) continue;
    if (Inside(here, Canonical(DriveDirectory(drive)))) return drive;
  }
  return "C:";
}

std::string HostPath(std::string_view dosName) {
  // A colon after anything but a single letter is part of an ordinary name: "1:X" passes through
  // unchanged, apart from its backslashes.
  if (dosName.size() < 2 || dosName[1] != ':' || DriveLetter(dosName.substr(0, 2)) == 0)
    return WithSlashes(dosName);
  const char letter = DriveLetter(dosName.substr(0, 2));
  const std::string_view rest = dosName.substr(2);
  if (letter == 'A' || letter == 'B') return PathOnDrive(dosName.substr(0, 2), rest);
  if (letter != 'C') NotReady(dosName.substr(0, 2));
  if (rest.empty()) return ".";
  // A leading backslash survives as a slash, so "C:\DIR\X" becomes the absolute "/DIR/X" and "C:X"
  // the relative "X".
  return WithSlashes(rest);
}

}  // namespace tally
