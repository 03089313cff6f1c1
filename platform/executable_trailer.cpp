// The 28-byte settings trailer that follows the executable's ELF image.
// The running program's file cannot be opened for writing, so a new copy is
// written beside it and renamed over it in one step.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/executable.h"
#include "platform/failure.h"
#include "platform/fault_injection.h"
#include "platform/own_temporaries.h"
#include "platform/posix_io.h"
#include "platform/save_in_progress.h"

namespace tally {
namespace {

// A descriptor closed on every way out.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

void ReadExactly(int fd, const std::string& path, std::uint64_t offset, char* out,
                 std::size_t size) {
  if (ReadFullyAt(fd, path, offset, out, size) != size)
    throw Failure(code::InputPastEnd, path + " changed while it was copied");
}

// A test's "clone" fault stands for a file system that cannot share blocks.
bool KernelMayCopy(const std::string& path) {
  try {
    CheckInjectedFault("clone", path);
    return true;
  } catch (const Failure&) {
    return false;
  }
}

// The whole file as a clone sharing the source's blocks, where the file
// system can (the trailer is then the only block written); false where it
// cannot, with nothing written.
bool Cloned(int from, int to, const std::string& path) {
  return KernelMayCopy(path) && ::ioctl(to, FICLONE, from) == 0;
}

// Bytes [begin, end) of the source to the same offsets of the copy: in the
// kernel (which may share the blocks) where it can, else through a buffer.
void CopyRange(int from, int to, const std::string& path, const std::string& temp, std::uint64_t begin,
               std::uint64_t end) {
  bool inKernel = KernelMayCopy(path);
  std::uint64_t at = begin;
  while (inKernel && at < end) {
    auto in = static_cast<loff_t>(at), out = static_cast<loff_t>(at);
    const ssize_t n = ::copy_file_range(from, &in, to, &out, static_cast<std::size_t>(end - at), 0);
    if (n > 0) {
      at += static_cast<std::uint64_t>(n);
      continue;
    }
    if (n == 0) throw Failure(code::InputPastEnd, path + " changed while it was copied");
    if (errno == EINTR) continue;
    // Not across these file systems, or not here at all: the buffer copies the rest.
    if (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL) break;
    ThrowErrno(errno, "write", temp);
  }
  std::vector<char> buffer(at < end ? 1 << 16 : 0);
  while (at < end) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(end - at, buffer.size()));
    ReadExactly(from, path, at, buffer.data(), n);
    WriteFullyAt(to, temp, static_cast<std::int64_t>(at), buffer.data(), n);
    at += n;
  }
}

}  // namespace

TrailerBytes ReadTrailer(const std::string& path) {
  const std::uint64_t image = ElfImageSize(path);
  TrailerBytes trailer {};
  CheckInjectedFault("read", path);
  Fd file;
  file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file.fd < 0) ThrowErrno(errno, "open", path);
  // No (full) trailer: the rest stays zero bytes.
  ReadFullyAt(file.fd, path, image, trailer.data(), trailer.size());
  return trailer;
}

void WriteTrailer(const std::string& given, const TrailerBytes& trailer) {
  const SaveInProgress saving;
  // Through a symbolic link, the file itself is replaced, not the link.
  std::string path = given;
  if (char* real = ::realpath(given.c_str(), nullptr)) {
    path = real;
    std::free(real);
  }
  const std::uint64_t image = ElfImageSize(path);
  CheckInjectedFault("open", path);
  Fd source;
  source.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (source.fd < 0) ThrowErrno(errno, "open", path);
  struct stat st {};
  if (::fstat(source.fd, &st) != 0) ThrowErrno(errno, "stat", path);
  const auto length = static_cast<std::uint64_t>(st.st_size);

  std::string temp;
  Fd copy;
  copy.fd = CreateOwnTemporary(path, temp);
  try {
    CheckInjectedFault("write", temp);
    if (::fchmod(copy.fd, st.st_mode & 07777) != 0) ThrowErrno(errno, "write", temp);
    // Keep the owner where we may; a user's own copy already has it.
    if (::fchown(copy.fd, st.st_uid, st.st_gid) != 0 && errno != EPERM)
      ThrowErrno(errno, "write", temp);

    if (!Cloned(source.fd, copy.fd, path)) {
      CopyRange(source.fd, copy.fd, path, temp, 0, image);
      CopyRange(source.fd, copy.fd, path, temp, image + kTrailerSize, length);
    }
    // Whatever follows the old trailer (the delivered CR LF) stays.
    WriteFullyAt(copy.fd, temp, static_cast<std::int64_t>(image), trailer.data(), trailer.size());
    if (::fsync(copy.fd) != 0) ThrowErrno(errno, "flush", temp);
    CheckInjectedFault("rename", temp);
    // Still open, so still locked, while it is renamed: no other program's
    // start takes it for a leftover. Flushed already, the close cannot fail it.
    if (::rename(temp.c_str(), path.c_str()) != 0) ThrowErrno(errno, "rename", temp);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  SyncHostDirectoryQuietly(path);
}

}  // namespace tally
