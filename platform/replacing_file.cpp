#include "platform/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/drives.h"
#include "platform/failure.h"
#include "platform/fault_injection.h"
#include "platform/posix_io.h"

namespace tally {
namespace {

void CopyContent(int from, int to, const std::string& name) {
  std::vector<char> buffer(1 << 16);
  std::uint64_t offset = 0;
  for (;;) {
    const std::size_t n = ReadFullyAt(from, name, offset, buffer.data(), buffer.size());
    if (n == 0) return;
    WriteFullyAt(to, name, -1, buffer.data(), n);
    offset += n;
  }
}

}  // namespace

ReplacingFile::ReplacingFile(const std::string& target, bool keepContent, unsigned mode)
    : target_(target), path_(HostPath(target)) {
  CheckInjectedFault("open", target);
  saving_.emplace();
  struct stat st {};
  if (::stat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) ThrowErrno(EISDIR, "open", target);
  // Hidden, and its random suffix matches none of the program's patterns.
  const std::size_t slash = path_.rfind('/');
  const std::string base = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  std::string pattern = HostDirectoryOf(path_) + "/." + base + ".XXXXXX";
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) ThrowFileErrno(errno, "create", target, path_);
  fd_ = fd;
  temp_ = pattern;
  // mkostemp's 0600 would make a report private; give what a plain create would.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd_, static_cast<mode_t>(mode & 0777) & ~mask);
  if (!keepContent) return;
  try {
    int old;
    do {
      old = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    } while (old < 0 && errno == EINTR);
    if (old < 0) {
      if (errno == ENOENT) return;
      ThrowFileErrno(errno, "open", target, path_);
    }
    try {
      CopyContent(old, fd_, target);
    } catch (...) {
      ::close(old);
      throw;
    }
    ::close(old);
  } catch (...) {
    discard();
    throw;
  }
}

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      target_(std::move(other.target_)),
      path_(std::move(other.path_)),
      temp_(std::move(other.temp_)),
      saving_(std::exchange(other.saving_, std::nullopt)) {}

ReplacingFile& ReplacingFile::operator=(ReplacingFile&& other) noexcept {
  if (this != &other) {
    discard();
    fd_ = std::exchange(other.fd_, -1);
    target_ = std::move(other.target_);
    path_ = std::move(other.path_);
    temp_ = std::move(other.temp_);
    saving_ = std::exchange(other.saving_, std::nullopt);
  }
  return *this;
}

ReplacingFile::~ReplacingFile() { discard(); }

void ReplacingFile::write(std::string_view bytes) {
  if (fd_ < 0) throw Failure(code::BadFileNameOrNumber, "write to a closed file " + target_);
  CheckInjectedFault("write", target_);
  WriteFullyAt(fd_, target_, -1, bytes.data(), bytes.size());
}

void ReplacingFile::commit() {
  if (temp_.empty()) throw Failure(code::BadFileNameOrNumber, "commit of a closed file " + target_);
  // A failure keeps what was written, so Retry can finish the step; only
  // discard (or the destructor) gives it up.
  if (fd_ >= 0) {
    CheckInjectedFault("write", target_);
    if (::fsync(fd_) != 0) ThrowErrno(errno, "flush", target_);
    if (::close(std::exchange(fd_, -1)) != 0 && errno != EINTR) ThrowErrno(errno, "close", target_);
  }
  CheckInjectedFault("rename", target_);
  if (::rename(temp_.c_str(), path_.c_str()) != 0) ThrowErrno(errno, "rename", target_);
  temp_.clear();
  SyncHostDirectoryQuietly(path_);
  saving_.reset();
}

void ReplacingFile::discard() noexcept {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  saving_.reset();
}

}  // namespace tally
