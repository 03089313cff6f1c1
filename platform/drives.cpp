// Drive letters mapped onto host directories.
#include "platform/drives.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/failure.h"

namespace tally {
namespace {

// 'A'..'Z' when the text starts with a drive letter and a colon (or is a bare letter).
char DriveLetter(std::string_view drive) {
  if (drive.empty() || drive.size() > 2) return 0;
  if (drive.size() == 2 && drive[1] != ':') return 0;
  const char c = drive[0];
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return c;
  return 0;
}

std::string Canonical(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : std::string();
}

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

[[noreturn]] void NotReady(std::string_view drive) {
  throw Failure(code::DiskNotReady, "drive " + std::string(drive) + " is not ready");
}

}  // namespace

std::string DriveDirectory(std::string_view drive) {
  const char letter = DriveLetter(drive);
  if (letter != 'A' && letter != 'B') return "";
  const char* chosen = std::getenv(letter == 'A' ? "TALLY_DRIVE_A" : "TALLY_DRIVE_B");
  if (chosen != nullptr && *chosen != '\0') return chosen;
  return letter == 'A' ? "/media/floppy0" : "/media/floppy1";
}

bool DriveReady(std::string_view drive) {
  const std::string directory = DriveDirectory(drive);
  struct stat st {};
  return !directory.empty() && ::stat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string PathOnDrive(std::string_view drive, std::string_view name) {
  if (!DriveReady(drive)) NotReady(drive);
  std::string path = DriveDirectory(drive);
  std::string rest = WithSlashes(name);
  while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
  if (rest.empty()) return path;
  if (path.back() != '/') path += '/';
  return path + rest;
}

std::string CurrentDrive() {
  char buffer[PATH_MAX];
  if (::getcwd(buffer, sizeof buffer) == nullptr) return "C:";
  const std::string here = Canonical(buffer);
  for (const char* drive : {"A:", "B:"}) {
    if (!DriveReady(drive)) continue;
    if (Inside(here, Canonical(DriveDirectory(drive)))) return drive;
  }
  return "C:";
}

std::string HostPath(std::string_view dosName) {
  if (dosName.size() < 2 || dosName[1] != ':' || DriveLetter(dosName.substr(0, 2)) == 0)
    return WithSlashes(dosName);
  const char letter = DriveLetter(dosName.substr(0, 2));
  const std::string_view rest = dosName.substr(2);
  if (letter == 'A' || letter == 'B') return PathOnDrive(dosName.substr(0, 2), rest);
  if (letter != 'C') NotReady(dosName.substr(0, 2));
  if (rest.empty()) return ".";
  return WithSlashes(rest);
}

}  // namespace tally
