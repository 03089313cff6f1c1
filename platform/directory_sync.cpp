// Making the creation, renaming and deletion of files in a directory durable.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/dos_files.h"
#include "platform/drives.h"
#include "platform/failure.h"

namespace tally {

void SyncDirectoryOf(const std::string& name) {
  std::string dir = std::filesystem::path(HostPath(name)).parent_path().string();
  if (dir.empty()) dir = ".";
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) ThrowFileErrno(errno, "sync", name, dir);
  // Some file systems cannot sync a directory; their renames are still atomic.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
    const int err = errno;
    ::close(fd);
    ThrowErrno(err, "sync", name);
  }
  ::close(fd);
}

}  // namespace tally
