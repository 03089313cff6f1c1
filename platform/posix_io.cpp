/*
 * Reads and writes whole blocks despite short transfers and signals, and holds the helpers for
 * replacing a host file: following links to the real target, copying owner and mode, and syncing
 * the directory. Read and write errors are thrown as Failures, while the attribute and sync
 * helpers ignore theirs.
 */
#include "platform/posix_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/failure.h"
#include "platform/fault_injection.h"

namespace tally {

// A result smaller than size means the end of the file was reached, not an error.
std::size_t ReadFullyAt(int fd, const std::string& name, std::uint64_t offset, void* buffer,
                        std::size_t size) {
  auto* out = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno, "read", name);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

void WriteFullyAt(int fd, const std::string& name, std::int64_t offset, const void* buffer,
                  std::size_t size) {
  const auto* in = static_cast<const char*>(buffer);
  int injected = 0;
  const std::size_t length = InjectedWriteLength(name, size, injected);
  std::size_t done = 0;
  while (done < length) {
    // A negative offset writes at the descriptor's current position; otherwise pwrite leaves that
    // position alone.
    const ssize_t n =
        offset < 0 ? ::write(fd, in + done, length - done)
                   : ::pwrite(fd, in + done, length - done,
                              static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno, "write", name);
    }
    // No progress without an error counts as a full disk; retrying could loop forever.
    if (n == 0) ThrowErrno(ENOSPC, "write", name);
    done += static_cast<std::size_t>(n);
  }
  // Thrown only after the shortened part is in the file, so the caller meets a real partial write.
  if (injected != 0) throw Failure(injected, "injected short write on " + name);
}

std::string ThroughLinks(const std::string& path) {
  std::string at = path;
  // As many hops as the kernel itself follows; a loop is left to fail at the write.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    // The extra byte shows truncation: a link that fills the whole buffer may have been cut, and
    // is not followed. Some file systems report size 0, hence the 256.
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
    const ssize_t n = ::readlink(at.c_str(), link.data(), link.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) return at;
    link.resize(static_cast<std::size_t>(n));
    if (link[0] == '/') {
      at = link;
    } else {
      const std::string directory = HostDirectoryOf(at);
      // A relative link counts from the directory holding it: "data/a" pointing to "b" gives
      // "data/b".
      at = at.find('/') == std::string::npos ? link
                                             : directory + (directory == "/" ? "" : "/") + link;
    }
  }
  return at;
}

void TakeAttributes(int to, const struct stat& like) noexcept {
  // The owner first: a change of owner clears the set-id bits the mode gives back.
  // What this process may not set (another owner, a group it is not in) stays as made.
  if (::fchown(to, like.st_uid, like.st_gid) != 0 &&
      ::fchown(to, static_cast<uid_t>(-1), like.st_gid) != 0) {
  }
  if (::fchmod(to, like.st_mode & 07777) != 0) {
  }
}

// "X.DAT" gives ".", "/X.DAT" gives "/" and "data/X.DAT" gives "data".
std::string HostDirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Syncing the directory makes a rename in it last through a power loss; the file's own sync does
// not cover its name.
void SyncHostDirectoryQuietly(const std::string& path) noexcept {
  const int dir = ::open(HostDirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

}  // namespace tally
