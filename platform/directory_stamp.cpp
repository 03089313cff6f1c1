// The installation stamp: the DOS date word of a directory's birth time.
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include "platform/executable.h"

namespace tally {

std::uint16_t DirectoryStamp(const std::string& directory) {
  struct stat here {}, root {};
  if (::stat(directory.c_str(), &here) != 0 || ::stat("/", &root) != 0) return 0;
  if (here.st_dev == root.st_dev && here.st_ino == root.st_ino) return 0;

  struct statx info {};
  if (::statx(AT_FDCWD, directory.c_str(), 0, STATX_BTIME, &info) != 0) return 0;
  if ((info.stx_mask & STATX_BTIME) == 0) return 0;
  const std::time_t born = static_cast<std::time_t>(info.stx_btime.tv_sec);
  std::tm local {};
  if (localtime_r(&born, &local) == nullptr) return 0;
  const int year = local.tm_year + 1900;
  // Seven bits of years from 1980: a date outside them has no DOS stamp.
  if (year < 1980 || year > 1980 + 127) return 0;
  return static_cast<std::uint16_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) |
                                    local.tm_mday);
}

}  // namespace tally
