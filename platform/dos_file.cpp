// An open file read and written at byte offsets, flushed to disk before close.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/dos_files.h"
#include "platform/drives.h"
#include "platform/failure.h"
#include "platform/fault_injection.h"
#include "platform/posix_io.h"

namespace tally {

DosFile::DosFile(const std::string& name, Mode mode) : name_(name) {
  CheckInjectedFault("open", name);
  const std::string path = HostPath(name);
  // Non-blocking only so that a FIFO under a data file's name cannot hang the open.
  int flags = O_CLOEXEC | O_NONBLOCK;
  switch (mode) {
    case Mode::Read: flags |= O_RDONLY; break;
    case Mode::ReadWrite: flags |= O_RDWR | O_CREAT; break;
    case Mode::Create: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
  }
  int fd;
  do {
    fd = ::open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  // As DOS opened a random file: read and write, else read only, so that a
  // file the user may not write can still be looked at.
  if (fd < 0 && mode == Mode::ReadWrite && (errno == EACCES || errno == EPERM || errno == EROFS)) {
    const int refused = errno;
    do {
      fd = ::open(path.c_str(), O_CLOEXEC | O_NONBLOCK | O_RDONLY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) errno = refused;
  }
  if (fd < 0) ThrowFileErrno(errno, "open", name, path);
  // Only regular files: a directory or a device under a data file's name is
  // a path/file access error.
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    ThrowErrno(err, "open", name);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    ThrowErrno(EISDIR, "open", name);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fd_ = fd;
  // A truncated file is a write, whatever follows.
  written_ = mode == Mode::Create;
}

DosFile::DosFile(DosFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      written_(std::exchange(other.written_, false)),
      name_(std::move(other.name_)) {}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) {
      if (written_) ::fsync(fd_);
      ::close(fd_);
    }
    fd_ = std::exchange(other.fd_, -1);
    written_ = std::exchange(other.written_, false);
    name_ = std::move(other.name_);
  }
  return *this;
}

DosFile::~DosFile() {
  if (fd_ < 0) return;
  if (written_) ::fsync(fd_);
  ::close(fd_);
}

std::uint64_t DosFile::length() const {
  if (fd_ < 0) throw Failure(code::BadFileNameOrNumber, "length of a closed file");
  struct stat st {};
  if (::fstat(fd_, &st) != 0) ThrowErrno(errno, "stat", name_);
  return static_cast<std::uint64_t>(st.st_size);
}

std::size_t DosFile::readAt(std::uint64_t offset, void* buffer, std::size_t size) const {
  if (fd_ < 0) throw Failure(code::BadFileNameOrNumber, "read of a closed file " + name_);
  CheckInjectedFault("read", name_);
  return ReadFullyAt(fd_, name_, offset, buffer, size);
}

void DosFile::writeAt(std::uint64_t offset, const void* buffer, std::size_t size) {
  if (fd_ < 0) throw Failure(code::BadFileNameOrNumber, "write of a closed file " + name_);
  CheckInjectedFault("write", name_);
  written_ = true;
  WriteFullyAt(fd_, name_, static_cast<std::int64_t>(offset), buffer, size);
}

void DosFile::truncate(std::uint64_t length) {
  if (fd_ < 0) throw Failure(code::BadFileNameOrNumber, "truncate of a closed file " + name_);
  CheckInjectedFault("write", name_);
  written_ = true;
  int rc;
  do {
    rc = ::ftruncate(fd_, static_cast<off_t>(length));
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) ThrowErrno(errno, "truncate", name_);
}

void DosFile::close() {
  if (fd_ < 0) return;
  const int fd = std::exchange(fd_, -1);
  const bool written = std::exchange(written_, false);
  if (written && ::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    ThrowErrno(err, "flush", name_);
  }
  if (::close(fd) != 0 && errno != EINTR) ThrowErrno(errno, "close", name_);
}

}  // namespace tally
