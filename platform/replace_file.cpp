/*
 * Writes the contents to a uniquely named temporary, flushes it and renames it over the path,
 * removing the temporary if a step before the rename's success fails.
 */
#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/failure.h"
#include "platform/fault_injection.h"
#include "platform/posix_io.h"

namespace tally {
void ReplaceFile(const std::string& path, std::string_view contents) {
  std::string temp = path + ".XXXXXX";
  CheckInjectedFault("open", temp);
  // Fills in the X's in place, so temp holds the real name from here on.
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) ThrowFileErrno(errno, "write", path, path);
  bool open = true;
  try {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && ::fchmod(fd, st.st_mode & 07777) != 0)
      ThrowErrno(errno, "write", temp);
    CheckInjectedFault("write", temp);
    WriteFullyAt(fd, temp, -1, contents.data(), contents.size());
    if (::fsync(fd) != 0) ThrowErrno(errno, "flush", temp);
    // Cleared before the close, so the handler does not close the descriptor again if this close
    // fails.
    open = false;
    if (::close(fd) != 0) ThrowErrno(errno, "close", temp);
    CheckInjectedFault("rename", temp);
    if (::rename(temp.c_str(), path.c_str()) != 0) ThrowErrno(errno, "rename", temp);
  } catch (...) {
    if (open) ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  SyncDirectoryOf(path);
}

}  // namespace tally
