// The 28-byte settings trailer that follows the executable's ELF image.
// The running program's file cannot be opened for writing, so a new copy is
// written beside it and renamed over it in one step.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

    std::vector<char> buffer(1 << 16);
    const auto copyRange = [&](std::uint64_t from, std::uint64_t to) {
      for (std::uint64_t at = from; at < to;) {
        const std::size_t n =
            static_cast<std::size_t>(to - at < buffer.size() ? to - at : buffer.size());
        ReadExactly(source.fd, path, at, buffer.data(), n);
        WriteFullyAt(copy.fd, temp, -1, buffer.data(), n);
        at += n;
      }
    };
    copyRange(0, image);
    WriteFullyAt(copy.fd, temp, -1, trailer.data(), trailer.size());
    // Whatever follows the old trailer (the delivered CR LF) stays.
    copyRange(image + kTrailerSize, length);
    if (::fsync(copy.fd) != 0) ThrowErrno(errno, "flush", temp);
    const int fd = copy.fd;
    copy.fd = -1;
    if (::close(fd) != 0) ThrowErrno(errno, "close", temp);
    CheckInjectedFault("rename", temp);
    if (::rename(temp.c_str(), path.c_str()) != 0) ThrowErrno(errno, "rename", temp);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  SyncHostDirectoryQuietly(path);
}

}  // namespace tally
