// Free bytes of a drive, in 64 bits: a modern disk's free space does not fit
// 32, and a wrapped figure would make a save think the disk is full.
#include <sys/statvfs.h>

#include <cerrno>

#include "platform/dos_files.h"
#include "platform/drives.h"
#include "platform/failure.h"
#include "platform/fault_injection.h"

namespace tally {
namespace {
struct FreeSpaceState {
  std::optional<std::uint64_t> testFigure;
};
FreeSpaceState& FreeSpace() {
  static FreeSpaceState state;
  return state;
}
}  // namespace

void SetDiskFreeForTesting(std::optional<std::uint64_t> bytes) { FreeSpace().testFigure = bytes; }

std::uint64_t DiskFree(int drive) {
  if (drive < 0 || drive > 3)
    throw Failure(code::DiskNotReady, "no drive number " + std::to_string(drive));
  static const char* const kLetters[] = {nullptr, "A:", "B:", "C:"};
  const std::string name = drive == 0 ? CurrentDrive() : std::string(kLetters[drive]);
  const std::string path = drive == 0   ? std::string(".")
                           : drive == 3 ? std::string(CurrentDrive() == "C:" ? "." : "/")
                                        : PathOnDrive(name, "");
  CheckInjectedFault("diskfree", name);
  if (const auto& figure = FreeSpace().testFigure) return *figure;
  struct statvfs fs {};
  int rc;
  do {
    rc = ::statvfs(path.c_str(), &fs);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) ThrowErrno(errno, "free space of", name);
  return static_cast<std::uint64_t>(fs.f_bavail) * static_cast<std::uint64_t>(fs.f_frsize);
}

}  // namespace tally
