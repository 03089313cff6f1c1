/*
 * Keeps a collection to one holder through a non-blocking flock on a hidden file beside its data
 * file. The open descriptor is the lock: take() stores it, moves hand it over, and closing it in
 * release() or the destructor frees it. An object can be held with no descriptor, when neither
 * file could be opened.
 */
#include "platform/collection_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/drives.h"

namespace tally {
namespace {

int OpenForLock(const std::string& path, int flags) {
  int fd;
  do {
    // O_CLOEXEC keeps a program started from here from inheriting the descriptor, which would hold
    // the lock after this one closed it.
    fd = ::open(path.c_str(), flags | O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

std::string CollectionLockFileName(const std::string& dataFile) {
  return "." + dataFile + ".lock";
}

CollectionLock::CollectionLock(CollectionLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), held_(std::exchange(other.held_, false)) {}

CollectionLock& CollectionLock::operator=(CollectionLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, -1);
    held_ = std::exchange(other.held_, false);
  }
  return *this;
}

CollectionLock::~CollectionLock() { release(); }

bool CollectionLock::take(const std::string& dataFile) noexcept {
  // Any earlier lock goes first, since flock through a second open of the same file would conflict
  // with it; a failed take therefore leaves nothing held.
  release();
  std::string path;
  try {
    path = HostPath(dataFile);
  } catch (...) {
    return false;
  }
  // The dot belongs before the file name, not the path: "/a/X.TLD" gives "/a/.X.TLD.lock".
  const std::size_t slash = path.rfind('/');
  const std::string lockPath = slash == std::string::npos
                                   ? CollectionLockFileName(path)
                                   : path.substr(0, slash + 1) +
                                         CollectionLockFileName(path.substr(slash + 1));
  // Read-only is enough for flock, so a lock file another user made serves too.
  int fd = OpenForLock(lockPath, O_CREAT | O_NOFOLLOW);
  if (fd < 0) fd = OpenForLock(path, 0);
  if (fd < 0) {
    held_ = true;  // nothing here can be written, by this program or another
    return true;
  }
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  held_ = true;
  return true;
}

void CollectionLock::release() noexcept {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  held_ = false;
}

}  // namespace tally
