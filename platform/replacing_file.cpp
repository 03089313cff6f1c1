#include "platform/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "platform/drives.h"
#include "platform/failure.h"
#include "platform/fault_injection.h"
#include "platform/own_temporaries.h"
#include "platform/posix_io.h"

namespace tally {
namespace {

std::uint64_t CopyContent(int from, int to, const std::string& name) {
  std::vector<char> buffer(1 << 16);
  std::uint64_t offset = 0;
  for (;;) {
    const std::size_t n = ReadFullyAt(from, name, offset, buffer.data(), buffer.size());
    if (n == 0) return offset;
    WriteFullyAt(to, name, -1, buffer.data(), n);
    offset += n;
  }
}

mode_t Umask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace

ReplacingFile::ReplacingFile(const std::string& target, bool keepContent,
                             std::optional<unsigned> mode)
    : target_(target), path_(ThroughLinks(HostPath(target))) {
  CheckInjectedFault("open", target);
  saving_.emplace();
  struct stat old {};
  const bool exists = ::stat(path_.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) ThrowErrno(EISDIR, "open", target);
  RemoveStaleTemporariesOf(path_);
  fd_ = CreateOwnTemporary(path_, temp_);
  // mkostemp's 0600 would make a report private; give what the old file had,
  // or what a plain create would.
  if (mode) {
    ::fchmod(fd_, static_cast<mode_t>(*mode & 0777) & ~Umask());
  } else if (exists) {
    TakeAttributes(fd_, old);
  } else {
    ::fchmod(fd_, 0666 & ~Umask());
  }
  if (!keepContent || !exists) return;
  try {
    int from;
    do {
      from = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (from < 0 && errno == EINTR);
    if (from < 0) {
      if (errno == ENOENT) return;
      ThrowFileErrno(errno, "open", target, path_);
    }
    try {
      length_ = CopyContent(from, fd_, target);
    } catch (...) {
      ::close(from);
      throw;
    }
    ::close(from);
  } catch (...) {
    discard();
    throw;
  }
}

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      length_(std::exchange(other.length_, 0)),
      target_(std::move(other.target_)),
      path_(std::move(other.path_)),
      temp_(std::move(other.temp_)),
      saving_(std::exchange(other.saving_, std::nullopt)) {}

ReplacingFile& ReplacingFile::operator=(ReplacingFile&& other) noexcept {
  if (this != &other) {
    discard();
    fd_ = std::exchange(other.fd_, -1);
    length_ = std::exchange(other.length_, 0);
    target_ = std::move(other.target_);
    path_ = std::move(other.path_);
    temp_ = std::move(other.temp_);
    saving_ = std::exchange(other.saving_, std::nullopt);
  }
  return *this;
}

ReplacingFile::~ReplacingFile() { discard(); }

void ReplacingFile::write(std::string_view bytes) {
  if (fd_ < 0)
    throw Failure(code::BadFileNameOrNumber, "write to a closed file " + target_);
  CheckInjectedFault("write", target_);
  try {
    WriteFullyAt(fd_, target_, static_cast<std::int64_t>(length_), bytes.data(), bytes.size());
  } catch (...) {
    // What got in of these bytes is taken out again.
    if (::ftruncate(fd_, static_cast<off_t>(length_)) != 0) {
    }
    throw;
  }
  length_ += bytes.size();
}

void ReplacingFile::commit() {
  if (temp_.empty()) throw Failure(code::BadFileNameOrNumber, "commit of a closed file " + target_);
  // A failure keeps what was written, so Retry can finish the step; only
  // discard (or the destructor) gives it up.
  CheckInjectedFault("write", target_);
  if (::fsync(fd_) != 0) ThrowErrno(errno, "flush", target_);
  CheckInjectedFault("rename", target_);
  // Still open, so still locked, while it is renamed: no other program's
  // start takes it for a leftover. Flushed already, the close cannot fail it.
  if (::rename(temp_.c_str(), path_.c_str()) != 0) ThrowErrno(errno, "rename", target_);
  temp_.clear();
  ::close(std::exchange(fd_, -1));
  SyncHostDirectoryQuietly(path_);
  saving_.reset();
}

void ReplacingFile::discard() noexcept {
  if (!temp_.empty()) ::unlink(temp_.c_str());
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  temp_.clear();
  saving_.reset();
}

}  // namespace tally
