// Free bytes of a drive, in 64 bits: a modern disk's free space does not fit
// 32, and a wrapped figure would make a save think the disk is full.
#include <sys/statvfs.h>

#include <cerrno>

#include "platform/dos_files.h"
#include "platform/drives.h"
#include "platform/failure.h"
#include "platform/fault_injection.h"

namespace tally {

std::uint64_t DiskFree(int drive) {
  std::string name;
  std::string path;
  switch (drive) {
    case 0:
      name = CurrentDrive();
      path = ".";
      break;
    case 1:
    case 2:
      name = drive == 1 ? "A:" : "B:";
      path = PathOnDrive(name, "");
      break;
    case 3:
      name = "C:";
      path = CurrentDrive() == "C:" ? "." : "/";
      break;
    default:
      throw Failure(code::DiskNotReady, "no drive number " + std::to_string(drive));
  }
  CheckInjectedFault("diskfree", name);
  struct statvfs fs {};
  int rc;
  do {
    rc = ::statvfs(path.c_str(), &fs);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) ThrowErrno(errno, "free space of", name);
  return static_cast<std::uint64_t>(fs.f_bavail) * static_cast<std::uint64_t>(fs.f_frsize);
}

}  // namespace tally
